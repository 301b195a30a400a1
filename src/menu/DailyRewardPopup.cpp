/*
 * Dresses the seven day cards and pays out the daily reward. Awake collects each card's parts by
 * name, so BunchSetUp must come after it for the sprites to reach the cards. Start hides the ad
 * banner, and both button handlers bring it back as they close the popup.
 */
#include "menu/DailyRewardPopup.h"

#include <fmt/format.h>

#include "menu/CoinFlight.h"
#include "menu/MenuParts.h"
#include "model/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/CoinsSystem.h"
#include "progress/DailyReward.h"
#include "services/AdManager.h"
#include "sound/SoundPlayer.h"

namespace tb {

void DailyRewardPopup::Awake() {
    Popup::Awake();
    // Objects are numbered from 1, the array from 0. A missing day or part stays null, and the
    // later code skips it.
    for (int i = 0; i < 7; ++i) {
        GameObject* day = FindDescendant(gameObject(), fmt::format("Day{}", i + 1));
        if (!day) {
            continue;
        }
        days[i].background = day->GetComponent<Image>();
        days[i].dayImage = PartNamed<Image>(*day, "DayImage");
        days[i].lockImage = PartNamed<Image>(*day, "Mark");
        days[i].amount = PartNamed<Text>(*day, "Amount");
    }
}

void DailyRewardPopup::Start() {
    Popup::Start();
    if (auto* ads = AdPackage::AdManager::Instance) {
        ads->HideBanner();
    }
    // The labels take dailyCoin once, here; OnObtainBtn pays whatever the field holds when
    // pressed.
    for (Day& day : days) {
        if (day.amount) {
            day.amount->text = FormatThousands(dailyCoin);
        }
    }
}

// The index counts from 0: with 2, cards 0 and 1 look rewarded, card 2 is today's and cards 3 to 6
// are to come. With -1 all seven are to come, and with 7 all are rewarded.
void DailyRewardPopup::BunchSetUp(int dailyBonusDay) {
    RewardedBunch(dailyBonusDay);
    ClaimNowBunch(dailyBonusDay);
    LockedBunch(dailyBonusDay);
}

void DailyRewardPopup::RewardedBunch(int dailyBonusDay) {
    for (int i = 0; i < dailyBonusDay && i < 7; ++i) {
        Look(i, 0);
    }
}

void DailyRewardPopup::ClaimNowBunch(int dailyBonusDay) {
    Look(dailyBonusDay, 1);
}

void DailyRewardPopup::LockedBunch(int dailyBonusDay) {
    for (int i = std::max(0, dailyBonusDay + 1); i < 7; ++i) {
        Look(i, 2);
    }
}

// The range check lets ClaimNowBunch pass a day outside the week, which then marks no card as
// today's.
void DailyRewardPopup::Look(int day, int entry) {
    if (day < 0 || day >= 7) {
        return;
    }
    Day& d = days[static_cast<size_t>(day)];
    const auto e = static_cast<size_t>(entry);
    if (d.dayImage) {
        d.dayImage->sprite = dayImg[e];
    }
    if (d.background) {
        d.background->sprite = bgImg[e];
    }
    if (d.lockImage) {
        d.lockImage->sprite = lockImg[e];
    }
}

void DailyRewardPopup::OnObtainBtn() {
    if (taken_ || IsClosing()) {
        return;
    }
    // Set before paying, so a second press cannot give the coins twice.
    taken_ = true;
    // Must be read before the coins are given: the flight counts from this amount to the new one,
    // and does not start unless the balance grew.
    const int32_t before = CoinsSystem::Shared().Coins();
    DailyReward::GiveCoins(CoinsSystem::Shared(), dailyCoin);
    const GameObject* button = FindDescendant(gameObject(), "ObtainButton");
    CoinFlight::ToBalance(CoinFlight::CentreOf(button ? *button : gameObject()), before,
                          CoinsSystem::Shared().Coins());
    SoundPlayer::PlaySoundFx("DailyReward");
    Close();
    ShowBanner();
}

void DailyRewardPopup::OnCloseBtn() {
    if (IsClosing()) {
        return;
    }
    Close();
    ShowBanner();
}

void DailyRewardPopup::ShowBanner() {
    if (auto* ads = AdPackage::AdManager::Instance) {
        ads->ShowBanner();
    }
}

void RegisterDailyRewardClasses() {
    PopupTemplates::RegisterPopupClass<DailyRewardPopup>(
        "DailyRewardPopup", {{"OnObtainBtn", &DailyRewardPopup::OnObtainBtn},
                             {"OnCloseBtn", &DailyRewardPopup::OnCloseBtn}});
}

}  // namespace tb
