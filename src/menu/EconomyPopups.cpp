/*
 * Runs the popups for refilling lives, earning coins from ads and changing settings. Each one
 * finds its widgets by name in Awake and fills them in Start, tolerating missing parts, while the
 * registration at the end ties button action names to the handlers. Work that finishes later, such
 * as an ad reward or a confirmation, goes through an ObjectRef or the parent screen, because the
 * popup that began it may be gone by then. Balances, lives and switches live in shared systems,
 * and the popups read them from there.
 */
#include "menu/EconomyPopups.h"

#include "platform/haptics/Haptics.h"
#include "platform/strings/Strings.h"
#include "progress/TipsSettings.h"

#include <cmath>

#include <fmt/format.h>

#include "menu/CoinFlight.h"
#include "menu/MenuParts.h"
#include "model/NumberFormat.h"
#include "platform/core/SceneGraph.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/GameConfigurationInUse.h"
#include "progress/CheckForFreeLives.h"
#include "progress/CoinsSystem.h"
#include "progress/LivesSystem.h"
#include "progress/PlayerProgress.h"
#include "services/AdManager.h"
#include "services/AppAdData.h"
#include "shell/AnimatedButton.h"
#include "shell/BaseScreen.h"
#include "shell/MessagePopups.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/ProblemReport.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundSettings.h"

