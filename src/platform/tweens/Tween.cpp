/*
 * Runs timed changes of object properties, alone or grouped into sequences. The factories register
 * a TweenState in one shared list; Tick adds the frame's time to each top-level state and calls
 * Goto, which sets the value for that moment. A sequence is a TweenState too, and its Goto passes
 * its own time on to its items. Killing or finishing just sets a flag, and the next Tick drops the
 * entry, so callbacks may start or kill tweens while the list is being stepped.
 */
#include "platform/tweens/Tween.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace tb {
namespace detail {

// The shared state behind every Tween handle. A plain tween uses begin and apply; a sequence
// leaves both empty and uses items.
struct TweenState {
    GameObject* owner = nullptr;
    // Tick advances elapsed for top-level tweens; a nested one gets its time from its sequence
    // instead.
    float delay = 0, duration = 0, elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false, started = false, finished = false, killed = false, nested = false;
    // Runs once, when the delay has passed and before the first apply, so the start value is the
    // one the target has at that moment.
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onComplete;

    // One entry of a sequence: either a tween or a callback, at a time counted from the end of the
    // sequence's delay.
    struct Item {
        float at = 0;
        std::shared_ptr<TweenState> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    bool isSequence = false;
    // Kept in the order added, not sorted by time. When one step passes several items, they run in
    // this order.
    std::vector<Item> items;

    float Total() const { return delay + duration; }

    // Shows the tween as it is `t` seconds after it was made.
    void Goto(float t) {
        if (killed || finished || t < delay) {
            return;
        }
        const float local = t - delay;
        if (!started) {
            started = true;
            if (begin) {
                begin();
            }
        }
        if (isSequence) {
            // Counts by index and rereads size and killed each round, because a callback may add
            // items to this sequence or kill it.
            for (size_t i = 0; i < items.size() && !killed; ++i) {
                Item& item = items[i];
                if (local + 1e-6f < item.at) {
                    continue;
                }
                if (item.callback) {
                    // Each step visits every item again from the start, so this flag keeps a
                    // callback from running twice.
                    if (!item.fired) {
                        item.fired = true;
                        // Runs a copy, since adding an item from inside the callback can
                        // reallocate the vector that holds the original.
                        auto callback = item.callback;
                        callback();
                    }
                } else if (item.tween) {
                    // Converts to the child's own time: at 0.8 in the sequence, an item placed at
                    // 0.5 is shown at 0.3, and its own delay is then taken off that.
                    item.tween->Goto(local - item.at);
                }
            }
        } else if (apply) {
            // Within a hair of the end counts as the end, so the target is met exactly.
            const float progress = duration <= 0 || local + 1e-6f >= duration
                                       ? 1.0f
                                       : std::min(1.0f, local / duration);
            apply(Evaluate(ease, progress));
        }
        if (!killed && local + 1e-6f >= duration) {
            // Set before the callback, so a Kill from inside it returns early and does not
            // complete the tween again.
            finished = true;
            if (onComplete) {
                auto callback = onComplete;
                callback();
            }
        }
    }

