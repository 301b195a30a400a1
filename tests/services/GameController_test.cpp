/*
 * Drives the rate-us and review prompts through simulated presses and reads the outcome from the
 * fixture's records. Online answers the configuration fetch and clears the full-screen ad; Press
 * then calls OpenRateUsPopUp repeatedly and sorts the press numbers by their effect. The later
 * tests step time by hand to check the ad, the delayed review launch and the error paths. The
 * controller is reached through its static Instance, so the limits have to be configured before
 * the first press.
 */
#include "services/GameController.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"

namespace tb::AdPackage {
namespace {

using test::ServicesFixture;

class GameControllerTest : public ServicesFixture {
  protected:
    void Online(int inAppReview, int rating) {
        nlohmann::json android = Android();
        android["in_app_review"] = inAppReview;
        android["rating"] = rating;
        AnswerFetch(android);
        // The ad has to be on screen before it can be closed, so the wait comes first.
        Seconds(2.6);
        ads.CloseFullScreen();
        Frames(2);
    }
    GameController& Controller() { return *GameController::Instance; }

    struct Presses {
        std::vector<int> reviews;  // presses that asked for a review
        std::vector<int> rateUs;   // presses that opened the rate-us popup
        std::vector<int> actions;  // presses whose action ran at once
    };
    // Totals are noted before the press and compared two frames later, so an effect is credited to
    // the press that caused it. A press can land in more than one list, as a review press also
    // runs its action. The decision passed is the press number modulo 3: press 5 passes 2.
    Presses Press(int count) {
        Presses presses;
        for (int press = 1; press <= count; ++press) {
            const int reviews = review.requests;
            const size_t popups = openedPopUps.size();
            const size_t actions = winActions.size();
            Controller().OpenRateUsPopUp(press % 3);
            Frames(2);
            if (review.requests > reviews) {
                presses.reviews.push_back(press);
            }
            if (openedPopUps.size() > popups) {
                presses.rateUs.push_back(press);
            }
            if (winActions.size() > actions) {
                presses.actions.push_back(press);
            }
        }
        return presses;
    }
};

TEST_F(GameControllerTest, StartStoresNotRatedOnce) {
    EXPECT_EQ(Prefs::GetString(GlobalVariables::IsRatedKey, ""), "false");
}

// The expected presses fit a rate-us count that leaves out review presses: 1 to 4 and 6 to 9 make
// eight, so the popup falls on 9; 11 to 14 and 16 to 19 make the next eight.
TEST_F(GameControllerTest, ReviewsEveryFifthPressAndRateUsOnTheNinthAndNineteenth) {
    Online(5, 8);
    const Presses presses = Press(20);
    EXPECT_EQ(presses.reviews, (std::vector<int>{5, 10, 15, 20}));
    EXPECT_EQ(presses.rateUs, (std::vector<int>{9, 19}));
    std::vector<int> expectedActions;
    for (int press = 1; press <= 20; ++press) {
        if (press != 9 && press != 19) {
            expectedActions.push_back(press);
        }
    }
    EXPECT_EQ(presses.actions, expectedActions);
    for (PopUpType type : openedPopUps) {
        EXPECT_EQ(type, PopUpType::RateUsPopUp);
    }
}

TEST_F(GameControllerTest, OnceRatedOnlyTheReviewsRemain) {
    Prefs::SetString(GlobalVariables::IsRatedKey, "true");
    Online(5, 8);
    const Presses presses = Press(12);
    EXPECT_EQ(presses.reviews, (std::vector<int>{5, 10}));
    EXPECT_TRUE(presses.rateUs.empty());
    EXPECT_EQ(presses.actions.size(), 12u);
}

TEST_F(GameControllerTest, BeforeTheConfigurationTheRateUsPromptFallsOnTheFifthPress) {
    FailFetch();
    const Presses presses = Press(6);
    EXPECT_TRUE(presses.reviews.empty()) << "in_app_review is 0 before a fetch";
    EXPECT_EQ(presses.rateUs, std::vector<int>{5});
}

TEST_F(GameControllerTest, ARateUsPopupThatCannotOpenStillPerformsTheAction) {
    // The request is still recorded in openedPopUps, so press 2 appears under both rateUs and
    // actions.
    popUpsOpen = false;
    Online(50, 2);
    const Presses presses = Press(2);
    EXPECT_EQ(presses.rateUs, std::vector<int>{2});
    EXPECT_EQ(presses.actions, (std::vector<int>{1, 2}));
    EXPECT_EQ(winActions.back(), 2) << "the stored decision";
}

TEST_F(GameControllerTest, EachPressAsksForAnInterstitialAndHidesTheBanner) {
    Online(50, 50);
    Seconds(1);
    EXPECT_EQ(ads.BannerState(), "shown");
    Controller().OpenRateUsPopUp(1);
    Frames(1);
    EXPECT_EQ(ads.FullScreenOnScreen(), AdFormat::Interstitial);
    EXPECT_EQ(ads.BannerState(), "hidden");
    EXPECT_EQ(GlobalVariables::rateDecisionCounter(), 1);
}

TEST_F(GameControllerTest, AReviewIsLaunched2_5sAfterItsFlowArrives) {
    Online(1, 50);
    Controller().OpenRateUsPopUp(0);
    Frames(3);
    EXPECT_EQ(review.requests, 1);
    ASSERT_TRUE(Controller().PendingReviewFlow());
    // 2.4 s stays short of the 2.5 s delay and another 0.2 s passes it, which pins the launch
    // between the two.
    Seconds(2.4);
    EXPECT_EQ(review.launches, 0);
    Seconds(0.2);
    EXPECT_EQ(review.launches, 1);
    Frames(2);
    EXPECT_FALSE(Controller().PendingReviewFlow());
    EXPECT_EQ(Prefs::GetString(GlobalVariables::IsRatedKey, ""), "false")
        << "a review does not count as rated";
}

TEST_F(GameControllerTest, ReviewServiceErrorsAreLoggedAndTheActionGoesOn) {
    Online(1, 50);
    review.requestError = "STORE_NOT_FOUND";
    Controller().OpenRateUsPopUp(2);
    Frames(3);
    // The two adjacent literals join into one string, so the error code must follow the message
    // with no space between.
    EXPECT_EQ(log.Count(LogLevel::Error, {"Error while requesting In App Review"
                                          "STORE_NOT_FOUND"}),
              1);
    EXPECT_EQ(winActions, std::vector<int>{2});
    review.requestError.clear();
    review.launchError = "INVALID_REQUEST";
    Controller().RequestInAppReview();
    // Three seconds outlasts the 2.5 s delay, so the launch is attempted and its error can be
    // logged.
    Seconds(3);
    EXPECT_EQ(log.Count(LogLevel::Error, {"ShowInAppReviewError::INVALID_REQUEST"}), 1);
}

}  // namespace
}  // namespace tb::AdPackage
