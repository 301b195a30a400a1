/*
 * Runs the ad manager through simulated sessions: the fetched configuration arrives, the first
 * menu loads the ads, the app-open ad shows after 2.5 s, and its close hands off to an update
 * popup or the daily reward. Most tests get past that opening first, because one full-screen ad
 * holds the screen at a time and would block the ad under test. They then make requests on Ads(),
 * move time on with Frames or Seconds, and read the outcome from the simulated screen, the load
 * and show counts and the log. Reloads and pending back steps follow the close of an ad, so tests
 * must close it before they look for them. Three table-driven suites cover interstitial cadence,
 * overlapping loads and the update hand-off.
 */
#include "services/AdManager.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/render/ScreenInsets.h"
#include "shell/AdRequests.h"
#include "shell/BackSteps.h"
#include "shell/TransitionServices.h"

namespace tb::AdPackage {
namespace {

using test::ServicesFixture;

// Adds the shared opening of a session to the services fixture. Tests pass their own configuration
// when they need other ad timing, versions or unit ids.
class AdManagerTest : public ServicesFixture {
  protected:
    // Online with ads on, the menu shown and its app-open ad closed again.
    void StartOnlineAndDismissAppOpen(nlohmann::json android = Android()) {
        AnswerFetch(android);
        // 2.6 s is just past the 2.5 s delay, so the app-open ad is up and can be closed on the
        // next line. The frames after it let the close take effect.
        Seconds(2.6);
        ads.CloseFullScreen();
        Frames(2);
    }
};

TEST_F(AdManagerTest,
       TheFirstMenuLoadsEveryFormatShowsTheAppOpenAdAfter2_5sAndDropsTheOverlayThen) {
    AnswerFetch(Android());
    EXPECT_EQ(Loads(AdFormat::AppOpen), 1);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Loading app open ad."}), 1);
    // 2.4 s and then 0.2 s more bracket the 2.5 s delay: nothing may show at 2.4 s, and the ad
    // must be up at 2.6 s.
    Seconds(2.4);
    EXPECT_FALSE(ads.FullScreenOnScreen());
    EXPECT_FALSE(OverlayGone()) << "the app-open ad is still to come";
    Seconds(0.2);
    EXPECT_EQ(ads.FullScreenOnScreen(), AdFormat::AppOpen);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Showing app open ad."}), 1);
    EXPECT_TRUE(Ads().backgroundCanvas->activeSelf()) << "the backdrop is up behind the ad";
    // Nothing is loading for the player any more: the overlay goes with the ad's show.
    EXPECT_TRUE(OverlayGone());
}

TEST_F(AdManagerTest, ClosingTheFirstAppOpenAdRunsTheHandOffOnceAndShowsTheBanner) {
    AnswerFetch(Android());
    Seconds(2.6);
    // The hand-off waits for the close; while the ad is up no reward check may run behind it.
    EXPECT_EQ(dailyRewardChecks, 0);
    ASSERT_TRUE(ads.CloseFullScreen());
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Info, {"App open ad full screen content closed."}), 1);
    EXPECT_EQ(dailyRewardChecks, 1);
    EXPECT_FALSE(Ads().backgroundCanvas->activeSelf());
    Seconds(0.6);
    EXPECT_EQ(ads.BannerState(), "shown");
    EXPECT_EQ(Loads(AdFormat::AppOpen), 2) << "the next one is loaded for the next return";
    // Raises the close event a second time without an ad, as a later app-open ad would, to show
    // that the hand-off is guarded.
    Ads().AppOpenAdCloseEvent();
    EXPECT_EQ(dailyRewardChecks, 1) << "the hand-off runs once per run";
}

