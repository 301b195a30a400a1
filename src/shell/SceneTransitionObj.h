#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"
#include "platform/tweens/Easing.h"

namespace tb {

class Transform;

// The drop-panel scene change, on the root of the "DroppingSceneObj"
// template; the root's first child is the full-screen panel, placed above
// the screen. With d = duration, when it starts:
//   0        the object becomes persistent; the panel starts to drop
//   0.25 d   the panel covers the screen; the target scene starts to load
//   d        the panel starts to rise again (at once if the load failed)
//   1.5 d    the panel is back where it started; the object destroys itself
//            and named scene changes are accepted again.
// On a device that draws, the drop starts once the panel's sprites are made,
// and the rise once the new scene's are (kLongestHold at most each): they
// are made on worker threads meanwhile, while frames go on (frames of a fixed
// step, which repeat exactly, wait for them between two frames instead: the
// drop then always starts two frames late, the rise one).
// A scene that greets the player with a popup asks, as it is built, to be
// revealed soon (RevealSoon): the panel then rises kRevealHold after it has
// covered the screen, over kRevealRise, so the popup is seen, not hidden.
// A target that is not in the build is logged as an error and the panel
// rises at once, so the player is never left behind it. An object destroyed
// before its end (a test, an app shutdown) also releases the flag: the scene
// changer hands in onFinished, which runs once either way.
class SceneTransitionObj : public Behaviour {
  public:
    static constexpr const char* kResource = "DroppingSceneObj";
    // Above every screen, popup and fade.
    static constexpr int kSortingOrder = 1100;
    static constexpr float kDropShare = 0.25f;
    static constexpr float kRiseShare = 0.5f;

    static constexpr std::chrono::milliseconds kLongestHold{400};
    static constexpr float kRevealHold = 0.2f;
    static constexpr float kRevealRise = 0.3f;

    float duration = 1;
    std::string SceneName;
    int SceneIndex = 0;
    float startPosY = 0;
    Ease style = Ease::Linear;
    // Run once when the panel has gone, or when the object goes before that.
    std::function<void()> onFinished;

    void Start() override;
    void OnDestroy() override;

    Transform* Panel() const;
    // Called by the loaded scene: rise soon instead of at d.
    void RevealSoon() { revealSoon = true; }
    // Every scene change under way is asked to reveal the new scene soon.
    static void RevealSceneSoon();
    bool LoadStarted() const { return loadStarted; }
    bool LoadFailed() const { return loadFailed; }

  private:
    static Routine Run(SceneTransitionObj* transition);
    // Waits while the drawing's workers make the sprites handed to them so
    // far (kLongestHold at most); at once without a device that draws.
    static Routine SpritesMade();
    void StartLoad();
    void Finish();

    bool loadStarted = false;
    bool loadFailed = false;
    bool finished = false;
    bool revealSoon = false;
};

}  // namespace tb
