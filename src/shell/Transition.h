#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routines/Routine.h"

namespace tb {

class GameObject;
class Image;

// A fade of the whole screen to a colour and back, with a scene load behind
// the opaque colour. LoadLevel creates a "Transition" object under a
// "TransitionCanvas" overlay (drawn above every other canvas) that survives
// the load; the canvas and everything on it are destroyed when the fade has
// cleared. `duration` is the whole fade: half in, half out.
class Transition : public Behaviour {
  public:
    // Above every screen's canvas and popup.
    static constexpr int kSortingOrder = 1000;

    // The overlay canvas of the transition in progress, shared by all.
    static GameObject* canvasObject;

    static void LoadLevel(const std::string& level, float duration, Color fadeColor);

    void Awake() override;
    void OnDestroy() override;
    void StartFade(const std::string& level, float duration, Color fadeColor);

    Image* overlay = nullptr;

  private:
    static void MakeCanvas();
    static Routine RunFade(Transition* transition, std::string level, float duration,
                           Color fadeColor);
};

}  // namespace tb
