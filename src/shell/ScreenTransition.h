#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "shell/TransitionServices.h"

namespace tb {

// What screen buttons call to leave a screen: a named scene change through
// the app shell's scene changer (a fade when none is installed), or the back
// step that waits for an interstitial ad.
//
// The scene changer, the app-wide back-button flag and the ad manager reach
// this component through the installed TransitionServices. Until they are
// installed a scene change loads the scene at once, and the back step, with no
// ad manager to run it, runs at once: the active scene's step of BackSteps,
// else the scene before the current one.
class ScreenTransition : public Behaviour {
  public:
    static constexpr float kSceneChangeDuration = TransitionServices::kSceneChangeDuration;

    std::string Scene = "<Insert scene name>";
    float Duration = 1;
    tb::Color Color = {0, 0, 0, 1};

    // The shell's scene change to `Scene`, always over 1 s.
    void PerformTransition();
    // The scene changer's change into the game scene over `Duration`; without
    // one, a fade of `Duration` and `Color`.
    void PerformTransitionNext();
    // Marks the back button and asks for an interstitial.
    void OnBackButton();
    // The same into the main menu.
    void DelayBack();
};

}  // namespace tb