TEST_F(AdManagerTest, AnAppOpenAdNotReadyWhenDueIsLoggedReloadedAndHandsOff) {
    // Set before the configuration arrives, so the very first load already fails.
    ads.SetFill(false);
    AnswerFetch(Android());
    Seconds(2.6);
    EXPECT_EQ(log.Count(LogLevel::Error, {"App open ad failed to load an ad with error : no fill"}),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error, {"App open ad is not ready yet."}), 1);
    // One load at the first menu and one retry when the ad turned out not to be ready.
    EXPECT_EQ(Loads(AdFormat::AppOpen), 2);
    EXPECT_FALSE(ads.FullScreenOnScreen());
    EXPECT_FALSE(Ads().backgroundCanvas->activeSelf());
    // The hand-off must not depend on an ad having been shown, or a player without fill would not
    // get the daily reward check.
    EXPECT_EQ(dailyRewardChecks, 1);
}

TEST_F(AdManagerTest, AnAppOpenAdThatFailsToOpenStillHandsOffOnce) {
    AnswerFetch(Android());
    Seconds(1);
    Ads().ShowInterstitial();  // on screen when the app-open ad is due
    Frames(1);
    ASSERT_EQ(ads.FullScreenOnScreen(), AdFormat::Interstitial);
    // 1 s plus 1.6 s passes the 2.5 s mark while the interstitial still holds the screen, so the
    // app-open ad cannot open.
    Seconds(1.6);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        {"App open ad failed to open full screen content with error : "}),
              1);
    EXPECT_FALSE(Ads().backgroundCanvas->activeSelf());
    EXPECT_EQ(dailyRewardChecks, 1);
    ads.CloseFullScreen();
    Frames(2);
    // Closing the interstitial and coming back to the foreground are further chances to hand off;
    // the count must stay at 1.
    Ads().OnApplicationPause(false);
    Frames(2);
    EXPECT_EQ(dailyRewardChecks, 1);
}

TEST_F(AdManagerTest, RequestAdsRunsOnlyAtTheFirstMenuOfTheRun) {
    StartOnlineAndDismissAppOpen();
    // Counted after the opening, so the reload made when the first ad closed is already included.
    const int appOpenLoads = Loads(AdFormat::AppOpen);
    GoTo(2);
    GoTo(1);
    // Longer than the 2.5 s delay, so a second run of the opening would have shown its ad by now.
    Seconds(3);
    EXPECT_EQ(Loads(AdFormat::AppOpen), appOpenLoads);
    EXPECT_EQ(Shows(AdFormat::AppOpen), 1);
}

TEST_F(AdManagerTest, OfflineNoAdIsShownButInterstitialRequestsStillEnd) {
    FailFetch();
    EXPECT_TRUE(OverlayGone()) << "a failed fetch removes the loading overlays";
    // Well past the moment an app-open ad would be due online.
    Seconds(6);
    EXPECT_EQ(Loads(AdFormat::AppOpen), 0);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 0);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1) << "one interstitial is loaded whatever the flag";
    Ads().ShowBanner();
    EXPECT_EQ(ads.BannerState(), "none");
    GoTo(2);
    // Marks a back step as pending. The interstitial request has to carry it out even when no ad
    // can be shown, or the back button would do nothing offline.
    GlobalVariables::isBackButtonClicked = true;
    const int fetches = static_cast<int>(http.Requested().size());
    Ads().ShowInterstitial();
    Frames(2);
    EXPECT_EQ(static_cast<int>(http.Requested().size()), fetches + 1)
        << "the request fetches again";
    Seconds(0.2);
    EXPECT_EQ(Scenes::ActiveIndex(), 1) << "the pending back step still happens";
    bool rewarded = false;
    // Both callbacks set the same flag, so the check fails whichever of them runs.
    Ads().ShowRewarded([&] { rewarded = true; }, [&] { rewarded = true; });
    Seconds(1);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(ads.FullScreenOnScreen());
}

// Interstitial cadence: which requests of a run show one, by frequency and
// by the pause after a shown one.
struct Cadence {
    const char* name;
    // Shows the first request and then each request this many further on; 0 shows the first one
    // and no more.
    int frequency;
    // Seconds that must pass after a shown interstitial before another may show.
    int adTime;
    double spacing;  // seconds between requests
    int requests;
    std::vector<int> showing;  // 1-based requests that show an interstitial
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const Cadence& c, std::ostream* out) {
    *out << c.name;
}

