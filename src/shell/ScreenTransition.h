#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

// What screen buttons call to leave a screen: a named scene change through
// the app shell's scene changer (a fade when none is installed), or the back
// step that waits for an interstitial ad.
//
// The scene changer, the app-wide back-button flag and the ad manager live
// in other layers; they reach this component through `Services`, installed
// once by whoever owns them. Until then a scene change loads the scene at
// once, and the back step, with no ad manager to run it, runs at once: the
// active scene's step of BackSteps, else the scene before the current one.
class ScreenTransition : public Behaviour {
  public:
    struct Services {
        // Changes to the named scene over `duration` seconds.
        std::function<void(const std::string& scene, float duration)> changeScene;
        // Sets the app-wide "back button clicked" flag.
        std::function<void()> markBackButtonClicked;
        // Asks the ad manager for an interstitial; the ad manager then runs the
        // back step itself once the attempt is over.
        std::function<void()> showInterstitial;
    };
    static void InstallServices(Services services);
    static const Services& InstalledServices();
    static void ResetServices();

    static constexpr float kSceneChangeDuration = 1.0f;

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

    // Changes to the scene of `buildIndex` through the installed scene
    // changer (the drop panel), or at once when none is installed. False when
    // no scene has that index.
    static bool ChangeSceneTo(int buildIndex);
};

}  // namespace tb
