/*
 * Loads and shows the app-open, banner, interstitial and rewarded ads, and runs the follow-up
 * step, such as a pending back step, when an app-open or interstitial ad ends or isn't ready.
 * Arriving in the menu scene starts the loads; after that the shell's hooks, the return to the
 * foreground and calls to the Show methods ask for ads. A full-screen ad gets its handlers through
 * its slot's Load. Ad callbacks that use the manager check alive_ first, and isAppPauseByAdOrEvent
 * holds the app-open ad back around the other full-screen ads.
 */
#include "services/AdManager.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/APIManager.h"
#include "services/AppAdData.h"
#include "services/FullScreenAdSlot.h"
#include "services/GlobalVariables.h"
#include "services/LoadingPopUp.h"
#include "services/RemoteConfiguration.h"
#include "shell/AdRequests.h"
#include "shell/BackSteps.h"
#include "shell/TransitionServices.h"

namespace tb::AdPackage {
namespace {

// What the rest of the game has plugged in: the back step per scene index, the daily-reward check
// and the popup opener. An empty function counts as not installed, which the callers test before
// running it.
struct Hooks {
    std::map<int, std::function<void()>> backSteps;
    std::function<void()> dailyRewardCheck;
    std::function<bool(PopUpType)> popUpOpener;
};

// The hooks live in a function-local static, so they can be set before a manager exists and stay
// when one is destroyed; ClearHooks empties them.
Hooks& Registered() {
    static Hooks hooks;
    return hooks;
}

// Below the ads provider's own overlay, above every screen.
constexpr int kBackdropOrder = 9990;

}  // namespace

void AdManager::SetBackStepHandler(int sceneIndex, std::function<void()> handler) {
    Registered().backSteps[sceneIndex] = std::move(handler);
}

void AdManager::SetDailyRewardCheck(std::function<void()> check) {
    Registered().dailyRewardCheck = std::move(check);
}

void AdManager::SetPopUpOpener(std::function<bool(PopUpType)> opener) {
    Registered().popUpOpener = std::move(opener);
}

void AdManager::StartDailyRewardCheck() {
    if (Registered().dailyRewardCheck) {
        Registered().dailyRewardCheck();
    }
}

bool AdManager::HasPopUpOpener() {
    return static_cast<bool>(Registered().popUpOpener);
}

bool AdManager::OpenPopUp(PopUpType type) {
    if (Registered().popUpOpener) {
        return Registered().popUpOpener(type);
    }
    Log::Error(fmt::format("No popup opener is installed; the {} was not opened",
                           PopUpTypeName(type).value_or("popup")));
    return false;
}

void AdManager::ClearHooks() {
    Registered() = Hooks{};
}

// Wraps fn so that it does nothing once alive_ has expired. The wrapper holds a weak pointer,
// because a shared one would keep the flag alive and defeat the check. It fits callbacks without
// arguments; the failure handlers, which take an error text, make the same check themselves.
std::function<void()> AdManager::Guard(std::function<void()> fn) const {
    std::weak_ptr<bool> alive = alive_;
    return [alive, fn = std::move(fn)] {
        if (!alive.expired()) {
            fn();
        }
    };
}

void AdManager::Awake() {
    if (Instance && Instance != this) {
        duplicate_ = true;
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    InstallShellRequests(true);
}

// The shell's screens ask for ads and back steps through hooks of their own
// (they cannot see this folder): the live manager answers them.
void AdManager::InstallShellRequests(bool install) {
    TransitionServices services = TransitionServices::Installed();
    if (!install) {
        AdRequests::Reset();
        services.markBackButtonClicked = nullptr;
        services.showInterstitial = nullptr;
        TransitionServices::Install(std::move(services));
        return;
    }
    // The hooks look Instance up when they are called instead of capturing this, so they don't
    // depend on one manager's lifetime.
    AdRequests::Install({.showBanner =
                             [] {
                                 if (Instance) {
                                     Instance->ShowBanner();
                                 }
                             },
                         .showInterstitial =
                             [] {
                                 if (Instance) {
                                     Instance->ShowInterstitial();
                                 }
                             }});
    // Has to be set before the interstitial is asked for: OnInterstitialClose reads the flag, and
    // it may run within that very request when no ad is shown.
    services.markBackButtonClicked = [] { GlobalVariables::isBackButtonClicked = true; };
    services.showInterstitial = [] {
        if (Instance) {
            Instance->ShowInterstitial();
        } else {
            BackSteps::Run(Scenes::ActiveIndex());  // no manager to run it after an ad
        }
    };
    TransitionServices::Install(std::move(services));
}

void AdManager::OnEnable() {
    if (duplicate_ || sceneListener_ != 0) {
        return;
    }
    sceneListener_ = Scenes::AddActiveSceneChangedListener(
        [this](int previous, int current) { OnActiveSceneChanged(previous, current); });
}

void AdManager::OnDisable() {
    if (sceneListener_ != 0) {
        Scenes::RemoveActiveSceneChangedListener(sceneListener_);
        sceneListener_ = 0;
    }
}

void AdManager::Start() {
    if (duplicate_) {
        return;
    }
    // May be null when no APIManager is alive at this point; the ad paths test it before use and
    // then treat the configuration as not fetched.
    apiManager = APIManager::Instance;
    // The listener captures this without a check of alive_, so OnDestroy has to remove it.
    lifecycleListener_ =
        AppLifecycle::AddListener([this](bool inBackground) { OnApplicationPause(inBackground); });
    if (!backgroundCanvas) {
        GameObject& backdrop = GameObject::Create("AdsBackgroundCanvas");
        backdrop.SetPersistent(true);
        backdrop.SetTag(std::string(*PopUpTypeName(PopUpType::InterstitialAdPopUp)));
        backdrop.AddComponent<Canvas>(kBackdropOrder).keepsClearOfBottomInset = false;
        backdrop.AddComponent<RectTransform>(RectTransform::Stretch());
        backdrop.AddComponent<Image>(Image::Plain({0.16f, 0.08f, 0.27f, 1}));
        backdrop.SetActive(false);
        backgroundCanvas = &backdrop;
    }
}

void AdManager::OnDestroy() {
    // Comes first, so that a guarded ad or banner callback fired by the teardown below finds
    // alive_ expired and leaves the manager alone.
    alive_.reset();
    if (lifecycleListener_ != 0) {
        AppLifecycle::RemoveListener(lifecycleListener_);
        lifecycleListener_ = 0;
    }
    // A duplicate isn't Instance, so its end leaves the live manager's hooks installed.
    if (Instance == this) {
        Instance = nullptr;
        InstallShellRequests(false);
    }
    if (backgroundCanvas && !duplicate_) {
        if (!backgroundCanvas->IsDestroyed()) {
            GameObject::Destroy(*backgroundCanvas);
        }
        backgroundCanvas = nullptr;
    }
    for (FullScreenAdSlot* slot : {&appOpen_, &interstitial_, &rewarded_}) {
        slot->DestroyAll();
    }
    if (_bannerView) {
        _bannerView->Destroy();
        _bannerView.reset();
    }
}

void AdManager::OnActiveSceneChanged(int, int current) {
    if (current != MenuScene) {
        return;
    }
    Scenes::RemoveActiveSceneChangedListener(sceneListener_);
    sceneListener_ = -1;  // once per run; never subscribed again
    RequestAds();
}

void AdManager::SetBackgroundCanvas(bool on) {
    if (backgroundCanvas && !backgroundCanvas->IsDestroyed()) {
        backgroundCanvas->SetActive(on);
    }
}

// --- start-up --------------------------------------------------------------

void AdManager::RequestAds() {
    AppOpenLoadAd();
    InterstitialAdsLoadAd();
    RewardedAdsLoadAd();
    // The overlay goes as soon as nothing is left to wait for, and 5 s after
    // the menu at the latest: with ads off no app-open ad is due, so at once.
    Invoke("DestroyLoader", 5.0f, [this] { DestroyLoader(); });
    // The app-open ad gets 2.5 s to load before it is tried. AppOpenDelay then removes the overlay
    // itself, which leaves the 5 s call as a backstop.
    Invoke("AppOpenDelay", 2.5f, [this] { AppOpenDelay(); });
    if (!AppAdData::ads_show_flag) {
        DestroyLoader();
    }
}

void AdManager::DestroyLoader() {
    DestroyLoadingOverlays();
}

void AdManager::AppOpenDelay() {
    AppOpenShowAd();
    // The app-open ad is on screen now, or will not be: nothing is loading for the player.
    DestroyLoader();
}

void AdManager::AppOpenAdCloseEvent() {
    // Reached when the app-open ad closes, fails or isn't ready. The flag lets the first of these
    // through and is set before the choices below, so even an early return uses it up.
    if (isAppOpenAddCloseEventShown) {
        return;
    }
    isAppOpenAddCloseEventShown = true;
    if (!apiManager || !apiManager->isAdApiDataFetched) {
        return;  // the menu has started the daily-reward check itself
    }
    // An update comes first, then the new-app popup, then the daily reward. When an optional
    // update popup can't open, the daily-reward check is started in its place; a forced update
    // that can't open leaves a warning and starts nothing.
    if (IsUpdateDue(GlobalVariables::appVersion())) {
        const PopUpType popup =
            AppAdData::force_update ? PopUpType::ForceUpdatePopUp : PopUpType::UpdatePopUp;
        if (!OpenPopUp(popup)) {
            Log::Warning(fmt::format("An update is due but the {} could not be opened",
                                     *PopUpTypeName(popup)));
            if (!AppAdData::force_update) {
                StartDailyRewardCheck();  // the optional popup would have started it
            }
        }
        return;
    }
    if (AppAdData::show_new_app_popup) {
        return;
    }
    StartDailyRewardCheck();
}

void AdManager::OnApplicationPause(bool paused) {
    // Acts on the way back to the foreground. isAppPauseByAdOrEvent is set around interstitial and
    // rewarded ads, so returning from one of those doesn't bring up an app-open ad as well.
    if (!paused && !isAppPauseByAdOrEvent && Scenes::ActiveIndex() != StartScene) {
        AppOpenShowAd();
    }
}

// --- app-open ----------------------------------------------------------------

void AdManager::AppOpenLoadAd() {
    SetBackgroundCanvas(false);
    // Without an applied configuration this asks for a fetch and returns without loading; the load
    // is left to a later call.
    if (!apiManager || !apiManager->isAdApiDataFetched) {
        if (apiManager) {
            apiManager->FetchConfiguration();
        }
        return;
    }
    isAppOpenToShow = true;
    if (!AppAdData::ads_show_flag) {
        return;
    }
    appOpen_.Load(AppAdData::am_app_open, alive_,
                  [this](FullScreenAd& ad) { AppOpenRegisterEventHandlers(ad); });
}

void AdManager::AppOpenShowAd() {
    if (!AppAdData::ads_show_flag) {
        return;
    }
    // The backdrop goes on before the ad is shown. When there is no ad, AppOpenLoadAd turns it off
    // again as its first step, so that call is needed for more than the loading.
    SetBackgroundCanvas(true);
    if (appOpen_.CanShow()) {
        appOpen_.Show();
        return;
    }
    Log::Error("App open ad is not ready yet.");
    AppOpenLoadAd();
    // No ad to wait for: the hand-off after start-up runs now (once per run).
    AppOpenAdCloseEvent();
}

void AdManager::AppOpenRegisterEventHandlers(FullScreenAd& ad) {
    FullScreenAdSlot::LogCommonEvents(ad, appOpen_.Name());
    ad.OnAdFullScreenContentClosed = Guard([this] {
        Log::Info("App open ad full screen content closed.");
        appOpen_.Closed();
        AppOpenLoadAd();
        SetBackgroundCanvas(false);
        ShowBanner();
        AppOpenAdCloseEvent();
    });
    std::weak_ptr<bool> alive = alive_;
    ad.OnAdFullScreenContentFailed = [this, alive](const std::string& error) {
        if (alive.expired()) {
            return;
        }
        appOpen_.Closed();
        SetBackgroundCanvas(false);
        Log::Error("App open ad failed to open full screen content with error : " + error);
        AppOpenAdCloseEvent();
    };
}

// --- banner ------------------------------------------------------------------

void AdManager::CreateBannerView() {
    if (_bannerView) {
        BannerAdsDestroyAd();
    }
    _bannerView = Ads::Current().CreateBanner(AppAdData::am_banner);
    BannerAdsListenToAdEvents(*_bannerView);
    Log::Info("Banner view created.");
}

void AdManager::ShowBanner() {
    if (!AppAdData::ads_show_flag) {
        return;
    }
    if (!_bannerView) {
        CreateBannerView();
    }
    Log::Info("Loading banner ad.");
    _bannerView->LoadAd();
    _bannerView->Show();
}

void AdManager::HideBanner() {
    if (_bannerView) {
        Log::Info("Hiding banner view.");
        _bannerView->Hide();
    }
}

void AdManager::BannerAdsListenToAdEvents(BannerView& view) {
    view.OnBannerAdLoaded = Guard([this] { _amBannerLoadCount = 0; });
    std::weak_ptr<bool> alive = alive_;
    view.OnBannerAdLoadFailed = [this, alive](const std::string&) {
        if (alive.expired()) {
            return;
        }
        // One replacement per run of failures: a failure at count 0 makes a new view and leaves
        // the count at 1, the next does nothing, and a successful load sets it back to 0. The new
        // view is asked to load at the next ShowBanner.
        if (_amBannerLoadCount <= 0) {
            CreateBannerView();
            ++_amBannerLoadCount;
        }
    };
    FullScreenAdSlot::LogCommonEvents(view, "Banner view");
    view.OnAdFullScreenContentClosed = [] { Log::Info("Banner view full screen content closed."); };
}

void AdManager::BannerAdsDestroyAd() {
    Log::Info("Destroying banner view.");
    if (_bannerView) {
        _bannerView->Destroy();
        _bannerView.reset();
    }
}

// --- interstitial ------------------------------------------------------------

void AdManager::InterstitialAdsLoadAd() {
    interstitial_.Load(AppAdData::am_interstitial, alive_,
                       [this](FullScreenAd& ad) { InterstitialAdsRegisterEventHandlers(ad); });
}

// Whichever way the request is turned down, OnInterstitialClose is called, because a back press
// may be waiting for it. The cool-down is tested first, so a request within it neither hides the
// banner nor counts towards the frequency.
void AdManager::ShowInterstitial() {
    if (!isInterAdAbleToShow) {
        OnInterstitialClose();
        return;
    }
    HideBanner();
    if (!apiManager || !apiManager->isAdApiDataFetched) {
        OnInterstitialClose();
        if (apiManager) {
            apiManager->FetchConfiguration();
        }
        return;
    }
    int& counter = apiManager->adsFrequencyCountInter;
    const int frequency = AppAdData::ads_frequency_count;
    Log::Info(fmt::format("{}   {}", counter, frequency));
    // With a frequency of 3 the counter 0 passes and InterstitialAdsShowAd sets it to 1; the next
    // two requests find 1 and 2 and are held back, and the one that finds 3 passes. A frequency of
    // 0 would divide by zero, so the counter stands in for the remainder: 0 passes, another value
    // is held back.
    const int remainder = frequency == 0 ? counter : counter % frequency;
    if (remainder != 0) {
        ++counter;
        OnInterstitialClose();
        return;
    }
    if (!AppAdData::ads_show_flag) {
        OnInterstitialClose();
        return;
    }
    // The cool-down of ad_time seconds starts at the attempt, not at the ad's end, and also when
    // no ad turns out to be ready.
    SkipInterstitialForTime();
    isAppPauseByAdOrEvent = true;
    InterstitialAdsShowAd();
}

void AdManager::SkipInterstitialForTime() {
    isInterAdAbleToShow = false;
    Invoke("SkipInterstitialForTime", static_cast<float>(AppAdData::ad_time),
           [this] { isInterAdAbleToShow = true; });
}

void AdManager::InterstitialAdsShowAd() {
    if (!AppAdData::ads_show_flag) {
        return;
    }
    if (apiManager) {
        // Set to 1, not 0: at 0 the very next request would pass the frequency test again.
        apiManager->adsFrequencyCountInter = 1;
    }
    if (interstitial_.CanShow()) {
        isAppPauseByAdOrEvent = true;
        // Reset before Show, so that a failure of this ad finds 0 and may start one reload.
        _amInterstitialLoadCount = 0;
        interstitial_.Show();
        return;
    }
    InterstitialAdsLoadAd();
    Log::Error("Interstitial ad is not ready yet.");
    OnInterstitialClose();
}

void AdManager::InterstitialAdsRegisterEventHandlers(FullScreenAd& ad) {
    FullScreenAdSlot::LogCommonEvents(ad, interstitial_.Name());
    ad.OnAdFullScreenContentClosed = Guard([this] {
        Log::Info("Interstitial ad full screen content closed.");
        interstitial_.Closed();
        OnInterstitialClose();
        InterstitialAdsLoadAd();
    });
    std::weak_ptr<bool> alive = alive_;
    ad.OnAdFullScreenContentFailed = [this, alive](const std::string& error) {
        if (alive.expired()) {
            return;
        }
        interstitial_.Closed();
        OnInterstitialClose();
        Log::Error("Interstitial ad failed to open full screen content with error : " + error);
        if (_amInterstitialLoadCount <= 0) {
            InterstitialAdsLoadAd();
            ++_amInterstitialLoadCount;
        }
    };
}

void AdManager::OnInterstitialClose() {
    if (GlobalVariables::isBackButtonClicked) {
        DelayBack();
        GlobalVariables::isBackButtonClicked = false;
    }
    // isAppPauseByAdOrEvent stays on for 2 s more, so that a return to the foreground reported
    // shortly after the ad's end is still put down to the ad.
    Invoke("SetDelay", 2.0f, [this] { SetDelay(); });
}

void AdManager::SetDelay() {
    isAppPauseByAdOrEvent = false;
}

void AdManager::DelayBack() {
    // The back step belongs to the scene that asked for it: when another has
    // come up meanwhile (a level started at once), it is dropped, never
    // taken in the new one.
    const int askedIn = Scenes::ActiveIndex();
    // Compared in place of the index, which would be the same again if the same scene had been
    // loaded anew.
    const std::uint64_t askedInLoad = Scenes::ActiveLoad();
    Invoke("DelayBack", 0.1f, [askedIn, askedInLoad] {
        const int scene = Scenes::ActiveIndex();
        if (Scenes::ActiveLoad() != askedInLoad) {
            Log::Info(
                fmt::format("The back step asked for in scene {} is dropped: that scene "
                            "has gone",
                            askedIn));
            return;
        }
        const auto& handlers = Registered().backSteps;
        // The registered handler comes first, then for the map and the game the step set in the
        // shell, then a default: the map goes to the menu, the game calls BackSteps::Run with no
        // step set. In other scenes without a handler nothing happens.
        if (const auto found = handlers.find(scene); found != handlers.end() && found->second) {
            found->second();
        } else if ((scene == MapScene || scene == GameScene) && BackSteps::Has(scene)) {
            BackSteps::Run(scene);  // the step the scene's screen set in the shell
        } else if (scene == MapScene) {
            TransitionServices::ChangeSceneTo(MenuScene);
        } else if (scene == GameScene) {
            BackSteps::Run(scene);  // no step of the game's own yet: back to the map
        }
    });
}

// --- rewarded ----------------------------------------------------------------

void AdManager::RewardedAdsLoadAd() {
    if (!AppAdData::ads_show_flag) {
        return;
    }
    rewarded_.Load(AppAdData::am_reward_video, alive_,
                   [this](FullScreenAd& ad) { RewardedAdsRegisterEventHandlers(ad); });
}

void AdManager::ShowRewarded(std::function<void()> OnSuccess, std::function<void()> OnFailure) {
    if (!AppAdData::ads_show_flag) {
        return;
    }
    if (rewarded_.IsOnScreen()) {
        // The ad on screen keeps its reward and its callbacks.
        Log::Warning("A rewarded ad is already on screen; the new request is not taken");
        return;
    }
    // Stored before the show, since the reward arrives through HandleUserEarnedReward, which runs
    // OnSuccessRewarded; the next accepted request replaces both.
    OnSuccessRewarded = std::move(OnSuccess);
    OnFailureRewarded = std::move(OnFailure);
    isAppPauseByAdOrEvent = true;
    RewardedAdsShowAd();
}

void AdManager::RewardedAdsShowAd() {
    if (!rewarded_.CanShow()) {
        Log::Error("Rewarded ad is not ready yet.");
        RewardedAdsLoadAd();
        return;
    }
    isAppPauseByAdOrEvent = true;
    std::weak_ptr<bool> alive = alive_;
    rewarded_.Show([this, alive](double amount, const std::string& type) {
        if (!alive.expired()) {
            HandleUserEarnedReward(amount, type);
        }
    });
    _amRewardedLoadCount = 0;
}

void AdManager::HandleUserEarnedReward(double amount, const std::string& type) {
    if (OnSuccessRewarded) {
        OnSuccessRewarded();
    }
    Log::Info(fmt::format("Rewarded ad granted a reward: {} {}", amount, type));
}

void AdManager::RewardedAdsRegisterEventHandlers(FullScreenAd& ad) {
    FullScreenAdSlot::LogCommonEvents(ad, rewarded_.Name());
    ad.OnAdFullScreenContentClosed = Guard([this] {
        Log::Info("Rewarded ad full screen content closed.");
        Invoke("SetDelay", 2.0f, [this] { SetDelay(); });
        rewarded_.Closed();
        RewardedAdsLoadAd();
    });
    std::weak_ptr<bool> alive = alive_;
    ad.OnAdFullScreenContentFailed = [this, alive](const std::string& error) {
        if (alive.expired()) {
            return;
        }
        Invoke("SetDelay", 2.0f, [this] { SetDelay(); });
        rewarded_.Closed();
        Log::Error("Rewarded ad failed to open full screen content with error : " + error);
        // Reloads at counts 0, 1 and 2 and not at 3; RewardedAdsShowAd sets the count back to 0
        // after a show.
        if (_amRewardedLoadCount <= 2) {
            RewardedAdsLoadAd();
            ++_amRewardedLoadCount;
        }
    };
}

}  // namespace tb::AdPackage
