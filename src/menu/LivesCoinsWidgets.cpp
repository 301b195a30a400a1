/*
 * Shows the player's lives and coins and opens the matching buy popup when a widget is pressed.
 * Each widget finds its parts in Awake, shows the present value in Start and then subscribes, so
 * later changes arrive through callbacks. Those callbacks capture the widget, so OnDestroy has to
 * end the subscription before the widget is gone.
 */
#include "menu/LivesCoinsWidgets.h"

#include <cmath>
#include "platform/strings/Strings.h"

#include <fmt/format.h>

#include "menu/EconomyPopups.h"
#include "menu/MenuParts.h"
#include "platform/core/SceneGraph.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/GameConfigurationInUse.h"
#include "progress/CoinsSystem.h"
#include "progress/LivesSystem.h"
#include "shell/BaseScreen.h"

namespace tb {

namespace {

// The screen of the scene and whether a popup of the class is open on it.
BaseScreen* SceneScreen() {
    return SceneGraph::Current().FindObjectOfType<BaseScreen>();
}

}  // namespace

BuyCoinsWidget* BuyCoinsWidget::Instance = nullptr;

void BuyLivesWidget::Awake() {
    gameConfig = CurrentGameConfiguration();
    lifeImage = PartNamed<Image>(gameObject(), "LivesHeart");
    numLivesText = PartNamed<Text>(gameObject(), "LivesText");
    timeToNextLifeText = PartNamed<Text>(gameObject(), "LivesTimeText");
    buttonImage = PartNamed<Image>(gameObject(), "LivesPlus");
}

void BuyLivesWidget::Start() {
    freeLivesChecker = SceneGraph::Current().FindObjectOfType<CheckForFreeLives>();
    // Without a checker the widget shows the count once and subscribes to nothing, so the time
    // text and the plus button keep the look their layout gave them.
    if (!freeLivesChecker) {
        ShowLives(LivesSystem::Shared().Lives(gameConfig));
        return;
    }
    const int32_t lives = freeLivesChecker->Lives();
    ShowLives(lives);
    if (buttonImage) {
        buttonImage->sprite =
            lives >= gameConfig.MaxLives ? disabledButtonSprite : enabledButtonSprite;
    }
    subscription_ = freeLivesChecker->Subscribe(
        [this](std::chrono::seconds span, int32_t n) { OnLivesCountdownUpdated(span, n); },
        [this](int32_t n) { OnLivesCountdownFinished(n); });
    subscribed_ = true;
}

void BuyLivesWidget::OnDestroy() {
    if (subscribed_ && freeLivesChecker &&
        SceneGraph::Current().FindObjectOfType<CheckForFreeLives>(true) == freeLivesChecker) {
        freeLivesChecker->Unsubscribe(subscription_);
    }
    subscribed_ = false;
}

void BuyLivesWidget::ShowLives(int32_t lives) {
    if (numLivesText) {
        numLivesText->text = fmt::format("{}", lives);
    }
    if (lifeImage) {
        lifeImage->sprite = lives <= 0 ? disabledLifeSprite : enabledLifeSprite;
    }
}

void BuyLivesWidget::OnLivesCountdownUpdated(std::chrono::seconds timeSpan, int32_t lives) {
    // A negative span counts as zero and shows "00:00". 125 seconds give "02:05", and since there
    // is no hours field, 3725 seconds give "62:05".
    const long long total = std::max<long long>(0, timeSpan.count());
    if (timeToNextLifeText) {
        timeToNextLifeText->text = fmt::format("{:02}:{:02}", total / 60, total % 60);
    }
    ShowLives(lives);
    if (buttonImage) {
        buttonImage->sprite =
            lives >= gameConfig.MaxLives ? disabledButtonSprite : enabledButtonSprite;
    }
}

void BuyLivesWidget::OnLivesCountdownFinished(int32_t lives) {
    if (timeToNextLifeText) {
        timeToNextLifeText->text = Strings::Get("lives.full");
    }
    ShowLives(lives);
    if (buttonImage) {
        buttonImage->sprite = disabledButtonSprite;
    }
}

void BuyLivesWidget::OnBuyButtonPressed() {
    // The decision rests on the current number of lives, not on the button's sprite, which only
    // changes its look. The popup check below stops a second press from stacking another one.
    if (LivesSystem::Shared().Lives(gameConfig) >= gameConfig.MaxLives) {
        return;
    }
    BaseScreen* screen = SceneScreen();
    if (!screen || IsPopupOpen(*screen, "BuyLivesPopup")) {
        return;
    }
    screen->OpenPopup<BuyLivesPopup>(BuyLivesPopup::kPath);
}

void BuyCoinsWidget::Awake() {
    Instance = this;
    gameConfig = CurrentGameConfiguration();
    numCoinsText = PartNamed<Text>(gameObject(), "CoinsText");
}

void BuyCoinsWidget::Start() {
    // The balance is ensured before it is read, so the first number shown is already the settled
    // one.
    coinsSystem->EnsureBalance();
    OnCoinsChanged(coinsSystem->Coins());
    subscription_ = coinsSystem->Subscribe([this](int32_t n) { OnCoinsChanged(n); });
}

void BuyCoinsWidget::OnDestroy() {
    if (subscription_ != 0) {
        coinsSystem->Unsubscribe(subscription_);
    }
    // Another widget may have taken over Instance in its own Awake by now, so the pointer is
    // cleared only if it still refers to this one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void BuyCoinsWidget::OnCoinsChanged(int32_t numCoins) {
    if (!numCoinsText) {
        return;
    }
    // Coins gained count up on the balance; a spend or the first showing is at once.
    const int32_t from = shownCoins_;
    // The target is remembered at once, even while the label is still counting. If 150 arrives
    // after 100 and then 200 during the count, the second count starts from 150.
    shownCoins_ = numCoins;
    // A running count would keep writing over the label, so it is stopped first, also when the new
    // balance is shown directly. The tween below is tied to the same object, which is how this
    // call finds it.
    Tweens::KillOf(numCoinsText->gameObject());
    if (from < 0 || numCoins <= from) {
        numCoinsText->text = FormatThousands(numCoins);
        return;
    }
    Text* label = numCoinsText;
    Tweens::Value(&label->gameObject(), static_cast<float>(from), static_cast<float>(numCoins),
                  kCountUpSeconds,
                  [label](float value) { label->text = FormatThousands(std::lround(value)); });
    if (auto* pop = label->gameObject().GetComponent<Animator>()) {
        pop->SetTrigger("Pop");
    }
}

void BuyCoinsWidget::OnBuyButtonPressed() {
    BaseScreen* screen = SceneScreen();
    if (!screen || IsPopupOpen(*screen, "BuyCoinsPopup")) {
        return;
    }
    screen->OpenPopup<BuyCoinsPopup>(BuyCoinsPopup::kPath);
}

void RegisterLivesCoinsWidgetClasses() {
    PopupTemplates::RegisterClass<BuyLivesWidget>(
        "BuyLivesWidget", {{"OnBuyButtonPressed", &BuyLivesWidget::OnBuyButtonPressed}});
    PopupTemplates::RegisterClass<BuyCoinsWidget>(
        "BuyCoinsWidget", {{"OnBuyButtonPressed", &BuyCoinsWidget::OnBuyButtonPressed}});
}

}  // namespace tb
