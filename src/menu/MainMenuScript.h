#pragma once

#include <string>

#include "platform/core/Component.h"
#include "shell/BaseScreen.h"

namespace tb {

class SpriteSwapper;

// The main menu: play (to the level map), rate, share, privacy policy, back
// (quits at once), and the music and sound switches; it also runs the daily
// reward's check and opens its popup.
//
// Start steps: the switches show their stored looks, the banner is asked
// for, and while the remote configuration is missing the daily-reward check
// runs at once and one more fetch starts; with ads off the ad manager's
// hand-off after start-up runs at once, and a second later when no app-open
// ad is due. The device's Back key opens the app services' back popup.
class MainMenuScript : public BaseScreen {
  public:
    static constexpr const char* kTemplate = "Screens/MainMenu";
    static constexpr float kAppOpenFallbackDelay = 1.0f;
    // Strings-table keys of the toasts after a share and after the policy opened
    // outside the game (it says where it went).
    static constexpr const char* kShareToast = "share.copied";
    static constexpr const char* kPolicyToast = "menu.policy_opened";

    SpriteSwapper* musicButton = nullptr;
    SpriteSwapper* soundButton = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnPlayClick();
    void OnRateClick();
    void OnShareClick();
    void OnBackClick();
    void OnPolicyClick();
    void OnMusicButtonPressed();
    void OnSoundButtonPressed();
    void CallAppOpenCloseEvent();

    // The daily reward: on a day with a reward due it records the day and
    // opens the calendar popup; otherwise it shows the banner.
    void CheckDailyBonusAsync();

  private:
    void ShowToast(const std::string& text);
};

// A short notice at the bottom of the screen that fades away by itself.
class Toast : public Behaviour {
  public:
    static constexpr float kShown = 1.6f;
    static constexpr float kFade = 0.4f;
    void Update() override;

  private:
    float age_ = 0;
};

// Builds the main menu scene.
void BuildMainMenuScene();

void RegisterMainMenuClasses();

}  // namespace tb
