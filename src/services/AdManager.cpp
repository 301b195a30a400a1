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
#include "services/GlobalVariables.h"
#include "services/LoadingPopUp.h"
#include "services/PackagePopUpViews.h"
#include "services/RemoteConfiguration.h"
#include "shell/AdRequests.h"
#include "shell/BackSteps.h"
#include "shell/ScreenTransition.h"

namespace tb::AdPackage {
namespace {

struct Hooks {
    std::map<int, std::function<void()>> backSteps;
    std::function<void()> dailyRewardCheck;
    std::function<bool(PopUpType)> popUpOpener;
};

Hooks& Registered() {
    static Hooks hooks;
    return hooks;
}

// Below the ads provider's own overlay, above every screen.
constexpr int kBackdropOrder = 9990;

void LogPaid(const char* what, int64_t amount, const std::string& currency) {
    Log::Info(fmt::format("{} paid {} {}.", what, amount, currency));
}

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

bool AdManager::OpenPopUp(PopUpType type) {
    if (Registered().popUpOpener) {
        return Registered().popUpOpener(type);
    }
    return OpenPackagePopUp(type);
}

void AdManager::ClearHooks() {
    Registered() = Hooks{};
}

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
    ScreenTransition::Services services = ScreenTransition::InstalledServices();
    if (!install) {
        AdRequests::Reset();
        services.markBackButtonClicked = nullptr;
        services.showInterstitial = nullptr;
        ScreenTransition::InstallServices(std::move(services));
        return;
    }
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
    services.markBackButtonClicked = [] { GlobalVariables::isBackButtonClicked = true; };
    services.showInterstitial = [] {
        if (Instance) {
            Instance->ShowInterstitial();
        } else {
            BackSteps::Run(Scenes::ActiveIndex());  // no manager to run it after an ad
        }
    };
    ScreenTransition::InstallServices(std::move(services));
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
    apiManager = APIManager::Instance;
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
    alive_.reset();
    if (lifecycleListener_ != 0) {
        AppLifecycle::RemoveListener(lifecycleListener_);
        lifecycleListener_ = 0;
    }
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
    for (auto* ad : {&_appOpenAd, &_interstitialAd, &_rewardedAd}) {
        if (*ad) {
            (*ad)->Destroy();
            ad->reset();
        }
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
    if (isAppOpenAddCloseEventShown) {
        return;
    }
    isAppOpenAddCloseEventShown = true;
    if (!apiManager || !apiManager->isAdApiDataFetched) {
        return;  // the menu has started the daily-reward check itself
    }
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
    if (!paused && !isAppPauseByAdOrEvent && Scenes::ActiveIndex() != StartScene) {
        AppOpenShowAd();
    }
}

// --- app-open ----------------------------------------------------------------

void AdManager::AppOpenLoadAd() {
    SetBackgroundCanvas(false);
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
    if (_appOpenAd) {
        AppOpenDestroyAd();
    }
    Log::Info("Loading app open ad.");
    std::weak_ptr<bool> alive = alive_;
    Ads::Current().Load(
        AdFormat::AppOpen, AppAdData::am_app_open,
        [this, alive](std::shared_ptr<FullScreenAd> ad, std::optional<std::string> error) {
            if (alive.expired()) {
                return;
            }
            if (error) {
                Log::Error("App open ad failed to load an ad with error : " + *error);
                return;
            }
            if (!ad) {
                Log::Error(
                    "Unexpected error: App open ad load event fired with  null ad and null "
                    "error.");
                return;
            }
            Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
            _appOpenAd = ad;
            AppOpenRegisterEventHandlers(*ad);
        });
}

void AdManager::AppOpenShowAd() {
    if (!AppAdData::ads_show_flag) {
        return;
    }
    SetBackgroundCanvas(true);
    if (_appOpenAd && _appOpenAd->CanShowAd()) {
        Log::Info("Showing app open ad.");
        _appOpenAd->Show();
        return;
    }
    Log::Error("App open ad is not ready yet.");
    AppOpenLoadAd();
    // No ad to wait for: the hand-off after start-up runs now (once per run).
    AppOpenAdCloseEvent();
}

void AdManager::AppOpenRegisterEventHandlers(FullScreenAd& ad) {
    ad.OnAdPaid = [](int64_t amount, const std::string& currency) {
        LogPaid("App open ad", amount, currency);
    };
    ad.OnAdImpressionRecorded = [] { Log::Info("App open ad recorded an impression."); };
    ad.OnAdClicked = [] { Log::Info("App open ad was clicked."); };
    ad.OnAdFullScreenContentOpened = [] { Log::Info("App open ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed = Guard([this] {
        Log::Info("App open ad full screen content closed.");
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
        SetBackgroundCanvas(false);
        Log::Error("App open ad failed to open full screen content with error : " + error);
        AppOpenAdCloseEvent();
    };
}

void AdManager::AppOpenDestroyAd() {
    Log::Info("Destroying app open ad.");
    SetBackgroundCanvas(false);
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd.reset();
    }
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
        if (_amBannerLoadCount <= 0) {
            CreateBannerView();
            ++_amBannerLoadCount;
        }
    };
    view.OnAdPaid = [](int64_t amount, const std::string& currency) {
        LogPaid("Banner view", amount, currency);
    };
    view.OnAdImpressionRecorded = [] { Log::Info("Banner view recorded an impression."); };
    view.OnAdClicked = [] { Log::Info("Banner view was clicked."); };
    view.OnAdFullScreenContentOpened = [] { Log::Info("Banner view full screen content opened."); };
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
    if (_interstitialAd) {
        InterstitialAdsDestroyAd();
    }
    Log::Info("Loading interstitial ad.");
    std::weak_ptr<bool> alive = alive_;
    Ads::Current().Load(
        AdFormat::Interstitial, AppAdData::am_interstitial,
        [this, alive](std::shared_ptr<FullScreenAd> ad, std::optional<std::string> error) {
            if (alive.expired()) {
                return;
            }
            if (error) {
                Log::Error("Interstitial ad failed to load an ad with error : " + *error);
                return;
            }
            if (!ad) {
                Log::Error(
                    "Unexpected error: Interstitial load event fired with null ad and null "
                    "error.");
                return;
            }
            Log::Info("Interstitial ad loaded with response : " + ad->ResponseInfo());
            _interstitialAd = ad;
            InterstitialAdsRegisterEventHandlers(*ad);
        });
}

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
        apiManager->adsFrequencyCountInter = 1;
    }
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        isAppPauseByAdOrEvent = true;
        _amInterstitialLoadCount = 0;
        Log::Info("Showing interstitial ad.");
        _interstitialAd->Show();
        return;
    }
    InterstitialAdsLoadAd();
    Log::Error("Interstitial ad is not ready yet.");
    OnInterstitialClose();
}