// Joins the shared fixture with a table row, so each row runs as a test of its own with a fresh
// session.
class InterstitialCadenceTest : public AdManagerTest,
                                public ::testing::WithParamInterface<Cadence> {};

TEST_P(InterstitialCadenceTest, ShowsOnTheExpectedRequests) {
    const Cadence& c = GetParam();
    nlohmann::json android = Android();
    android["ads_frequency_count"] = c.frequency;
    android["ad_time"] = c.adTime;
    StartOnlineAndDismissAppOpen(android);
    Seconds(1);
    std::vector<int> showing;
    for (int request = 1; request <= c.requests; ++request) {
        // The show count is compared rather than the screen alone, so the decision is tied to this
        // one request.
        const int before = Shows(AdFormat::Interstitial);
        Ads().ShowInterstitial();
        Frames(2);
        if (Shows(AdFormat::Interstitial) > before) {
            showing.push_back(request);
            ASSERT_EQ(ads.FullScreenOnScreen(), AdFormat::Interstitial);
            // The ad has to leave the screen before the next request, which could not show over
            // it.
            ads.CloseFullScreen();
            Frames(2);
        }
        Seconds(c.spacing);
    }
    EXPECT_EQ(showing, c.showing);
}

// With frequency 3 the first request shows, 2 and 3 are skipped, 4 shows, 5 and 6 are skipped and
// 7 shows; the 1.5 s spacing is already longer than the ad time of 1. With ad time 5 and 1 s
// spacing, requests 2 to 4 come roughly 1, 2 and 3 s after the first and are all too early. The
// case name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, InterstitialCadenceTest,
                         ::testing::Values(Cadence{"EveryThirdRequest", 3, 1, 1.5, 7, {1, 4, 7}},
                                           Cadence{"EveryRequest", 1, 1, 1.5, 3, {1, 2, 3}},
                                           Cadence{"FrequencyZeroOnlyTheFirst", 0, 1, 1.5, 4, {1}},
                                           Cadence{"WithinAdTimeNothing", 1, 5, 1.0, 4, {1}},
                                           Cadence{"AfterAdTimeAgain", 1, 2, 2.5, 3, {1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ARequestWithinAdTimeLeavesTheCounterAndStillPerformsTheBackStep) {
    nlohmann::json android = Android();
    // Ten seconds outlast the rest of the test, so the second request is sure to fall within the
    // pause.
    android["ad_time"] = 10;
    StartOnlineAndDismissAppOpen(android);
    Seconds(1);
    Ads().ShowInterstitial();
    Frames(2);
    ads.CloseFullScreen();
    Frames(2);
    // A request turned away by the pause must not use up a turn of the frequency count, so the
    // counter is compared before and after.
    const int counter = Api().adsFrequencyCountInter;
    GoTo(2);
    GlobalVariables::isBackButtonClicked = true;
    Ads().ShowInterstitial();
    EXPECT_EQ(Api().adsFrequencyCountInter, counter);
    Seconds(0.2);
    EXPECT_EQ(Scenes::ActiveIndex(), 1);
    // The flag is cleared once the step is done; left set, the next ad request would step back
    // again.
    EXPECT_FALSE(GlobalVariables::isBackButtonClicked);
}

TEST_F(AdManagerTest, BackOnTheMapWaitsForTheInterstitialToClose) {
    StartOnlineAndDismissAppOpen();
    Seconds(1);
    GoTo(2);
    GlobalVariables::isBackButtonClicked = true;
    Ads().ShowInterstitial();
    // Three seconds with the ad up show that no timer changes the scene beneath it.
    Seconds(3);
    EXPECT_EQ(ads.FullScreenOnScreen(), AdFormat::Interstitial);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
    ads.CloseFullScreen();
    // The step follows the close after a short delay: not yet at 0.05 s, but done by 0.15 s.
    Seconds(0.05);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
    Seconds(0.1);
    EXPECT_EQ(Scenes::ActiveIndex(), 1);
}

TEST_F(AdManagerTest, TheGameScenesBackStepIsTheRegisteredOne) {
    StartOnlineAndDismissAppOpen();
    int quits = 0;
    // The handler just counts, which is why the active scene is still 3 at the end: it runs in
    // place of a scene change.
    AdManager::SetBackStepHandler(AdManager::GameScene, [&] { ++quits; });
    GoTo(3);
    Seconds(1);
    GlobalVariables::isBackButtonClicked = true;
    Ads().ShowInterstitial();
    Seconds(1);
    EXPECT_EQ(quits, 0) << "not while the interstitial is on screen";
    ads.CloseFullScreen();
    Seconds(0.2);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(Scenes::ActiveIndex(), 3);
}

TEST_F(AdManagerTest, AStepTheScreensSetInTheShellRunsOnlyOnTheMapAndInTheGame) {
    StartOnlineAndDismissAppOpen();
    std::vector<int> ran;
    for (int scene : {1, 2, 3}) {
        // The scene is captured by value because the step runs after this loop variable is gone;
        // ran is shared by reference to collect the order.
        BackSteps::Set(scene, [&ran, scene] { ran.push_back(scene); });
    }
    for (int scene : {1, 2, 3}) {
        // The session already stands in scene 1, so the first round needs no scene change.
        if (Scenes::ActiveIndex() != scene) {
            GoTo(scene);
        }
        Seconds(2.5);  // past ad_time and the pause after the last attempt
        GlobalVariables::isBackButtonClicked = true;
        Ads().ShowInterstitial();
        Frames(1);
        ads.CloseFullScreen();
        Seconds(0.2);
    }
    EXPECT_EQ(ran, (std::vector<int>{2, 3})) << "the menu has no back step after an ad";
    EXPECT_EQ(Scenes::ActiveIndex(), 3) << "the shell's step replaces the built-in one";
    // The steps hold a reference to the local ran and are kept outside the test, so they must be
    // dropped before it ends.
    BackSteps::Reset();
}

TEST_F(AdManagerTest, TheShellsScreensReachTheManagerThroughTheirHooks) {
    StartOnlineAndDismissAppOpen();
    // Hidden first, so a shown banner below can only come from the hook.
    Ads().HideBanner();
    AdRequests::ShowBanner();  // the game screen after its start delay
    Seconds(0.6);
    EXPECT_EQ(ads.BannerState(), "shown");
    GoTo(2);
    Seconds(2.5);
    const TransitionServices& back = TransitionServices::Installed();
    // Stops the test here instead of calling an empty hook.
    ASSERT_TRUE(back.markBackButtonClicked && back.showInterstitial);
    back.markBackButtonClicked();  // the map's back button
    back.showInterstitial();
    Frames(1);
    EXPECT_EQ(ads.FullScreenOnScreen(), AdFormat::Interstitial);
    ads.CloseFullScreen();
    Seconds(0.2);
    EXPECT_EQ(Scenes::ActiveIndex(), 1) << "the back step after the ad";

    // The hooks lead into the manager, so they have to go with it; a hook left behind would call
    // into a destroyed object. The frame after this lets the destruction take effect.
    GameObject::Destroy(Ads().gameObject());
    Frames(1);
    EXPECT_FALSE(TransitionServices::Installed().showInterstitial);
    AdRequests::ShowInterstitial();  // nothing answers, nothing breaks
}

TEST_F(AdManagerTest, AnInterstitialNotReadyIsReloadedAndCountsAsAnAttempt) {
    // With no fill the app-open ad does not show either, so the opening passes without an ad to
    // close.
    ads.SetFill(false);
    StartOnlineAndDismissAppOpen();
    const int loads = Loads(AdFormat::Interstitial);
    Ads().ShowInterstitial();
    EXPECT_EQ(log.Count(LogLevel::Error, {"Interstitial ad is not ready yet."}), 1);
    EXPECT_EQ(Loads(AdFormat::Interstitial), loads + 1);
    // Unlike a request within the ad time, one that finds no ad ready does move the counter.
    EXPECT_EQ(Api().adsFrequencyCountInter, 1);
    // While this flag is set, a return to the foreground shows no app-open ad. It is set by the
    // attempt itself, even though no ad appeared.
    EXPECT_TRUE(Ads().isAppPauseByAdOrEvent);
    Seconds(2.1);
    EXPECT_FALSE(Ads().isAppPauseByAdOrEvent) << "SetDelay clears it 2 s after the attempt";
}

TEST_F(AdManagerTest, ARewardedAdGrantsOnceAndIsReplaced) {
    StartOnlineAndDismissAppOpen();
    Seconds(1);
    int rewards = 0;
    Ads().ShowRewarded([&] { ++rewards; }, nullptr);
    Frames(1);
    ASSERT_EQ(ads.FullScreenOnScreen(), AdFormat::Rewarded);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Showing rewarded ad."}), 1);
    // Grants the reward and also ends the ad: the closed message, the reload and the free screen
    // below come without a call to CloseFullScreen.
    ASSERT_TRUE(ads.GrantReward());
    Frames(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Rewarded ad granted a reward: 1 reward"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Rewarded ad full screen content closed."}), 1);
    // The load at the first menu and the replacement after the close.
    EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
    EXPECT_FALSE(ads.FullScreenOnScreen());
}

