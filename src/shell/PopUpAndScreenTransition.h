#pragma once

#include <functional>
#include <string>

#include "platform/tweens/Easing.h"

namespace tb {

class PopUpObj;
class SceneTransitionObj;

// The app's scene changer and message popup.
//
// A scene change drops a panel over the screen (the "DroppingSceneObj"
// template, run by SceneTransitionObj), loads the scene behind it and lifts
// the panel again. isSceneChanging is true from the moment a named change is
// accepted until its panel has gone; a named change asked for meanwhile is
// refused. A change by index is never refused and does not set the flag (the
// delayed quit of the pause popup must happen whatever runs).
//
// OpenPopUp shows a message with one button (the "PopUpObj" template, run by
// PopUpObj); a playable popup's button reads "Select" and runs the action.
// Every form returns the new object, or null when nothing was made (refused,
// or the template is missing, which is logged).
class PopUpAndScreenTransition {
  public:
    static inline bool isSceneChanging = false;

    static SceneTransitionObj* ChangeScene(const std::string& SceneName, float Duration);
    static SceneTransitionObj* ChangeScene(int SceneIndex, float Duration);
    static SceneTransitionObj* ChangeScene(const std::string& SceneName, float Duration,
                                           Ease droppingStyle);

    static PopUpObj* OpenPopUp(const std::string& PopUpInfo, float Duration);
    static PopUpObj* OpenPopUp(const std::string& PopUpInfo, float Duration, bool isPlayable,
                               std::function<void()> OnPlayClick);

    // Transition objects alive now (named or by index).
    static int RunningTransitions();
    // The state of a new run (tests).
    static void Reset();

  private:
    static SceneTransitionObj* MakeTransition(float duration);
};

// Installs the drop transition as the scene changer of TransitionServices,
// keeping whatever else is installed there.
void InstallDropTransition();

}  // namespace tb
