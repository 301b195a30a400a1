#pragma once

#include <functional>

namespace tb {

// The back step of each scene: what "go back" does there once any
// interstitial ad asked for on the way has had its turn (the game's back step
// takes a life and returns to the level map; the map's goes to the menu).
//
// Screens set the step of their scene while they are open and clear it when
// they go; the ad manager, which sits above the shell, runs the step of the
// active scene when an interstitial attempt that a back action asked for is
// over. A scene without a step of its own goes to the scene before it,
// through the installed scene changer.
class BackSteps {
  public:
    using Step = std::function<void()>;
    // Sets the step of a scene; returns a token for Clear, so that a screen
    // that goes late never clears the step of the screen that replaced it.
    static int Set(int sceneIndex, Step step);
    static void Clear(int sceneIndex, int token);
    static bool Has(int sceneIndex);
    // Runs the step of the scene, or its fallback. Returns false when there
    // was nothing to do (no step and no scene before it).
    static bool Run(int sceneIndex);
    static void Reset();
};

}  // namespace tb