// A second request while an ad is on screen, and a load finishing meanwhile,
// leave the ad the player watches alone: it grants its own reward once.
TEST_F(AdManagerTest, TheRewardedAdOnScreenKeepsItsRewardWhateverIsAskedMeanwhile) {
    StartOnlineAndDismissAppOpen();
    Seconds(1);
    int first = 0, second = 0;
    Ads().ShowRewarded([&] { ++first; }, nullptr);
    Frames(1);
    ASSERT_EQ(ads.FullScreenOnScreen(), AdFormat::Rewarded);
    // Both callbacks of the refused request count into second, so neither its reward nor its other
    // callback may run, now or when the first ad pays out.
    Ads().ShowRewarded([&] { ++second; }, [&] { ++second; });
    EXPECT_EQ(log.Count(LogLevel::Warning, {"rewarded ad is already on screen"}), 1) << log.Dump();
    Ads().RewardedAdsLoadAd();  // overlapping loads
    Ads().RewardedAdsLoadAd();
    // Long enough for both overlapping loads to finish while the first ad is still being watched.
    Seconds(SimulatedAds::LoadDelay + 0.2);
    ASSERT_EQ(ads.FullScreenOnScreen(), AdFormat::Rewarded) << "still on screen";
    ASSERT_TRUE(ads.GrantReward());
    Frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(ads.FullScreenOnScreen());
    Seconds(SimulatedAds::LoadDelay + 0.1);
    EXPECT_TRUE(Ads().HasRewardedAd()) << "the next one is ready";
}

