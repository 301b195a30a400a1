#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tweens/Easing.h"

namespace tb {

class GameObject;
class Transform;

// Something whose alpha can be faded (images and text labels).
class IFadeable {
  public:
    virtual ~IFadeable() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual GameObject& FadeTarget() = 0;
};

namespace detail {
struct TweenState;
}

// A handle to a running tween or sequence. Copies refer to the same tween.
// A tween dies with its target: when the target object is deactivated or
// destroyed the tween stops and its completion callback does not run.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Runs on real time instead of game time (UI that plays while paused).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(std::function<void()> fn);
    // Stops the tween; with complete set it jumps to its end and calls back.
    void Kill(bool complete = false);
    bool IsActive() const;
    float Duration() const;

    const std::shared_ptr<detail::TweenState>& State() const { return state_; }

  private:
    std::shared_ptr<detail::TweenState> state_;
};

// Tweens and sequences in one timeline. Add tweens made by the Tweens
// factory; Append runs after what is there, Join alongside the last item,
// Insert at a given time. A sequence dies with its owner object.
class Sequence {
  public:
    explicit Sequence(GameObject* owner);

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);
    Sequence& OnComplete(std::function<void()> fn);
    Sequence& SetUnscaled(bool unscaled = true);
    Tween AsTween() const { return tween_; }
    void Kill(bool complete = false) { tween_.Kill(complete); }

  private:
    Tween tween_;
};

// Factory of tweens. Each starts on the next tween step; its start value is
// taken when it starts (after any delay), so chained tweens flow on.
class Tweens {
  public:
    static Tween MoveLocal(Transform& target, Vec3 to, float duration);
    static Tween Move(Transform& target, Vec3 worldTo, float duration);
    static Tween Scale(Transform& target, Vec3 to, float duration);
    static Tween Scale(Transform& target, float to, float duration) {
        return Scale(target, Vec3{to, to, to}, duration);
    }
    static Tween Rotate(Transform& target, float toDegrees, float duration);
    static Tween Fade(IFadeable& target, float to, float duration);
    // A float from `from` to `to` handed to setter every step.
    static Tween Value(GameObject* owner, float from, float to, float duration,
                       std::function<void(float)> setter);
    static Sequence MakeSequence(GameObject* owner) { return Sequence(owner); }

    // Kills every tween of the object (those of its descendants stay).
    static int KillOf(GameObject& owner, bool complete = false);
    static int ActiveCount();

    // Engine steps: advance every tween by the frame's time.
    static void Tick(float deltaTime, float unscaledDeltaTime);
    static void KillAll();
};

}  // namespace tb