void AdManager::InterstitialAdsRegisterEventHandlers(FullScreenAd& ad) {
    ad.OnAdPaid = [](int64_t amount, const std::string& currency) {
        LogPaid("Interstitial ad", amount, currency);
    };
    ad.OnAdImpressionRecorded = [] { Log::Info("Interstitial ad recorded an impression."); };
    ad.OnAdClicked = [] { Log::Info("Interstitial ad was clicked."); };
    ad.OnAdFullScreenContentOpened = [] {
        Log::Info("Interstitial ad full screen content opened.");
    };
    ad.OnAdFullScreenContentClosed = Guard([this] {
        Log::Info("Interstitial ad full screen content closed.");
        OnInterstitialClose();
        InterstitialAdsLoadAd();
    });
    std::weak_ptr<bool> alive = alive_;
    ad.OnAdFullScreenContentFailed = [this, alive](const std::string& error) {
        if (alive.expired()) {
            return;
        }
        OnInterstitialClose();
        Log::Error("Interstitial ad failed to open full screen content with error : " + error);
        if (_amInterstitialLoadCount <= 0) {
            InterstitialAdsLoadAd();
            ++_amInterstitialLoadCount;
        }
    };
}

void AdManager::InterstitialAdsDestroyAd() {
    Log::Info("Destroying interstitial ad.");
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
}