// Every full-screen format: loads started while its ad is on screen (the
// app coming back, a not-ready show elsewhere) neither pull that ad from under
// the player nor leave an earlier load's ad in place of the latest one.
struct OnScreenCase {
    const char* name;
    AdFormat format;
    // Load and show are member pointers without arguments, so one test body serves the three
    // formats. The rewarded row therefore uses RewardedAdsShowAd, not ShowRewarded with its
    // callbacks.
    void (AdManager::*load)();
    void (AdManager::*show)();
};

void PrintTo(const OnScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class AdOnScreenTest : public AdManagerTest, public ::testing::WithParamInterface<OnScreenCase> {};

TEST_P(AdOnScreenTest, StaysUpWhileLoadsOverlapAndTheNextOneShowsAfterItCloses) {
    const OnScreenCase& c = GetParam();
    StartOnlineAndDismissAppOpen();
    Seconds(1);
    (Ads().*c.show)();
    Frames(1);
    ASSERT_EQ(ads.FullScreenOnScreen(), c.format);
    (Ads().*c.load)();
    (Ads().*c.load)();
    Seconds(SimulatedAds::LoadDelay + 0.2);
    ASSERT_EQ(ads.FullScreenOnScreen(), c.format) << "still on screen";
    // Taken after the two overlapping loads, so the one extra load below is due to the close.
    const int loads = Loads(c.format);
    ASSERT_TRUE(ads.CloseFullScreen());
    Frames(2);
    EXPECT_EQ(Loads(c.format), loads + 1) << "closing loads the next one";
    // Covers the load of the next ad and also outlasts the 2 s pause that follows an ad attempt.
    Seconds(SimulatedAds::LoadDelay + 2.1);
    const int shows = Shows(c.format);
    (Ads().*c.show)();
    Frames(1);
    EXPECT_EQ(Shows(c.format), shows + 1);
    EXPECT_EQ(ads.FullScreenOnScreen(), c.format);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AdOnScreenTest,
    ::testing::Values(OnScreenCase{"AppOpen", AdFormat::AppOpen, &AdManager::AppOpenLoadAd,
                                   &AdManager::AppOpenShowAd},
                      OnScreenCase{"Interstitial", AdFormat::Interstitial,
                                   &AdManager::InterstitialAdsLoadAd,
                                   &AdManager::InterstitialAdsShowAd},
                      OnScreenCase{"Rewarded", AdFormat::Rewarded, &AdManager::RewardedAdsLoadAd,
                                   &AdManager::RewardedAdsShowAd}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ARewardedAdWatchedToTheEndOfItsCountdownGrants) {
    StartOnlineAndDismissAppOpen();
    Seconds(1);
    int rewards = 0;
    Ads().ShowRewarded([&] { ++rewards; }, nullptr);
    // Running out the countdown pays the reward but leaves the ad up, unlike GrantReward, which
    // also ends it.
    Seconds(SimulatedAds::CountdownSeconds(AdFormat::Rewarded) + 0.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ads.FullScreenOnScreen(), AdFormat::Rewarded) << "until the player closes it";
}

TEST_F(AdManagerTest, ARewardedRequestWithNoAdReadyReloadsAndRunsNoCallback) {
    ads.SetFill(false);
    StartOnlineAndDismissAppOpen();
    // The loads so far have failed. Fill is back before the request, so the reload it starts
    // succeeds.
    ads.SetFill(true);
    int calls = 0;
    Ads().ShowRewarded([&] { ++calls; }, [&] { ++calls; });
    EXPECT_EQ(log.Count(LogLevel::Error, {"Rewarded ad is not ready yet."}), 1);
    Seconds(0.6);
    EXPECT_TRUE(Ads().HasRewardedAd()) << "the retry has loaded one";
    Ads().ShowRewarded([&] { ++calls; }, nullptr);
    Frames(1);
    EXPECT_EQ(ads.FullScreenOnScreen(), AdFormat::Rewarded);
    // The callbacks of the failed request are not kept for the ad loaded later, and the second ad
    // is on screen but has not granted yet, so the count is still 0.
    EXPECT_EQ(calls, 0);
}

TEST_F(AdManagerTest, ARewardedAdThatFailsToOpenIsReloaded) {
    StartOnlineAndDismissAppOpen();
    Seconds(1);
    Ads().ShowInterstitial();  // takes the screen
    Frames(1);
    // Counted just before the request, so the extra load below comes from the failed opening.
    const int loads = Loads(AdFormat::Rewarded);
    Ads().ShowRewarded([] {}, nullptr);
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        {"Rewarded ad failed to open full screen content with error : "}),
              1);
    EXPECT_EQ(Loads(AdFormat::Rewarded), loads + 1);
}

