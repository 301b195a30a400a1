/*
 * Runs a review in two steps, request then launch, and answers through the scheduler instead of
 * inside the call. The simulated service hands out numbered flows, trades one for a card built
 * from UI objects, and answers the launch once that card is dismissed. Its state sits behind a
 * shared pointer that only the service holds for long, so callbacks keep a weak pointer and can
 * tell whether the service is still there. The recording service shows no card and answers with
 * whatever errors were configured.
 */
#include "platform/review/Review.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/routines/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tb {

namespace {

// Clears the service's pointer to its card when the card's object goes.
class ReviewCardObject : public Behaviour {
  public:
    std::function<void()> onGone;
    void OnDestroy() override {
        if (onGone) {
            onGone();
        }
    }
};

// Runs `fn` after `delay` unless the service that owns `state` has gone by then, in which case the
// answer is dropped.
template <class State>
void Post(const std::weak_ptr<State>& state, float delay, std::function<void()> fn) {
    Scheduler::Current().Invoke(nullptr, "review service", delay, [state, fn = std::move(fn)] {
        if (!state.expired()) {
            fn();
        }
    });
}

}  // namespace

struct SimulatedReview::State {
    int nextFlow = 1;
    std::vector<int> flows;  // handed out, not launched yet
    GameObject* card = nullptr;
    // Answer owed to the launch whose card is up; Dismiss() takes it out, so it is given once.
    LaunchDone pending;
};

// The installed review, or the built-in stand-in.
using Slot = ServiceSlot<Review, SimulatedReview>;

Review::~Review() {
    Slot::Forget(this);
}

Review& Review::Current() {
    return Slot::Current();
}

void Review::Use(Review* review) {
    Slot::Use(review);
}

SimulatedReview::SimulatedReview() : state_(std::make_shared<State>()) {}

// The card may outlive the service. Its hook is cut here, and its buttons test their weak pointer
// before they touch `this`.
SimulatedReview::~SimulatedReview() {
    if (state_->card) {
        state_->card->GetComponent<ReviewCardObject>()->onGone = nullptr;
    }
}

void SimulatedReview::RequestReviewFlow(RequestDone done) {
    const int id = state_->nextFlow++;
    // Recorded before the answer is posted, so the flow can be launched as soon as the caller
    // receives it. Ids start at 1, so a default Flow with id 0 never matches.
    state_->flows.push_back(id);
    Post(std::weak_ptr<State>(state_), 0.2f, [done, id] { done(Flow{id}, {}); });
}

void SimulatedReview::LaunchReviewFlow(Flow flow, LaunchDone done) {
    auto& flows = state_->flows;
    const auto found = std::find(flows.begin(), flows.end(), flow.id);
    if (found == flows.end()) {
        Post(std::weak_ptr<State>(state_), 0, [done] { done("INVALID_REQUEST"); });
        return;
    }
    // A flow is good for one launch; using it again ends in INVALID_REQUEST above.
    flows.erase(found);
    if (state_->card) {
        // Must come before `pending` is replaced: Dismiss() answers the earlier launch from that
        // field, and would otherwise take the new callback while the earlier one was lost.
        Dismiss(0);  // one sheet at a time
    }
    state_->pending = std::move(done);

    constexpr Color ink{0.24f, 0.12f, 0.40f, 1};
    GameObject& root = GameObject::Create("ReviewCard");
    root.SetPersistent(true);
    root.AddComponent<Canvas>(9500);
    root.AddComponent<RectTransform>(RectTransform::Stretch());
    GameObject& panel = GameObject::Create("ReviewPanel", &root.transform());
    panel.AddComponent<RectTransform>(RectTransform({0.5f, 1}, {920, 460}, {0, -60}, {0.5f, 1}));
    Image& back = panel.AddComponent<Image>(Image("panel"));
    back.sliceBorder = 56;
    auto label = [&](const std::string& name, Vec2 at, Vec2 size, std::string text, float font) {
        GameObject& object = GameObject::Create(name, &panel.transform());
        object.AddComponent<RectTransform>(RectTransform({0, 0}, size, at));
        return &object.AddComponent<Text>(std::move(text), font, ink);
    };
    label("ReviewTitle", {460, 80}, {800, 70}, "Enjoying Tumbleberry?", 54);
    label("ReviewHint", {460, 150}, {800, 50}, "Tap a star to rate it on the store.", 34)->color = {
        0.42f, 0.32f, 0.58f, 1};
    std::weak_ptr<State> weak = state_;
    for (int i = 0; i < 5; ++i) {
        GameObject& star =
            GameObject::Create(fmt::format("ReviewStar{}", i + 1), &panel.transform());
        // Centres run 180, 320, 460, 600, 740, so the middle star sits at half the panel's width
        // of 920.
        star.AddComponent<RectTransform>(
            RectTransform({0, 0}, {130, 130}, {180.0f + i * 140, 270}));
        star.AddComponent<Image>(Image("star_empty"));
        const int stars = i + 1;
        // `this` is a raw pointer, so `weak` is tested first; it expires with the service.
        star.AddComponent<Button>().onClick.AddListener([this, weak, stars] {
            if (!weak.expired()) {
                Dismiss(stars);
            }
        });
    }
    GameObject& later = GameObject::Create("ReviewNotNow", &panel.transform());
    later.AddComponent<RectTransform>(RectTransform({0, 0}, {320, 70}, {460, 395}));
    Text& laterText = later.AddComponent<Text>("Not now", 40.0f, Color{0.35f, 0.45f, 0.85f, 1});
    laterText.raycastTarget = true;
    later.AddComponent<Button>().onClick.AddListener([this, weak] {
        if (!weak.expired()) {
            Dismiss(0);
        }
    });
    // Covers a card destroyed by something other than Dismiss(), so that SheetOnScreen() doesn't
    // go on reporting it.
    root.AddComponent<ReviewCardObject>().onGone = [weak] {
        if (auto state = weak.lock()) {
            state->card = nullptr;
        }
    };
    state_->card = &root;
}

bool SimulatedReview::SheetOnScreen() const {
    return state_->card != nullptr;
}

bool SimulatedReview::Dismiss(int stars) {
    (void)stars;  // the store keeps the review; the app is not told what it was
    if (!state_->card) {
        return false;
    }
    GameObject* card = std::exchange(state_->card, nullptr);
    // Without this, an old card whose OnDestroy runs after the next card is up would clear the
    // pointer to the newer one.
    card->GetComponent<ReviewCardObject>()->onGone = nullptr;
    GameObject::Destroy(*card);
    // Posted, so the caller's callback doesn't run inside the button click or the launch that led
    // here.
    if (LaunchDone done = std::exchange(state_->pending, nullptr)) {
        Post(std::weak_ptr<State>(state_), 0, [done] { done({}); });
    }
    return true;
}

void RecordingReview::RequestReviewFlow(RequestDone done) {
    ++requests;
    // Copied now, so changing requestError before the answer arrives affects only later requests.
    // The lambda holds no `this` and doesn't need the recorder to live on.
    const std::string error = requestError;
    const int id = requests;
    Scheduler::Current().Invoke(nullptr, "review service", 0, [done, error, id] {
        if (error.empty()) {
            done(Flow{id}, {});
        } else {
            done(std::nullopt, error);
        }
    });
}

// The flow is ignored, so any id is accepted and only launchError decides the result.
void RecordingReview::LaunchReviewFlow(Flow, LaunchDone done) {
    ++launches;
    const std::string error = launchError;
    Scheduler::Current().Invoke(nullptr, "review service", 0, [done, error] { done(error); });
}

}  // namespace tb