void AdManager::OnInterstitialClose() {
    if (GlobalVariables::isBackButtonClicked) {
        DelayBack();
        GlobalVariables::isBackButtonClicked = false;
    }
    Invoke("SetDelay", 2.0f, [this] { SetDelay(); });
}

void AdManager::SetDelay() {
    isAppPauseByAdOrEvent = false;
}

void AdManager::DelayBack() {
    Invoke("DelayBack", 0.1f, [] {
        const int scene = Scenes::ActiveIndex();
        const auto& handlers = Registered().backSteps;
        if (const auto found = handlers.find(scene); found != handlers.end() && found->second) {
            found->second();
        } else if ((scene == MapScene || scene == GameScene) && BackSteps::Has(scene)) {
            BackSteps::Run(scene);  // the step the scene's screen set in the shell
        } else if (scene == MapScene) {
            ScreenTransition::ChangeSceneTo(MenuScene);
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
    if (_rewardedAd) {
        RewardedAdsDestroyAd();
    }
    Log::Info("Loading rewarded ad.");
    std::weak_ptr<bool> alive = alive_;
    Ads::Current().Load(
        AdFormat::Rewarded, AppAdData::am_reward_video,
        [this, alive](std::shared_ptr<FullScreenAd> ad, std::optional<std::string> error) {
            if (alive.expired()) {
                return;
            }
            if (error) {
                Log::Error("Rewarded ad failed to load an ad with error : " + *error);
                return;
            }
            if (!ad) {
                Log::Error(
                    "Unexpected error: Rewarded load event fired with null ad and null error.");
                return;
            }
            Log::Info("Rewarded ad loaded with response : " + ad->ResponseInfo());
            _rewardedAd = ad;
            RewardedAdsRegisterEventHandlers(*ad);
        });
}

void AdManager::ShowRewarded(std::function<void()> OnSuccess, std::function<void()> OnFailure) {
    if (!AppAdData::ads_show_flag) {
        return;
    }
    OnSuccessRewarded = std::move(OnSuccess);
    OnFailureRewarded = std::move(OnFailure);
    isAppPauseByAdOrEvent = true;
    RewardedAdsShowAd();
}

void AdManager::RewardedAdsShowAd() {
    if (!_rewardedAd || !_rewardedAd->CanShowAd()) {
        Log::Error("Rewarded ad is not ready yet.");
        RewardedAdsLoadAd();
        return;
    }
    Log::Info("Showing rewarded ad.");
    isAppPauseByAdOrEvent = true;
    std::weak_ptr<bool> alive = alive_;
    _rewardedAd->Show([this, alive](double amount, const std::string& type) {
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
    ad.OnAdPaid = [](int64_t amount, const std::string& currency) {
        LogPaid("Rewarded ad", amount, currency);
    };
    ad.OnAdImpressionRecorded = [] { Log::Info("Rewarded ad recorded an impression."); };
    ad.OnAdClicked = [] { Log::Info("Rewarded ad was clicked."); };
    ad.OnAdFullScreenContentOpened = [] { Log::Info("Rewarded ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed = Guard([this] {
        Log::Info("Rewarded ad full screen content closed.");
        Invoke("SetDelay", 2.0f, [this] { SetDelay(); });
        RewardedAdsLoadAd();
    });
    std::weak_ptr<bool> alive = alive_;
    ad.OnAdFullScreenContentFailed = [this, alive](const std::string& error) {
        if (alive.expired()) {
            return;
        }
        Invoke("SetDelay", 2.0f, [this] { SetDelay(); });
        Log::Error("Rewarded ad failed to open full screen content with error : " + error);
        if (_amRewardedLoadCount <= 2) {
            RewardedAdsLoadAd();
            ++_amRewardedLoadCount;
        }
    };
}

void AdManager::RewardedAdsDestroyAd() {
    Log::Info("Destroying rewarded ad.");
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
}

}  // namespace tb::AdPackage