TEST_F(AdManagerTest, TheBannerIsShownHiddenAndRecreatedOnceAfterAFailedLoad) {
    StartOnlineAndDismissAppOpen();
    Seconds(1);
    EXPECT_EQ(ads.BannerState(), "shown");
    EXPECT_FLOAT_EQ(ads.BannerHeight(), SimulatedAds::StripHeight);
    EXPECT_FLOAT_EQ(ScreenInsets::Bottom(), SimulatedAds::StripHeight) << "the layout leaves room";
    Ads().HideBanner();
    EXPECT_EQ(ads.BannerState(), "hidden");
    // A hidden banner reports no height and gives its room at the bottom back to the layout.
    EXPECT_FLOAT_EQ(ads.BannerHeight(), 0);
    EXPECT_FLOAT_EQ(ScreenInsets::Bottom(), 0);
    Ads().ShowBanner();
    Seconds(0.6);
    EXPECT_EQ(ads.BannerState(), "shown");
    // From here banner loads fail. The first failure recreates the view once and raises the load
    // count to 1.
    ads.SetFill(false);
    const int created = log.Count(LogLevel::Info, {"Banner view created."});
    Ads().ShowBanner();
    Seconds(0.6);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Banner view created."}), created + 1);
    EXPECT_EQ(Ads()._amBannerLoadCount, 1);
    // With the count already at 1 this failure stops there. Without that limit, a time without
    // fill would create views over and over.
    Ads().ShowBanner();
    Seconds(0.6);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Banner view created."}), created + 1)
        << "a second failure in a row recreates nothing";
    ads.SetFill(true);
    Ads().ShowBanner();
    Seconds(0.6);
    // A successful load sets the count back to 0, so a later failure may again recreate the view
    // once.
    EXPECT_EQ(Ads()._amBannerLoadCount, 0);
    EXPECT_EQ(ads.BannerState(), "shown");
    EXPECT_FLOAT_EQ(ScreenInsets::Bottom(), SimulatedAds::StripHeight);
    // A scene change keeps the strip (it persists), and so its room.
    GoTo(2);
    EXPECT_FLOAT_EQ(ScreenInsets::Bottom(), SimulatedAds::StripHeight);
}