namespace tb {

// Set by Awake and cleared when the popup it points to is destroyed, so callers must expect null.
BuyCoinsPopup* BuyCoinsPopup::Instance = nullptr;

// Buy lives.

void BuyLivesPopup::Awake() {
    Popup::Awake();
    // A copy: the price and the lives limit stay the same for as long as this popup is open.
    gameConfig = CurrentGameConfiguration();
    refillCostText = PartNamed<Text>(gameObject(), "PriceText");
    // Button and image are two components of the same object; disabling needs both, one for the
    // input and one for the grey sprite.
    refillButton = PartNamed<AnimatedButton>(gameObject(), "RefillButton");
    refillButtonImage = PartNamed<Image>(gameObject(), "RefillButton");
    livesParticles = FindDescendant(gameObject(), "LivesParticles");
}

void BuyLivesPopup::Start() {
    Popup::Start();
    // With full lives there is nothing to buy, so the button starts disabled.
    if (LivesSystem::Shared().Lives(gameConfig) >= gameConfig.MaxLives) {
        DisableRefillButton();
    }
    if (refillCostText) {
        refillCostText->text = FormatThousands(gameConfig.LivesRefillCost);
    }
    if (Text* lives = PartNamed<Text>(gameObject(), "LivesCount")) {
        lives->text = fmt::format("{}", LivesSystem::Shared().Lives(gameConfig));
    }
}

void BuyLivesPopup::DisableRefillButton() {
    if (refillButtonImage) {
        refillButtonImage->sprite = refillButtonDisabledSprite;
    }
    if (refillButton) {
        refillButton->Interactable = false;
    }
}

void BuyLivesPopup::OnRefillButtonPressed() {
    if (IsClosing()) {
        return;
    }
    // Exactly enough coins will do: at a cost of 100, a balance of 99 leads to the coins popup and
    // 100 goes on to the refill.
    if (CoinsSystem::Shared().Coins() < gameConfig.LivesRefillCost) {
        // Copied to a local because the callbacks below run after this popup has closed and must
        // not reach for its members.
        BaseScreen* screen = ParentScreen;
        if (!screen) {
            return;
        }
        screen->CloseCurrentPopup();
        // The screen outlives its popups: the listener runs while it exists.
        // The coins popup is still on the stack while its OnClose runs, so the
        // lives popup comes back once that close is over, not inside it.
        screen->OpenPopup<BuyCoinsPopup>(BuyCoinsPopup::kPath, [screen](BuyCoinsPopup& coins) {
            coins.OnClose.AddListener([screen] {
                screen->Invoke("ReopenBuyLivesPopup", 0, [screen] {
                    screen->OpenPopup<BuyLivesPopup>(BuyLivesPopup::kPath);
                });
            });
        });
        return;
    }
    // The refill goes through the scene's lives keeper. In a scene without one the press does
    // nothing, and the popup stays open.
    auto* keeper = SceneGraph::Current().FindObjectOfType<CheckForFreeLives>();
    if (!keeper) {
        return;
    }
    keeper->RefillLives();
    if (livesParticles) {
        livesParticles->SetActive(true);
        if (auto* burst = livesParticles->GetComponent<ParticleBurst>()) {
            burst->Play();
        }
    }
    SoundPlayer::PlaySoundFx("LivesRefill");
    // Disabled before closing, so the button is already dead while the popup goes away.
    DisableRefillButton();
    Close();
}

// Buy coins.

void BuyCoinsPopup::Awake() {
    Popup::Awake();
    Instance = this;
    gameConfig = CurrentGameConfiguration();
}

void BuyCoinsPopup::Start() {
    Popup::Start();
    // The callback captures this popup, which is why OnDestroy has to end the subscription.
    subscription_ = coinsSystem->Subscribe([this](int32_t n) { OnCoinsChanged(n); });
}

void BuyCoinsPopup::OnDestroy() {
    // The id is 0 until Start has subscribed, so a popup destroyed before that has nothing to
    // undo.
    if (subscription_ != 0) {
        coinsSystem->Unsubscribe(subscription_);
    }
    // A newer popup may have taken Instance over in its own Awake; the older one must not clear
    // it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void BuyCoinsPopup::OnCoinsChanged(int32_t) {
    SoundPlayer::PlaySoundFx("BuyCoinsButton");
}

void BuyCoinsPopup::ShowRewardAds() {
    // The reward may come after the popup has gone: it counts only while the
    // popup is still open.
    AdPackage::AdManager* ads = AdPackage::AdManager::Instance;
    // The null test comes first because HasRewardedAd is called through the pointer. The other two
    // conditions only bring up the notice and do not stop the request below.
    if (!ads || !AdPackage::AppAdData::ads_show_flag || !ads->HasRewardedAd()) {
        // Nothing to watch: say so rather than leave the button dead. The ad
        // manager still hears the request, so it loads another ad.
        PopUpAndScreenTransition::OpenPopUp(Strings::Get(kNoVideoText), kNoVideoSeconds);
    }
    if (!ads) {
        return;
    }
    // The ad can outlast the popup, so the callback holds a reference it can check instead of a
    // raw pointer to this popup.
    ObjectRef self(&gameObject());
    ads->ShowRewarded(
        [self] {
            if (GameObject* object = self.Get()) {
                if (auto* popup = object->GetComponent<BuyCoinsPopup>()) {
                    popup->OnSuccessReward();
                }
            }
        },
        nullptr);
}

void BuyCoinsPopup::OnSuccessReward() {
    if (IsClosing()) {
        return;
    }
    // Taken before the purchase so that the flight has a starting amount: a balance of 50 counts
    // up from 50 to 250.
    const int32_t before = coinsSystem->Coins();
    coinsSystem->BuyCoins(kRewardCoins);
    const GameObject* button = FindDescendant(gameObject(), "WatchAdButton");
    CoinFlight::ToBalance(CoinFlight::CentreOf(button ? *button : gameObject()), before,
                          coinsSystem->Coins());
    Close();
}

// Settings.

void SettingsPopup::Awake() {
    Popup::Awake();
    resetProgressButton = PartNamed<AnimatedButton>(gameObject(), "ResetProgressButton");
    resetProgressImage = PartNamed<Image>(gameObject(), "ResetProgressButton");
    // The Slider component is added here in code and connected to the Fill and Handle children. If
    // the named object is missing the result is null, which each later use checks.
    const auto makeSlider = [this](const std::string& name) -> Slider* {
        GameObject* object = FindDescendant(gameObject(), name);
        if (!object) {
            return nullptr;
        }
        Slider& slider = object->AddComponent<Slider>();
        slider.wholeNumbers = true;
        slider.fillImage = PartNamed<Image>(*object, "Fill");
        if (GameObject* handle = FindDescendant(*object, "Handle")) {
            slider.handle = handle->GetComponent<RectTransform>();
        }
        return &slider;
    };
    soundSlider = makeSlider("SoundSlider");
    musicSlider = makeSlider("MusicSlider");
    if (soundSlider) {
        soundSlider->onValueChanged.push_back([this](float) { OnSoundSliderValueChanged(); });
    }
    if (musicSlider) {
        musicSlider->onValueChanged.push_back([this](float) { OnMusicSliderValueChanged(); });
    }
}

void SettingsPopup::Start() {
    Popup::Start();
    if (soundSlider) {
        // Set without notifying: the change listeners are already attached, and merely showing the
        // stored state would otherwise run them and set the sound again.
        soundSlider->SetValueWithoutNotify(SoundSettings::SoundOn() ? 1.0f : 0.0f);
    }
    if (musicSlider) {
        musicSlider->SetValueWithoutNotify(SoundSettings::MusicOn() ? 1.0f : 0.0f);
    }
    ShowSwitches();
}

// Reads the stored settings each time instead of keeping its own state, so the handlers change the
// setting first and then call this.
void SettingsPopup::ShowSwitches() {
    if (auto* hints = PartNamed<Image>(gameObject(), "HintsSwitch")) {
        hints->sprite = TipsSettings::HintsEnabled() ? "switch_on" : "switch_off";
    }
    if (auto* vibration = PartNamed<Image>(gameObject(), "VibrationSwitch")) {
        vibration->sprite = TipsSettings::VibrationEnabled() ? "switch_on" : "switch_off";
    }
}

void SettingsPopup::OnHintsSwitchPressed() {
    TipsSettings::SetHintsEnabled(!TipsSettings::HintsEnabled());
    ShowSwitches();
}

void SettingsPopup::OnVibrationSwitchPressed() {
    const bool on = !TipsSettings::VibrationEnabled();
    TipsSettings::SetVibrationEnabled(on);
    // The stored setting drives the switch picture and Haptics does the vibrating, so both are
    // told. This must precede the test vibration below, which would otherwise be requested while
    // haptics are still off.
    Haptics::SetEnabled(on);
    ShowSwitches();
    if (on) {
        Haptics::Vibrate("tick", 15);  // the player feels what they turned on
    }
}

void SettingsPopup::OnTipsAgainButtonPressed() {
    // The reset does not depend on the label: without one, only the confirmation text is left out.
    TipsSettings::ResetSeenTutorials();
    Log::Info("Tutorials will show again");
    if (GameObject* button = FindDescendant(gameObject(), "TipsAgainButton")) {
        if (auto* label = PartNamed<Text>(*button, "TipsAgainLabel")) {
            label->text = Strings::Get("settings.tips_again_done");
        }
    }
}

void SettingsPopup::OnSoundSliderValueChanged() {
    if (!soundSlider) {
        return;
    }
    // The slider value is a float; rounding gives a whole number that can be compared with 1, so
    // 0.9997 still counts as on.
    currentSound = static_cast<int32_t>(std::lround(soundSlider->value()));
    SoundPlayer::SetSoundEnabled(currentSound == 1);
}

void SettingsPopup::OnMusicSliderValueChanged() {
    if (!musicSlider) {
        return;
    }
    currentMusic = static_cast<int32_t>(std::lround(musicSlider->value()));
    SoundPlayer::SetMusicEnabled(currentMusic == 1);
}

void SettingsPopup::OnReportButtonPressed() {
    ProblemReport::FromButton(ParentScreen);
}

void SettingsPopup::OnResetProgressButtonPressed() {
    BaseScreen* screen = ParentScreen;
    // Without a screen there is nowhere to open the question, so the reset happens at once.
    if (!screen) {
        ResetProgress();
        return;
    }
    ObjectRef self(&gameObject());
    screen->OpenPopup<ConfirmationPopup>(
        "Popups/ConfirmationPopup", [self, screen](ConfirmationPopup& confirm) {
            confirm.SetInfo(Strings::Get("settings.reset.title"),
                            Strings::Get("settings.reset.question"), [self, screen] {
                                // The confirmation is closed first. The settings popup is then
                                // looked up again through the reference, and if it has gone,
                                // nothing is reset.
                                screen->CloseCurrentPopup();
                                if (GameObject* object = self.Get()) {
                                    if (auto* settings = object->GetComponent<SettingsPopup>()) {
                                        settings->ResetProgress();
                                    }
                                }
                            });
        });
}

void SettingsPopup::ResetProgress() {
    const GameConfiguration& config = CurrentGameConfiguration();
    auto* keeper = SceneGraph::Current().FindObjectOfType<CheckForFreeLives>();
    // Comes before all the notifications below, so that whoever redraws in response reads the
    // fresh values.
    PlayerProgress::ResetProgress(config);
    Log::Info("Progress reset");
    // The keeper stops its countdown and tells the lives widget; the coins
    // widget hears the fresh balance.
    if (keeper) {
        keeper->StopCountdown();
    }
    // Notified by hand with the balance read after the reset, so that coin displays do not keep
    // the old amount.
    CoinsSystem::Shared().onCoinsUpdated.Notify(CoinsSystem::Shared().Coins());
    // Optional, and called after the lives and coins steps, so the opener redraws when those are
    // done.
    if (onProgressReset) {
        onProgressReset();
    }
    // Greyed out and disabled after one reset; this popup never enables the button again.
    if (resetProgressImage) {
        resetProgressImage->sprite = resetProgressDisabledSprite;
    }
    if (resetProgressButton) {
        resetProgressButton->Interactable = false;
    }
}

// The strings are the names by which the handlers are looked up, so renaming a method leaves them
// valid but changing a string does not. The sliders are absent because Awake connects them
// directly.
void RegisterEconomyPopupClasses() {
    PopupTemplates::RegisterPopupClass<BuyLivesPopup>(
        "BuyLivesPopup", {{"OnRefillButtonPressed", &BuyLivesPopup::OnRefillButtonPressed}});
    PopupTemplates::RegisterPopupClass<BuyCoinsPopup>(
        "BuyCoinsPopup", {{"ShowRewardAds", &BuyCoinsPopup::ShowRewardAds},
                          {"OnCloseButtonPressed", &BuyCoinsPopup::OnCloseButtonPressed}});
    PopupTemplates::RegisterPopupClass<SettingsPopup>(
        "SettingsPopup",
        {{"OnResetProgressButtonPressed", &SettingsPopup::OnResetProgressButtonPressed},
         {"OnHintsSwitchPressed", &SettingsPopup::OnHintsSwitchPressed},
         {"OnVibrationSwitchPressed", &SettingsPopup::OnVibrationSwitchPressed},
         {"OnTipsAgainButtonPressed", &SettingsPopup::OnTipsAgainButtonPressed},

         {"OnReportButtonPressed", &SettingsPopup::OnReportButtonPressed}});
}

}  // namespace tb
