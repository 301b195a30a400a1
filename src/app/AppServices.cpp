#include "AppServices.h"

#include "model/SceneIndex.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Backend.h"
#include "platform/haptics/Haptics.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/LocalClock.h"
#include "progress/TipsSettings.h"
#include "services/AdManager.h"
#include "services/BuildSettings.h"
#include "services/GlobalVariables.h"
#include "shell/AdRequests.h"
#include "shell/BackSteps.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/TransitionServices.h"

namespace tb {

AppServices::~AppServices() {
    for (auto it = installed_.rbegin(); it != installed_.rend(); ++it) {
        it->uninstall();
    }
    installed_.clear();
    // Kept objects go last, in reverse order too, once nothing points at them.
    while (!kept_.empty()) {
        kept_.pop_back();
    }
}

void AppServices::Installed(std::string name, std::function<void()> uninstall) {
    installed_.push_back({std::move(name), std::move(uninstall)});
}

std::vector<std::string> AppServices::Names() const {
    std::vector<std::string> names;
    for (const Entry& entry : installed_) {
        names.push_back(entry.name);
    }
    return names;
}

void InstallSettings(AppServices& services, const std::string& dataFolder) {
    PrefsStore& store = services.Keep(std::make_unique<PrefsStore>());
    if (!dataFolder.empty()) {
        store.Open(dataFolder);
    }
    Prefs::Use(&store);
    services.Installed("settings", [] { Prefs::Use(nullptr); });
}

void InstallFixedClock(AppServices& services, long long localSeconds) {
    LocalClock::SetFixed(localSeconds);
    services.Installed("clock", [] { LocalClock::UseRealTime(); });
}

void InstallDeviceServices(AppServices& services, Backend& device) {
    if (Audio* audio = device.AudioDevice()) {
        Audio::Use(audio);
        services.Installed("audio", [] { Audio::Use(nullptr); });
    }
    // Vibration follows the player's switch; a device without it vibrates nothing.
    Haptics::SetEnabled(TipsSettings::VibrationEnabled());
    if (Haptics* haptics = device.HapticDevice()) {
        Haptics::Use(haptics);
        services.Installed("haptics", [] { Haptics::Use(nullptr); });
    }
    if (!device.IsHeadless()) {
        TransitionServices transitions = TransitionServices::Installed();
        transitions.spritesPending = [&device] { return device.SpritesPending(); };
        transitions.awaitSprites = [&device] { device.AwaitSprites(); };
        TransitionServices::Install(std::move(transitions));
        services.Installed("sprites pending", [] {
            TransitionServices withoutDevice = TransitionServices::Installed();
            withoutDevice.spritesPending = {};
            withoutDevice.awaitSprites = {};
            TransitionServices::Install(std::move(withoutDevice));
        });
    }
}

void InstallBuildSettings(AppServices& services, const std::string& configUrl,
                          const std::string& appVersion, bool developer) {
    using AdPackage::GlobalVariables;
    GlobalVariables::UseBuildSettings(AdPackage::LoadBuildSettingsOrDefaults());
    GlobalVariables::SetAdApiURL(configUrl);
    GlobalVariables::SetAppVersion(appVersion);
    if (developer) {
        GlobalVariables::SetDeveloperTools(true);
    }
    services.Installed("build settings", [] {
        GlobalVariables::UseBuildSettings(AdPackage::LoadBuildSettingsOrDefaults());
    });
}

namespace {

// The ad manager when it runs; without one (a run whose services never
// started) an interstitial attempt is over at once, and a pending back step
// is taken then.
void ShowInterstitialOrTakeBackStep() {
    using AdPackage::AdManager;
    using AdPackage::GlobalVariables;
    if (AdManager::Instance) {
        AdManager::Instance->ShowInterstitial();
    } else if (GlobalVariables::isBackButtonClicked) {
        GlobalVariables::isBackButtonClicked = false;
        BackSteps::Run(Scenes::ActiveIndex());
    }
}

}  // namespace

void InstallSceneChanger(AppServices& services) {
    const TransitionServices previous = TransitionServices::Installed();
    InstallDropTransition();
    // Screen back buttons mark the flag and leave the step to the ad manager.
    TransitionServices withAds = TransitionServices::Installed();
    withAds.markBackButtonClicked = [] { AdPackage::GlobalVariables::isBackButtonClicked = true; };
    withAds.showInterstitial = &ShowInterstitialOrTakeBackStep;
    TransitionServices::Install(std::move(withAds));
    // What screens ask of the ad manager during play.
    AdRequests::Install({.showBanner =
                             [] {
                                 if (AdPackage::AdManager::Instance) {
                                     AdPackage::AdManager::Instance->ShowBanner();
                                 }
                             },
                         .showInterstitial = &ShowInterstitialOrTakeBackStep});
    // The level map's back step, taken once its interstitial has had its
    // turn, drops the same panel as every other scene change.
    AdPackage::AdManager::SetBackStepHandler(SceneIndex::LevelMap,
                                             [] { BackSteps::Run(SceneIndex::LevelMap); });
    services.Installed("scene changer", [previous] {
        AdPackage::AdManager::SetBackStepHandler(SceneIndex::LevelMap, {});
        AdRequests::Reset();
        TransitionServices::Install(previous);
        PopUpAndScreenTransition::Reset();
        BackSteps::Reset();
    });
}

}  // namespace tb
