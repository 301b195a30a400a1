#include "services/APIManager.h"

#include <fmt/format.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/http/Http.h"
#include "platform/log/Log.h"
#include "platform/routines/Routine.h"
#include "services/AppAdData.h"
#include "services/GlobalVariables.h"
#include "services/LoadingPopUp.h"
#include "services/RemoteConfiguration.h"

namespace tb::AdPackage {
namespace {

// Waits one frame, sends the GET, waits for it on the main loop and hands
// the outcome to one of the callbacks. Dropping the routine (its object
// destroyed) drops the request.
Routine FetchApiData(std::string url, APIManager::Callback OnGetDataSucceed,
                     APIManager::Callback OnGetDataFailed) {
    co_await NextFrame();
    std::shared_ptr<HttpRequest> request = Http::Get(url);
    // The predicate holds a plain pointer: a temporary with a shared pointer in
    // a co_await expression is released twice by g++ 12.
    const HttpRequest* pending = request.get();
    co_await WaitUntil([pending] { return pending->IsDone(); });
    HttpResult result = request->TakeResult();
    request.reset();
    if (result.ok) {
        OnGetDataSucceed(result.body);
    } else {
        Log::Warning(fmt::format("Remote configuration from {} not fetched: {}", UrlForLog(url),
                                 result.error));
        OnGetDataFailed(result.error);
    }
}

}  // namespace

void APIManager::Awake() {
    if (Instance && Instance != this) {
        duplicate_ = true;
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void APIManager::Start() {
    if (duplicate_) {
        return;
    }
    isAdApiDataFetched = false;
    _isMenuLoadedOnce = false;
    // The screen is kept awake by the device for the whole run.
    SetDefaultValue();
    FetchConfiguration();
    GlobalVariables::StoreFirstStartTime();
}

void APIManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void APIManager::GetAPIData(std::string url, Callback OnGetDataSucceed, Callback OnGetDataFailed) {
    StartRoutine(
        FetchApiData(std::move(url), std::move(OnGetDataSucceed), std::move(OnGetDataFailed)),
        "FetchApiData");
}

void APIManager::FetchConfiguration() {
    GetAPIData(
        GlobalVariables::adApiURL(), [this](const std::string& body) { OnGetSucceed(body); },
        [this](const std::string& error) { OnGetFailed(error); });
}

void APIManager::OnGetSucceed(const std::string& str) {
    std::optional<RemoteConfigurationBody> parsed = ParseRemoteConfigurationBody(str);
    if (!parsed) {
        OnGetFailed("the body is not a remote configuration");
        return;
    }
    jSONObject = std::move(parsed->Document);
    if (isAdApiDataFetched) {
        return;  // the first applied response stays in force for the run
    }
    ReadRemoteConfiguration(parsed->Android);
    isAdApiDataFetched = true;
    AppAdData::show_new_app_popup = false;
    AppAdData::show_other_apps = false;
    Log::Info("Remote configuration applied");
    if (!_isMenuLoadedOnce) {
        _isMenuLoadedOnce = true;
        OnAPIDataFetchedLoadScene.Raise();
    }
    SetInReviewAdFlags();
    if (OnAPIDataFetchedRequestAd.HasSubscribers()) {
        OnAPIDataFetchedRequestAd.Raise();
    }
}

void APIManager::OnGetFailed(const std::string& error) {
    (void)error;  // logged where the fetch ended
    DestroyLoadingOverlays();
    if (!_isMenuLoadedOnce) {
        _isMenuLoadedOnce = true;
        if (IsStillInStartScene()) {
            Scenes::LoadAsync(Scenes::ActiveIndex() + 1);
        }
    }
}

bool APIManager::IsStillInStartScene() {
    return Scenes::ActiveIndex() == 0 && !Scenes::LoadPending();
}

void APIManager::SetDefaultValue() {
    AppAdData::SetDefaultValue();
}

void APIManager::SetInReviewAdFlags() {
    AdPackage::SetInReviewAdFlags(GlobalVariables::appVersion());
}

}  // namespace tb::AdPackage
