#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tb {

// The store's in-app review service, in its two steps: ask for a review
// flow, then launch it. Answers come on the main loop; an error is the name
// of the service's error code. Until the app installs one, a built-in
// simulated service answers (SimulatedReview).
class Review {
  public:
    // A review flow handed out by a successful request.
    struct Flow {
        int id = 0;
    };
    using RequestDone = std::function<void(std::optional<Flow> flow, std::string error)>;
    using LaunchDone = std::function<void(std::string error)>;  // empty: no error

    virtual ~Review();

    static Review& Current();
    static void Use(Review* review);

    virtual void RequestReviewFlow(RequestDone done) = 0;
    // Ends when the review sheet has been dismissed.
    virtual void LaunchReviewFlow(Flow flow, LaunchDone done) = 0;
    // Whether a review sheet is on screen (the driver's dump).
    virtual bool SheetOnScreen() const = 0;
};

// The desktop stand-in: a request answers after a moment; launching shows a
// small review card at the bottom of the screen (five stars, "Not now")
// that the player dismisses. Launching an unknown flow fails with
// "INVALID_REQUEST".
class SimulatedReview : public Review {
  public:
    SimulatedReview();
    ~SimulatedReview() override;
    void RequestReviewFlow(RequestDone done) override;
    void LaunchReviewFlow(Flow flow, LaunchDone done) override;
    bool SheetOnScreen() const override;
    // Dismisses the card as the player would, with stars (0: "Not now").
    bool Dismiss(int stars);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// A service for tests: records requests and launches and answers at once
// (on the main loop) with the configured errors.
class RecordingReview : public Review {
  public:
    std::string requestError;  // empty: the request succeeds
    std::string launchError;
    int requests = 0;
    int launches = 0;

    void RequestReviewFlow(RequestDone done) override;
    void LaunchReviewFlow(Flow flow, LaunchDone done) override;
    bool SheetOnScreen() const override { return false; }
};

}  // namespace tb