// What the screens ask of the banner, scene by scene, and what is on screen.
struct BannerStep {
    int scene;
    const char* call;  // "show", "hide", "interstitial" or "" (only the scene change)
    const char* online;
    const char* offline;
};

TEST_F(AdManagerTest, TheBannerFollowsTheScreensScenesByScene) {
    // The rows run in order and build on one another: the empty calls check that the state of the
    // row before survives the scene change. Offline, each row expects no banner, whatever the
    // screen asks for.
    const BannerStep steps[] = {
        {1, "", "shown", "none"},      // the app-open ad has closed
        {2, "", "shown", "none"},      // the strip persists across scenes
        {2, "show", "shown", "none"},  // the level map's start
        {3, "", "shown", "none"},
        {3, "interstitial", "hidden", "none"},  // each interstitial request hides it
        {3, "show", "shown", "none"},           // the game screen after its start delay
        {2, "hide", "hidden", "none"},          // a popup that wants the whole screen
        {1, "show", "shown", "none"},           // the menu's start
    };
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        if (online) {
            StartOnlineAndDismissAppOpen();
        } else {
            // GoogleTest sets the fixture up once per test, so the offline half restarts it by
            // hand; otherwise the online configuration and its banner would carry over.
            TearDown();
            SetUp();
            FailFetch();
            Seconds(3);
        }
        Seconds(0.6);
        for (const BannerStep& step : steps) {
            SCOPED_TRACE(testing::Message() << "scene " << step.scene << " " << step.call);
            if (Scenes::ActiveIndex() != step.scene) {
                GoTo(step.scene);
            }
            // Held as a string so the comparisons below look at the text and not at pointers.
            const std::string call = step.call;
            if (call == "show") {
                Ads().ShowBanner();
            } else if (call == "hide") {
                Ads().HideBanner();
            } else if (call == "interstitial") {
                Ads().ShowInterstitial();
                Frames(1);
                ads.CloseFullScreen();
            }
            Seconds(0.6);
            const std::string expected = online ? step.online : step.offline;
            EXPECT_EQ(ads.BannerState(), expected);
            // The room kept free must match the strip in each state: too little would cover the
            // layout, and room without a banner would leave a gap.
            EXPECT_FLOAT_EQ(ScreenInsets::Bottom(),
                            expected == "shown" ? SimulatedAds::StripHeight : 0);
        }
    }
}

