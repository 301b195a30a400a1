/*
 * Leads the app out of the start scene once the configuration event is raised, and decides what a
 * win-popup press brings: a review request, the rate-us popup or just the press's own action. The
 * press counters live in APIManager and their limits in AppAdData. A review runs as two routines
 * in turn: the first obtains a flow and hands it to OnReviewFlowReady, the second launches that
 * flow and reports to OnReviewFlowLaunched.
 */
#include "services/GameController.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/log/Log.h"
#include "platform/routines/Routine.h"
#include "services/APIManager.h"
#include "services/AdManager.h"
#include "services/AppAdData.h"
#include "services/GlobalVariables.h"

namespace tb::AdPackage {
namespace {

// Held outside any controller, so the action can be set before one exists and stays when one is
// destroyed.
std::function<void(int)>& WinActions() {
    static std::function<void(int)> actions;
    return actions;
}

// Shared by a routine and its callback, so a late answer still has somewhere to write if the
// routine has ended. The callback sets done last, as that is what the routine waits for.
struct ReviewAnswer {
    bool done = false;
    std::optional<Review::Flow> flow;
    std::string error;
};

// Both routines belong to the controller's object, so the pointer stays
// valid while they run.
Routine IRequestInAppReview(GameController* controller, Review* review) {
    co_await NextFrame();
    auto answer = std::make_shared<ReviewAnswer>();
    review->RequestReviewFlow([answer](std::optional<Review::Flow> flow, std::string error) {
        answer->flow = flow;
        answer->error = std::move(error);
        answer->done = true;
    });
    const ReviewAnswer* waiting = answer.get();  // see APIManager.cpp: no shared pointer here
    co_await WaitUntil([waiting] { return waiting->done; });
    if (!answer->flow) {
        Log::Error("Error while requesting In App Review" + answer->error);
        co_return;
    }
    controller->OnReviewFlowReady(*answer->flow);
}

Routine IShowInAppReview(GameController* controller, Review* review, Review::Flow flow) {
    auto answer = std::make_shared<ReviewAnswer>();
    review->LaunchReviewFlow(flow, [answer](std::string error) {
        answer->error = std::move(error);
        answer->done = true;
    });
    const ReviewAnswer* waiting = answer.get();  // see APIManager.cpp: no shared pointer here
    co_await WaitUntil([waiting] { return waiting->done; });
    // Reported whether or not the launch failed; an error is only logged afterwards.
    controller->OnReviewFlowLaunched();
    if (!answer->error.empty()) {
        Log::Error("ShowInAppReviewError::" + answer->error);
    }
}

}  // namespace

void GameController::SetWinPopUpActions(std::function<void(int)> actions) {
    WinActions() = std::move(actions);
}

void GameController::Awake() {
    if (Instance && Instance != this) {
        // Start checks this flag, so a second controller never subscribes to the configuration
        // event.
        duplicate_ = true;
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject().SetPersistent(true);
}

void GameController::Start() {
    if (duplicate_) {
        return;
    }
    _reviewManager = &Review::Current();
    GlobalVariables::StoreNotRatedUnlessStored();
    loadSceneSubscription_ =
        APIManager::OnAPIDataFetchedLoadScene.Subscribe([this] { LoadNextScene(); });
}

void GameController::OnDestroy() {
    if (loadSceneSubscription_ != 0) {
        APIManager::OnAPIDataFetchedLoadScene.Unsubscribe(loadSceneSubscription_);
        loadSceneSubscription_ = 0;
    }
    // A duplicate being destroyed must not clear the pointer to the live controller.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameController::LoadNextScene() {
    // From the start scene, index 0, this loads index 1, the menu. In another scene nothing is
    // loaded, but the subscription is still dropped, so the event moves the app on at most once.
    // Unsubscribing from inside the handler works because Raise goes through a copy of the
    // subscribers.
    if (APIManager::IsStillInStartScene()) {
        Scenes::LoadAsync(Scenes::ActiveIndex() + 1);
    }
    APIManager::OnAPIDataFetchedLoadScene.Unsubscribe(loadSceneSubscription_);
    loadSceneSubscription_ = 0;
}

void GameController::OpenRateUsPopUp(int decisionCounter) {
    APIManager* api = APIManager::Instance;
    if (api) {
        ++api->RateUsCounter;
        ++api->InAppReviewCounter;
    }
    // Stored before a way is chosen, because WinPopUpActions reads it back and passes it to the
    // registered action.
    GlobalVariables::SetRateDecisionCounter(decisionCounter);
    // The counter has already been raised for this press: with in_app_review at 3, the third press
    // after a reset asks for a review. This test comes first, so when both limits are met on one
    // press, the review wins and the rate-us prompt waits for the next one.
    if (api && api->InAppReviewCounter == AppAdData::in_app_review) {
        --api->RateUsCounter;  // this press does not count towards the rate-us prompt
        api->InAppReviewCounter = 0;
        RequestInAppReview();
        // The request only starts a routine, so the press's action goes ahead without waiting for
        // the answer.
        WinPopUpActions();
    } else if (api && !GlobalVariables::IsRated() && api->RateUsCounter == AppAdData::rating) {
        api->RateUsCounter = 0;
        // The rate-us popup performs the press's action when it is dismissed;
        // when it cannot open, the action must not be lost.
        if (!AdManager::OpenPopUp(PopUpType::RateUsPopUp)) {
            Log::Warning("The rate-us popup could not be opened");
            WinPopUpActions();
        }
    } else {
        WinPopUpActions();
    }
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowInterstitial();
        ads->HideBanner();
    }
}

void GameController::WinPopUpActions() {
    if (WinActions()) {
        WinActions()(GlobalVariables::rateDecisionCounter());
    }
}

void GameController::RequestInAppReview() {
    // Start sets _reviewManager; a request made before that uses the current Review directly.
    StartRoutine(IRequestInAppReview(this, _reviewManager ? _reviewManager : &Review::Current()),
                 "IRequestInAppReview");
}

void GameController::RequestInAppReviewNow() {
    // Makes OnReviewFlowReady show the review at once instead of after its delay.
    reviewAsked_ = true;
    RequestInAppReview();
}

void GameController::OpenRateUsPopUpOnButtonClick() {
    RequestInAppReview();
}

void GameController::OnReviewFlowReady(Review::Flow flow) {
    _playReviewInfo = flow;
    // Taken and cleared before acting, so an immediate request speeds up one flow only; the next
    // ordinary one waits 2.5 seconds again.
    const bool asked = reviewAsked_;
    reviewAsked_ = false;
    if (asked) {
        ShowInAppReview();
        return;
    }
    Invoke("ShowInAppReview", 2.5f, [this] { ShowInAppReview(); });
}

void GameController::ShowInAppReview() {
    // Only OnReviewFlowReady stores a flow in this code, so a call before it has nothing to
    // launch.
    if (!_playReviewInfo) {
        return;
    }
    StartRoutine(IShowInAppReview(this, _reviewManager ? _reviewManager : &Review::Current(),
                                  *_playReviewInfo),
                 "IShowInAppReview");
}

}  // namespace tb::AdPackage
