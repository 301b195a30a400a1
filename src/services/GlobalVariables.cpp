/*
 * Serves the shared values of the app services from two stores: one Settings object in memory for
 * the build settings, and Prefs for what must outlast the run. The accessors of the build settings
 * go through Current(), which loads them at first use, and the setters change that same object.
 * The store address and the sharing text are derived from it, so a new package id has to recompute
 * both. The flags and counters of the run live in the class itself, and ResetRunState touches
 * neither store.
 */
#include "services/GlobalVariables.h"

#include "platform/strings/Strings.h"

#include <fmt/format.h>

#include <optional>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/LocalClock.h"
#include "progress/DailyReward.h"

namespace tb::AdPackage {
namespace {

struct Settings {
    BuildSettings build;
    std::string appVersion = TB_VERSION;  // the build's own until the app says otherwise
    std::string storeRedirectURL;
    std::string sharingText;

    // build is a member and so is initialised before the body runs; Derive() reads it.
    explicit Settings(BuildSettings settings) : build(std::move(settings)) { Derive(); }
    // Both texts are stored results: after a change to StorePageUrl or PackageId they stay old
    // until this runs again. The address comes first because the sharing text contains it.
    void Derive() {
        storeRedirectURL = build.StorePageUrl + build.PackageId;
        sharingText = Strings::Format("share.text", storeRedirectURL);
    }
};

std::optional<Settings>& Stored() {
    static std::optional<Settings> settings;
    return settings;
}

Settings& Current() {
    std::optional<Settings>& settings = Stored();
    // Loads only while nothing is stored, so a UseBuildSettings call made before any other use
    // keeps the load from happening.
    if (!settings) {
        settings.emplace(LoadBuildSettingsOrDefaults());
    }
    return *settings;
}

}  // namespace

const std::string& GlobalVariables::adApiURL() {
    return Current().build.RemoteConfigurationUrl;
}
const std::string& GlobalVariables::pushNotificationID() {
    return Current().build.PushServiceAppId;
}
const std::string& GlobalVariables::policyURL() {
    return Current().build.PolicyUrl;
}
const std::string& GlobalVariables::storeRedirectURL() {
    return Current().storeRedirectURL;
}
const std::string& GlobalVariables::sharingText() {
    return Current().sharingText;
}
const std::string& GlobalVariables::appVersion() {
    return Current().appVersion;
}
const std::string& GlobalVariables::packageId() {
    return Current().build.PackageId;
}

// Replaces the whole Settings object: appVersion goes back to TB_VERSION and earlier overrides are
// lost, so the other setters belong after this call. References the accessors returned before it
// are no longer valid.
void GlobalVariables::UseBuildSettings(BuildSettings settings) {
    Stored().emplace(std::move(settings));
}

void GlobalVariables::SetAdApiURL(std::string url) {
    if (!url.empty()) {
        Current().build.RemoteConfigurationUrl = std::move(url);
    }
}

void GlobalVariables::SetAppVersion(std::string version) {
    if (!version.empty()) {
        Current().appVersion = std::move(version);
    }
}

void GlobalVariables::SetPackageId(std::string packageId) {
    if (!packageId.empty()) {
        Current().build.PackageId = std::move(packageId);
        Current().Derive();
    }
}

bool GlobalVariables::developerTools() {
    return Current().build.DeveloperTools;
}

void GlobalVariables::SetDeveloperTools(bool on) {
    Current().build.DeveloperTools = on;
}

void GlobalVariables::ResetRunState() {
    isBackButtonClicked = false;
    tempRateCounter = 0;
    inAppReviewCounter = 0;
}

void GlobalVariables::StoreFirstStartTime() {
    // The key check keeps the time of the first call; later starts leave it alone.
    if (!Prefs::HasKey(NewAppPopupRepeatTimeKey)) {
        Prefs::SetString(NewAppPopupRepeatTimeKey, DailyReward::FormatDate(LocalClock::Now()));
    }
}

int32_t GlobalVariables::BoosterTurn() {
    return Prefs::GetInt(BoosterTurnKey, 0);
}
void GlobalVariables::SetBoosterTurn(int32_t value) {
    Prefs::SetInt(BoosterTurnKey, value);
}
int32_t GlobalVariables::rateDecisionCounter() {
    return Prefs::GetInt(RateDecisionCounterKey, 0);
}
void GlobalVariables::SetRateDecisionCounter(int32_t value) {
    Prefs::SetInt(RateDecisionCounterKey, value);
}
int32_t GlobalVariables::rateLocationCounter() {
    return Prefs::GetInt(RateLocationCounterKey, 0);
}
void GlobalVariables::SetRateLocationCounter(int32_t value) {
    Prefs::SetInt(RateLocationCounterKey, value);
}
bool GlobalVariables::IsRated() {
    return Prefs::GetString(IsRatedKey, "false") != "false";
}
void GlobalVariables::SetRated(bool rated) {
    Prefs::SetString(IsRatedKey, rated ? "true" : "false");
}
void GlobalVariables::StoreNotRatedUnlessStored() {
    // Asks for the key instead of IsRated(), which gives false both for a stored "false" and for
    // no flag at all.
    if (!Prefs::HasKey(IsRatedKey)) {
        SetRated(false);
    }
}

void GlobalVariables::DestroyObjectWithTag(PopUpType tag) {
    const std::optional<std::string_view> name = PopUpTypeName(tag);
    if (!name) {
        Log::Warning(fmt::format("Can not find Object with tag - {} is not a popup type",
                                 static_cast<int32_t>(tag)));
        return;
    }
    if (GameObject* object = SceneGraph::Current().FindWithTag(std::string(*name))) {
        GameObject::Destroy(*object);
    }
}

void GlobalVariables::DestroyObjectWithComponent(std::span<Component* const> components) {
    for (Component* component : components) {
        // An object already marked (say, below one destroyed before it) goes anyway.
        if (component && !component->gameObject().IsDestroyed()) {
            GameObject::Destroy(component->gameObject());
        }
    }
}

}  // namespace tb::AdPackage
