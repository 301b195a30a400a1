#pragma once

#include "platform/routines/Routine.h"
#include "shell/Popup.h"
#include "shell/ScreenTransition.h"

namespace tb {

class PlayerInputSystem;
class SpriteSwapper;

// The pause popup of a level: "ContinueButton", "RestartButton",
// "QuitButton", and the switches "MusicButton" and "SoundButton" (each icon
// showing on or off). The board takes no chain while it is open.
//
// Restart and quit each ask first, on a confirmation popup, and each costs a
// life. Restart starts the level over at once and closes both popups; quit
// asks the ad manager for an interstitial and, once that attempt is over, the
// game's back step runs DelayAdOpen: a life is taken and the level map comes
// through the standard scene change. Accepting quit a second time does
// nothing, so a double tap never costs two lives.
class PausePopup : public Popup {
  public:
    // Keys of the strings table.
    static constexpr const char* kRestartTitle = "pause.restart.title";
    static constexpr const char* kRestartQuestion = "pause.restart.question";
    static constexpr const char* kQuitTitle = "pause.quit.title";
    static constexpr const char* kQuitQuestion = "pause.quit.question";
    static constexpr const char* kConfirmationPopup = "Popups/ConfirmationPopup";
    // Quitting leaves through the same scene change as every other.
    static constexpr float kQuitTransitionDuration = ScreenTransition::kSceneChangeDuration;

    SpriteSwapper* musicButton = nullptr;
    SpriteSwapper* soundButton = nullptr;
    PlayerInputSystem* inputSystem = nullptr;
    // Set by the opener: the quit question comes up at once (the Back key).
    bool askQuitOnOpen = false;

    void Awake() override;
    // Raises OnOpen, locks the board's input and shows the switches as stored.
    void Start() override;

    void OnContinueButtonPressed();
    void OnRestartButtonPressed();
    void OnQuitButtonPressed();
    void OnMusicButtonPressed();
    void OnSoundButtonPressed();
    // "Report a problem": the replay file of this level, and where it went.
    void OnReportButtonPressed();

    // The game's back step after the quit's interstitial: starts DelayAdOpen once.
    void StartDelayAdOpen();
    bool IsQuitting() const { return quitAccepted; }

  private:
    static Routine DelayAdOpen(PausePopup* popup);
    void AcceptRestart(Popup& confirmation);
    void AcceptQuit();

    bool quitAccepted = false;
    bool leaving = false;
};

}  // namespace tb