    // Marks this tween and its nested ones killed when they belong to owner.
    int KillOwnedBy(const GameObject& target) {
        // A nested tween may also still be in the running list; the killed check keeps it from
        // being counted twice. Items are searched even when the sequence has another owner, so one
        // child can stop while the rest play on.
        int count = 0;
        if (owner == &target && !killed && !finished) {
            killed = true;
            ++count;
        }
        for (Item& item : items) {
            if (item.tween) {
                count += item.tween->KillOwnedBy(target);
            }
        }
        return count;
    }
};

}  // namespace detail

namespace {

using detail::TweenState;

// Shares ownership, so a tween runs on when the caller drops its handle.
std::vector<std::shared_ptr<TweenState>>& running() {
    static std::vector<std::shared_ptr<TweenState>> all;
    return all;
}

Tween Register(GameObject* owner, float duration, std::function<void()> begin,
               std::function<void(float)> apply) {
    auto state = std::make_shared<TweenState>();
    state->owner = owner;
    // A negative duration becomes 0; such a tween jumps to its end on its first step after the
    // delay.
    state->duration = std::max(0.0f, duration);
    state->begin = std::move(begin);
    state->apply = std::move(apply);
    running().push_back(state);
    return Tween(state);
}

// A tween added to a sequence is driven by the sequence from then on.
std::shared_ptr<TweenState> Adopt(const Tween& tween) {
    const auto& state = tween.State();
    if (state) {
        // Tick skips nested states and then removes them from the list; from there the sequence's
        // items keep them alive.
        state->nested = true;
    }
    return state;
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (state_) {
        state_->ease = ease;
    }
    return *this;
}

// Set this before adding the tween to a sequence: Insert reads the total length once, and a later
// delay does not extend the sequence.
Tween& Tween::SetDelay(float seconds) {
    if (state_) {
        state_->delay = std::max(0.0f, seconds);
    }
    return *this;
}

// For a nested tween this has no effect, as its sequence sets its time.
Tween& Tween::SetUnscaled(bool unscaled) {
    if (state_) {
        state_->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (state_) {
        state_->onComplete = std::move(fn);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (!state_ || state_->killed || state_->finished) {
        return;
    }
    if (complete) {
        // Goes slightly past the end so that float rounding cannot leave the tween unfinished.
        // This runs begin if still due, applies the end value and calls onComplete; a sequence
        // also fires its remaining callbacks.
        state_->Goto(state_->Total() + 1e-3f);
    }
    state_->killed = true;
}

bool Tween::IsActive() const {
    return state_ && !state_->killed && !state_->finished;
}

float Tween::Duration() const {
    return state_ ? state_->Total() : 0;
}

// Starts with length 0 and grows as items are added. It is registered at once, so it should be
// filled before the next Tick.
Sequence::Sequence(GameObject* owner) {
    tween_ = Register(owner, 0, nullptr, nullptr);
    tween_.State()->isSequence = true;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    auto& sequence = *tween_.State();
    if (auto child = Adopt(tween)) {
        sequence.items.push_back({at, child, nullptr});
        // The end moves out only if the child reaches past it: in a sequence of length 1, a child
        // of 0.8 placed at 0.5 makes it 1.3.
        sequence.duration = std::max(sequence.duration, at + child->Total());
    }
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    return Insert(tween_.State()->duration, tween);
}

// Takes the start of the item added last, which may be a callback and need not be the latest in
// time. An interval adds no item, so Join after AppendInterval still starts with the item before
// the gap.
Sequence& Sequence::Join(Tween tween) {
    const auto& items = tween_.State()->items;
    return Insert(items.empty() ? 0 : items.back().at, tween);
}

// Just moves the end, so the next Append starts later; at the tail it holds back OnComplete.
Sequence& Sequence::AppendInterval(float seconds) {
    tween_.State()->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    auto& sequence = *tween_.State();
    sequence.items.push_back({at, nullptr, std::move(fn)});
    sequence.duration = std::max(sequence.duration, at);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(tween_.State()->duration, std::move(fn));
}

Sequence& Sequence::OnComplete(std::function<void()> fn) {
    tween_.OnComplete(std::move(fn));
    return *this;
}

Sequence& Sequence::SetUnscaled(bool unscaled) {
    tween_.SetUnscaled(unscaled);
    return *this;
}

Tween Tweens::MoveLocal(Transform& target, Vec3 to, float duration) {
    // Begin writes the start value and apply reads it. They are separate function objects, so the
    // value lives in shared memory that both hold.
    auto from = std::make_shared<Vec3>();
    Transform* t = &target;
    // The lambdas keep a raw pointer to the target. Registering its object as owner is what lets
    // KillOf stop the tween before that pointer goes stale.
    return Register(
        &target.gameObject(), duration, [t, from] { *from = t->localPosition; },
        [t, from, to](float e) { t->localPosition = Lerp(*from, to, e); });
}

Tween Tweens::Move(Transform& target, Vec3 worldTo, float duration) {
    auto from = std::make_shared<Vec3>();
    Transform* t = &target;
    return Register(
        &target.gameObject(), duration, [t, from] { *from = t->position(); },
        [t, from, worldTo](float e) { t->SetPosition(Lerp(*from, worldTo, e)); });
}

Tween Tweens::Scale(Transform& target, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    Transform* t = &target;
    return Register(
        &target.gameObject(), duration, [t, from] { *from = t->localScale; },
        [t, from, to](float e) { t->localScale = Lerp(*from, to, e); });
}

Tween Tweens::Rotate(Transform& target, float toDegrees, float duration) {
    auto from = std::make_shared<float>();
    Transform* t = &target;
    // Degrees go through the same Lerp as other floats; nothing here picks the shorter way round.
    return Register(
        &target.gameObject(), duration, [t, from] { *from = t->localRotation; },
        [t, from, toDegrees](float e) { t->localRotation = Lerp(*from, toDegrees, e); });
}

Tween Tweens::Fade(IFadeable& target, float to, float duration) {
    auto from = std::make_shared<float>();
    IFadeable* f = &target;
    return Register(
        &target.FadeTarget(), duration, [f, from] { *from = f->GetAlpha(); },
        [f, from, to](float e) { f->SetAlpha(Lerp(*from, to, e)); });
}

// The start value is given, so there is no begin step. With a null owner KillOf does not match
// this tween, and whatever setter refers to must outlive it.
Tween Tweens::Value(GameObject* owner, float from, float to, float duration,
                    std::function<void(float)> setter) {
    return Register(owner, duration, nullptr,
                    [from, to, setter = std::move(setter)](float e) { setter(Lerp(from, to, e)); });
}

int Tweens::KillOf(GameObject& owner, bool complete) {
    int count = 0;
    if (!complete) {
        // Marking runs no callback, so nothing can join the list meanwhile:
        // no copy of it (this runs for every object deactivated).
        for (const auto& state : running()) {
            count += state->KillOwnedBy(owner);
        }
        return count;
    }
    // Completing runs callbacks that may register tweens and grow the list, so this loops over a
    // copy. Nested tweens are just marked killed here and do not jump to their end.
    for (const auto& state : std::vector(running())) {
        if (complete && state->owner == &owner && !state->nested) {
            Tween(state).Kill(true);
            ++count;
        } else {
            count += state->KillOwnedBy(owner);
        }
    }
    return count;
}

int Tweens::ActiveCount() {
    return static_cast<int>(std::count_if(running().begin(), running().end(), [](const auto& s) {
        return !s->nested && !s->killed && !s->finished;
    }));
}

void Tweens::Tick(float deltaTime, float unscaledDeltaTime) {
    // Tweens made by a callback join from the next step.
    const auto current = running();
    for (const auto& state : current) {
        // Checked at each state's turn, because a callback earlier in this step may have killed it
        // or put it into a sequence.
        if (state->nested || state->killed || state->finished) {
            continue;
        }
        state->elapsed += state->unscaled ? unscaledDeltaTime : deltaTime;
        state->Goto(state->elapsed);
    }
    std::erase_if(running(), [](const auto& s) { return s->nested || s->killed || s->finished; });
}

void Tweens::KillAll() {
    for (const auto& state : running()) {
        // Marking matters beyond clearing the list: handles then report inactive, and a Tick still
        // looping over its copy skips these states. No completion callback runs.
        state->killed = true;
    }
    running().clear();
}

}  // namespace tb
