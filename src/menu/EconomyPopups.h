#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/GameConfiguration.h"
#include "progress/CoinsSystem.h"
#include "shell/Popup.h"

namespace tb {

class AnimatedButton;
class Image;
class Slider;
class Text;

// Refills every life for LivesRefillCost coins. Without enough coins the
// popup gives way to the buy-coins popup and comes back when that closes.
class BuyLivesPopup : public Popup {
  public:
    static constexpr const char* kPath = "Popups/BuyLivesPopup";
    GameConfiguration gameConfig = GameConfiguration::BuiltInDefaults();
    Text* refillCostText = nullptr;
    AnimatedButton* refillButton = nullptr;
    Image* refillButtonImage = nullptr;
    std::string refillButtonDisabledSprite = "button_grey";
    GameObject* livesParticles = nullptr;

    void Awake() override;
    void Start() override;
    void OnRefillButtonPressed();
    void DisableRefillButton();
};

// Coins for watching a rewarded ad: a fixed 200 coins when the ad's reward
// is earned; nothing when the ad is not shown or not finished.
class BuyCoinsPopup : public Popup {
  public:
    static constexpr const char* kPath = "Popups/BuyCoinsPopup";
    static constexpr int32_t kRewardCoins = 200;
    // The strings-table key of the notice when no rewarded video can be shown.
    static constexpr const char* kNoVideoText = "coins.no_video";
    static constexpr float kNoVideoSeconds = 0.4f;
    static BuyCoinsPopup* Instance;
    GameConfiguration gameConfig = GameConfiguration::BuiltInDefaults();
    CoinsSystem* coinsSystem = &CoinsSystem::Shared();
    CoinsSystem& Coins() { return *coinsSystem; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCoinsChanged(int32_t numCoins);
    void ShowRewardAds();
    void OnSuccessReward();
    void OnCloseButtonPressed() { Close(); }

  private:
    CoinsSystem::SubscriptionId subscription_ = 0;
};

// Sound and music sliders (0 or 1) and the progress reset, which asks first.
// The reset starts levels, stars, scores, coins, lives, powerups and the daily
// reward again as on a fresh install and keeps the sound settings; the map
// behind the popup shows the fresh state at once.
class SettingsPopup : public Popup {
  public:
    static constexpr const char* kPath = "Popups/SettingsPopup";
    Slider* soundSlider = nullptr;
    Slider* musicSlider = nullptr;
    AnimatedButton* resetProgressButton = nullptr;
    Image* resetProgressImage = nullptr;
    std::string resetProgressDisabledSprite = "button_grey";
    int32_t currentSound = 1;
    int32_t currentMusic = 1;
    // What the screen that opened the popup redraws once progress is reset.
    std::function<void()> onProgressReset;

    void Awake() override;
    void Start() override;
    void OnSoundSliderValueChanged();
    void OnMusicSliderValueChanged();
    // Asks for confirmation, then resets.
    void OnResetProgressButtonPressed();
    // The help switches: hints after idle, vibration; each shows its state.
    void OnHintsSwitchPressed();
    void OnVibrationSwitchPressed();
    // Every tutorial shows again on its level.
    void OnTipsAgainButtonPressed();
    void ShowSwitches();
    // "Report a problem": the replay file of the last level, and where it went.
    void OnReportButtonPressed();
    void ResetProgress();
};

void RegisterEconomyPopupClasses();

}  // namespace tb