TEST_F(AdManagerTest, ComingBackToTheForegroundShowsAnAppOpenAdUnlessAnAdPausedTheApp) {
    StartOnlineAndDismissAppOpen();
    Seconds(1);
    // A pause and return with no ad involved, which is the case that should show the app-open ad.
    Ads().OnApplicationPause(true);
    Ads().OnApplicationPause(false);
    Frames(1);
    EXPECT_EQ(ads.FullScreenOnScreen(), AdFormat::AppOpen);
    ads.CloseFullScreen();
    Seconds(1);
    Ads().ShowInterstitial();
    Frames(1);
    ads.CloseFullScreen();
    // One second after the close is still within the 2 s in which the app counts as paused by an
    // ad. A return then must not put a second full-screen ad straight after the first.
    Seconds(1);
    const int shows = Shows(AdFormat::AppOpen);
    Ads().OnApplicationPause(false);
    Frames(1);
    EXPECT_EQ(Shows(AdFormat::AppOpen), shows) << "within 2 s after an interstitial";
}

struct UpdateCase {
    const char* name;
    const char* latest;
    const char* forced;
    std::vector<PopUpType> opened;
    // Reward checks expected at once: 1 when no popup opens, 0 when one does, because the popup
    // takes the place of the reward.
    int dailyChecks;
};

void PrintTo(const UpdateCase& c, std::ostream* out) {
    *out << c.name;
}

class UpdateHandOffTest : public AdManagerTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateHandOffTest, OpensTheRightPopupOrTheDailyReward) {
    const UpdateCase& c = GetParam();
    nlohmann::json android = Android();
    android["latest_app_version"] = c.latest;
    android["force_update"] = c.forced;
    AnswerFetch(android);
    // Raises the close event directly, which runs the hand-off without waiting for the app-open
    // ad.
    Ads().AppOpenAdCloseEvent();
    EXPECT_EQ(openedPopUps, c.opened);
    EXPECT_EQ(dailyRewardChecks, c.dailyChecks);
}

// The running version counts as 1.0.0 here. The forced setting matters for a newer version alone:
// 0.9.9 with "on" opens nothing, while 1.1.0 with "on" opens the forced popup. "1.0.7b" does not
// read as a version and is treated as no update.
INSTANTIATE_TEST_SUITE_P(
    Versions, UpdateHandOffTest,
    ::testing::Values(UpdateCase{"SameVersion", "1.0.0", "off", {}, 1},
                      UpdateCase{"OlderVersion", "0.9.9", "on", {}, 1},
                      UpdateCase{"NewerOptional", "1.0.1", "off", {PopUpType::UpdatePopUp}, 0},
                      UpdateCase{"NewerForced", "1.1.0", "on", {PopUpType::ForceUpdatePopUp}, 0},
                      UpdateCase{"NotAVersion", "1.0.7b", "on", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, AnOptionalUpdateWithoutItsPopupStillStartsTheDailyReward) {
    // Makes the popup fail to open. The hand-off then has to go on to the daily reward, or the
    // player would get neither.
    popUpsOpen = false;
    nlohmann::json android = Android();
    android["latest_app_version"] = "2.0.0";
    AnswerFetch(android);
    Ads().AppOpenAdCloseEvent();
    EXPECT_EQ(dailyRewardChecks, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"UpdatePopUp could not be opened"}), 1);
}

TEST_F(AdManagerTest, AdUnitIdsAreNeverLogged) {
    nlohmann::json android = Android();
    for (const char* key : {"am_banner", "am_app_open", "am_interstitial", "am_reward_video"}) {
        // The ids share one marker text, so a single search finds whichever of them reaches the
        // log.
        android[key] = std::string("secret-unit-") + key;
    }
    StartOnlineAndDismissAppOpen(android);
    // Together with the opening this takes the session through loading, showing and closing ads,
    // the steps that write to the log.
    Ads().ShowInterstitial();
    Frames(2);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.Text.find("secret-unit"), std::string::npos) << line.Text;
    }
}

}  // namespace
}  // namespace tb::AdPackage
