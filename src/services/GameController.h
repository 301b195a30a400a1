#pragma once

#include <string_view>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/Component.h"
#include "platform/review/Review.h"
#include "services/GlobalVariables.h"

namespace tb::AdPackage {

// Asks for ratings and store reviews, and moves the start scene on to the
// menu once the remote configuration has arrived.
//
// One live instance; its object persists. It counts presses of the win
// popup's buttons (OpenRateUsPopUp): every in_app_review-th press asks the
// store's review service for its sheet and still performs the press's
// action; every rating-th press (presses that asked for a review do not
// count), while the player has not rated, opens the rate-us popup, which
// performs the action when it is dismissed. Every press then asks for an
// interstitial and hides the banner. The comparisons are equalities: a
// counter past its interval does not fire again in the run.
//
// The win popup's pending action lives in play/ (above this folder): it
// registers SetWinPopUpActions(fn(decision)), decision 0 close, 1 replay,
// 2 next; without it WinPopUpActions does nothing, as when no end-of-game
// popup is present.
class GameController : public Behaviour {
  public:
    static inline GameController* Instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadNextScene();
    void OpenRateUsPopUp(int decisionCounter);
    void WinPopUpActions();
    void RequestInAppReview();
    // The player asked to rate (the menu's button): the sheet shows as soon as
    // the flow is ready, not after the prompt's usual wait.
    void RequestInAppReviewNow();
    void OpenRateUsPopUpOnButtonClick();
    void ShowInAppReview();

    // The handle of a review flow waiting to be launched.
    const std::optional<Review::Flow>& PendingReviewFlow() const { return _playReviewInfo; }

    // The review request's success: keeps the flow and launches it 2.5 s later
    // (at once when the player asked for it).
    void OnReviewFlowReady(Review::Flow flow);
    void OnReviewFlowLaunched() { _playReviewInfo.reset(); }

    static void SetWinPopUpActions(std::function<void(int decision)> actions);

  private:
    Review* _reviewManager = nullptr;
    std::optional<Review::Flow> _playReviewInfo;
    bool reviewAsked_ = false;
    int loadSceneSubscription_ = 0;
    bool duplicate_ = false;
};

}  // namespace tb::AdPackage
