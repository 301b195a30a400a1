#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"
#include "services/FullScreenAdSlot.h"
#include "services/PopUpType.h"

namespace tb::AdPackage {

class APIManager;

enum class CustomAdPosition : int32_t { Top = 0, Bottom = 1 };

// Runs the banner, interstitial, rewarded and app-open ads through the ads
// provider (platform/ads), as the remote configuration says: ads_show_flag
// switches every format, the ad unit ids come from am_*, the interstitial
// cadence from ads_frequency_count and ad_time. Screens only ask it to show
// or hide the banner, to show an interstitial if one is due, and to show a
// rewarded ad. It also runs the hand-off after start-up (update check, then
// the daily-reward check). Log lines keep their fixed texts; ad unit ids are
// never logged.
//
// The live manager also answers the shell's hooks (AdRequests: the banner
// and interstitials the screens ask for; ScreenTransition's back button:
// the flag and the interstitial before the back step).
//
// One live instance; its object persists. The first time the menu scene
// becomes active it loads the three full-screen formats, shows the app-open
// ad 2.5 s later and removes the loading overlays 5 s later.
//
// Hooks the screens above register (this folder cannot see them):
// - SetBackStepHandler(sceneIndex, fn): the back step that waits for an
//   interstitial attempt (DelayBack) in that scene: the level map loads the
//   menu (built in), the game starts the pause popup's delayed quit. Without
//   one, the step a screen set in the shell's BackSteps for the map or the
//   game runs; the other scenes have no back step here.
// - SetDailyRewardCheck(fn): starts the daily-reward check on the main
//   menu, when there is one; the hand-off and the update popups run it.
// - SetPopUpOpener(fn): the opener of this package's popups (OpenPopUp:
//   the update popups when an update is due, the rate-us popup when its
//   prompt is due, the back popup for the screens). The app services
//   object installs the one that opens them from their templates on the
//   scene's screen (PackagePopUpViews.h) unless one is installed already.
//   False when a popup could not open or no opener is installed.
class AdManager : public Behaviour {
  public:
    static inline AdManager* Instance = nullptr;

    // Scene build indices the manager acts on.
    static constexpr int StartScene = 0;
    static constexpr int MenuScene = 1;
    static constexpr int MapScene = 2;
    static constexpr int GameScene = 3;

    APIManager* apiManager = nullptr;
    GameObject* backgroundCanvas = nullptr;  // backdrop behind app-open ads
    bool isAppOpenToShow = false;
    bool isAppOpenAddCloseEventShown = false;
    bool isAppPauseByAdOrEvent = false;
    bool isInterAdAbleToShow = true;
    std::function<void()> OnSuccessRewarded;
    std::function<void()> OnFailureRewarded;
    int _amBannerLoadCount = 0;
    int _amInterstitialLoadCount = 0;
    int _amRewardedLoadCount = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Operations the screens call.
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowRewarded(std::function<void()> OnSuccess, std::function<void()> OnFailure);
    void AppOpenAdCloseEvent();
    // The app came back from the background (paused false) or went there.
    void OnApplicationPause(bool paused);

    // Steps, public for the screens and tests.
    void RequestAds();
    void AppOpenLoadAd();
    void AppOpenShowAd();
    void CreateBannerView();
    void InterstitialAdsLoadAd();
    void InterstitialAdsShowAd();
    void RewardedAdsLoadAd();
    void RewardedAdsShowAd();
    void OnInterstitialClose();
    void SetDelay();
    void AppOpenDelay();
    void DestroyLoader();

    // What is held (tests, the dump).
    bool HasRewardedAd() const { return rewarded_.HasAd(); }

    // Hooks (see the contract above). Each replaces the previous one.
    static void SetBackStepHandler(int sceneIndex, std::function<void()> handler);
    static void SetDailyRewardCheck(std::function<void()> check);
    static void SetPopUpOpener(std::function<bool(PopUpType)> opener);
    static bool HasPopUpOpener();
    // The registered daily-reward check, run when present.
    static void StartDailyRewardCheck();
    static bool OpenPopUp(PopUpType type);
    // Clears every hook (tests, a new engine).
    static void ClearHooks();

  private:
    void InstallShellRequests(bool install);
    void OnActiveSceneChanged(int previous, int current);
    void AppOpenRegisterEventHandlers(FullScreenAd& ad);
    void InterstitialAdsRegisterEventHandlers(FullScreenAd& ad);
    void RewardedAdsRegisterEventHandlers(FullScreenAd& ad);
    void BannerAdsListenToAdEvents(BannerView& view);
    void BannerAdsDestroyAd();
    void HandleUserEarnedReward(double amount, const std::string& type);
    void DelayBack();
    void SkipInterstitialForTime();
    void SetBackgroundCanvas(bool on);
    // Wraps a handler so that it does nothing once this manager is gone.
    std::function<void()> Guard(std::function<void()> fn) const;

    FullScreenAdSlot appOpen_{AdFormat::AppOpen, "App open ad",
                              "Unexpected error: App open ad load event fired with  null ad "
                              "and null error."};
    FullScreenAdSlot interstitial_{
        AdFormat::Interstitial, "Interstitial ad",
        "Unexpected error: Interstitial load event fired with null ad and null error."};
    FullScreenAdSlot rewarded_{
        AdFormat::Rewarded, "Rewarded ad",
        "Unexpected error: Rewarded load event fired with null ad and null error."};
    std::shared_ptr<BannerView> _bannerView;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int sceneListener_ = 0;
    bool duplicate_ = false;
    // The app lifecycle's listener: a return to the foreground runs OnApplicationPause.
    int lifecycleListener_ = 0;
    bool firstAppOpenShowDone_ = false;
};

}  // namespace tb::AdPackage
