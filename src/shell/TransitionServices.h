#pragma once

#include <functional>
#include <string>

namespace tb {

// The services screen buttons leave a screen through: the scene changer,
// the app-wide back-button flag and the ad manager's interstitial. They live
// in other layers and are installed once by whoever owns them; until then a
// scene change loads the scene at once. The back steps and the screen
// transition component both use them, so they are a unit of their own.
struct TransitionServices {
    // Changes to the named scene over `duration` seconds.
    std::function<void(const std::string& scene, float duration)> changeScene;
    // Sets the app-wide "back button clicked" flag.
    std::function<void()> markBackButtonClicked;
    // Asks the ad manager for an interstitial; the ad manager then runs the
    // back step itself once the attempt is over.
    std::function<void()> showInterstitial;
    // The device's drawing makes sprites on worker threads: whether some are
    // still being made, and a request that the next frame wait for them
    // where frames are of a fixed step (Backend::AwaitSprites). The drop
    // panel waits for its own before it drops. None without a device that draws.
    std::function<bool()> spritesPending;
    std::function<void()> awaitSprites;

    static void Install(TransitionServices services);
    static const TransitionServices& Installed();
    static void Reset();

    // How long every scene change by index takes.
    static constexpr float kSceneChangeDuration = 1.0f;

    // Changes to the scene of `buildIndex` through the installed scene
    // changer (the drop panel), or at once when none is installed. False when
    // no scene has that index.
    static bool ChangeSceneTo(int buildIndex);
};

}  // namespace tb
