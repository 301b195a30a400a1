#pragma once

#include "platform/core/Component.h"

namespace tb {

class GameScreen;

// The game screen's Back key, its pause when the app goes away, and the
// game's back step, on the game screen's object.
//
// Back (the phone's button, Escape on a desktop) steps back through what is
// open: it declines a confirmation, continues from the pause popup, closes an
// offer or a notice; with nothing open during play it pauses the level and
// asks whether to quit, since leaving costs a life. On the end-of-level
// popups it does nothing: their buttons decide where the player goes.
//
// When the app goes to the background during play the pause popup opens by
// itself (once the popups open at that moment have closed), so a player
// coming back finds the level paused (a timed level's clock stands still
// while any popup is open).
//
// The game's back step (run once the interstitial of an accepted quit is
// over) starts the pause popup's delayed quit: a life is taken and the level
// map comes behind a 3-second drop transition.
class InGameControls : public Behaviour {
  public:
    static constexpr const char* kPausePopup = "Popups/PausePopup";

    GameScreen* screen = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the Back key does on the game screen now.
    void OnBackKey();
    // Opens the pause popup when the level is in play and nothing is open;
    // returns whether it did.
    bool PauseForBackground();
    static void GameBackStep();

  private:
    bool LevelInPlay() const;

    bool pausedWhileAway = false;
    int backStepToken = 0;
};

}  // namespace tb
