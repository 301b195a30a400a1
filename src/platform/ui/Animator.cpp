/*
 * Plays one of a fixed set of short tweens on an object, chosen by the hash of its name.
 * SetTrigger turns the id back into a name, calls ResetPose, then builds a sequence measured from
 * the rest pose that Awake saved. Awake therefore has to run before the first trigger, or the
 * poses are built around the default scale and position.
 */
#include "platform/ui/Animator.h"

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Graphic.h"

namespace tb {
namespace {

const char* const kNames[] = {"Pressed", "Idle", "Falling", "Pop", "Happy", "Achieved", "Close"};

}  // namespace

int Animator::StringToHash(const std::string& name) {
    // The mask clears the sign bit, so an id is never negative. std::hash may differ between
    // standard libraries, so ids should not be stored.
    return static_cast<int>(std::hash<std::string>{}(name)&0x7fffffff);
}

float Animator::DurationOf(const std::string& name) {
    if (name == "Pressed")
        return 0.15f;
    if (name == "Falling")
        return 0.4f;
    if (name == "Pop")
        return 0.3f;
    if (name == "Happy")
        return 0.4f;
    if (name == "Achieved")
        return 0.5f;
    if (name == "Close")
        return 0.25f;
    return 0;
}

void Animator::Awake() {
    restScale_ = transform().localScale;
    restPosition_ = transform().localPosition;
}

void Animator::ResetPose() {
    Tweens::KillOf(gameObject());
    transform().localScale = restScale_;
    transform().localPosition = restPosition_;
}

void Animator::SetTrigger(int id) {
    std::string name;
    for (const char* known : kNames) {
        // A hash can't be reversed, so the known names are hashed again and compared. An id that
        // matches none leaves the running animation untouched.
        if (StringToHash(known) == id) {
            name = known;
        }
    }
    if (name.empty()) {
        return;
    }
    current_ = name;
    // Without this, a trigger that interrupts another would start from a half-finished scale or
    // position.
    ResetPose();
    Transform& t = transform();
    const Vec3 rest = restScale_;
    // Two-step animations split the time evenly: "Pressed" takes 0.075 s down and 0.075 s back.
    const float half = DurationOf(name) / 2;
    Sequence sequence = Tweens::MakeSequence(&gameObject());
    if (name == "Pressed") {
        sequence.Append(Tweens::Scale(t, rest * 0.9f, half).SetEase(Ease::OutQuad))
            .Append(Tweens::Scale(t, rest, half).SetEase(Ease::OutBack));
    } else if (name == "Falling") {
        t.localPosition = restPosition_ + Vec3{0, -120, 0};
        sequence.Append(
            Tweens::MoveLocal(t, restPosition_, DurationOf(name)).SetEase(Ease::OutBounce));
    } else if (name == "Pop") {
        t.localScale = rest * 0.0f;
        sequence.Append(Tweens::Scale(t, rest, DurationOf(name)).SetEase(Ease::OutBack));
    } else if (name == "Happy") {
        sequence
            .Append(
                Tweens::MoveLocal(t, restPosition_ + Vec3{0, -30, 0}, half).SetEase(Ease::OutQuad))
            .Append(Tweens::MoveLocal(t, restPosition_, half).SetEase(Ease::OutBounce));
    } else if (name == "Achieved") {
        sequence.Append(Tweens::Scale(t, rest * 1.3f, half).SetEase(Ease::OutQuad))
            .Append(Tweens::Scale(t, rest, half).SetEase(Ease::OutElastic));
    } else if (name == "Close") {
        sequence.Append(Tweens::Scale(t, rest * 0.0f, DurationOf(name)).SetEase(Ease::InBack));
        if (auto* graphic = gameObject().GetComponent<Graphic>()) {
            sequence.Join(Tweens::Fade(*graphic, 0, DurationOf(name)));
        }
    }
}

}  // namespace tb
