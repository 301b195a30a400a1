#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "services/BuildSettings.h"
#include "services/PopUpType.h"

namespace tb::AdPackage {

// The app services' shelf of shared values, all static: the build settings
// (read from the build-settings file at first use; the app may override the
// endpoint, the app version and the package id once, at start-up, before any
// other use), the flags and counters of one run, the package's stored
// settings, and three helpers that find or destroy objects.
class GlobalVariables {
  public:
    // Build settings.
    static const std::string& adApiURL();
    static const std::string& pushNotificationID();
    static const std::string& policyURL();
    // The store prefix followed directly by the package id.
    static const std::string& storeRedirectURL();
    // "Download and Enjoy the Tumbleberry \n \n " followed by storeRedirectURL.
    static const std::string& sharingText();
    // The installed app's version text (the build's version unless set) and package id.
    static const std::string& appVersion();
    static const std::string& packageId();

    // Replaces every build setting (tests; the app after reading its own file).
    static void UseBuildSettings(BuildSettings settings);
    // The overrides of the command line (--config-url, --app-version) and the
    // platform's package id; an empty text keeps the build setting.
    static void SetAdApiURL(std::string url);
    static void SetAppVersion(std::string version);
    static void SetPackageId(std::string packageId);
    // Whether the developer's tools show (the build settings, or the command line).
    static bool developerTools();
    static void SetDeveloperTools(bool on);

    // Flags and counters of one run, never stored.
    static inline bool isBackButtonClicked = false;
    static inline int32_t tempRateCounter = 0;
    static inline int32_t inAppReviewCounter = 0;
    // Back to false and 0 (a new run; tests).
    static void ResetRunState();

    // Stored settings of the package.
    static constexpr std::string_view BoosterTurnKey = "BoosterTurn";
    static constexpr std::string_view RateDecisionCounterKey = "rateDecisionCounter";
    static constexpr std::string_view RateLocationCounterKey = "rateLocationCounter";
    static constexpr std::string_view IsRatedKey = "isRated";
    static constexpr std::string_view NewAppPopupRepeatTimeKey = "newAppPopupRepeatTime";
    // Stores the current local date and time ("MM/dd/yyyy HH:mm:ss") under
    // "newAppPopupRepeatTime" unless something is stored there already.
    static void StoreFirstStartTime();
    static int32_t BoosterTurn();
    static void SetBoosterTurn(int32_t value);
    static int32_t rateDecisionCounter();
    static void SetRateDecisionCounter(int32_t value);
    static int32_t rateLocationCounter();
    static void SetRateLocationCounter(int32_t value);
    // Whether the player has rated the game: stored "true" / "false"; an
    // absent flag is "false", and only "false" reads as not rated.
    static bool IsRated();
    static void SetRated(bool rated);
    // Stores "false" unless a flag is stored already (the first start).
    static void StoreNotRatedUnlessStored();

    // The component T of the active object named exactly `name` in the loaded
    // scenes; null when there is no such object or it has no such component.
    template <class T>
    static T* FindObjectWithComponent(const std::string& name) {
        for (GameObject* object : SceneGraph::Current().FindAll(name, false)) {
            if (T* component = object->GetComponent<T>()) {
                return component;
            }
        }
        return nullptr;
    }

    // Destroys one active object tagged with the value's name; nothing when
    // none is. A value without a name logs a warning.
    static void DestroyObjectWithTag(PopUpType tag);

    // Destroys, in order, the object carrying each component, skipping null
    // entries and objects already marked for destruction. Pass components
    // found this frame (objects are freed at the end of the frame).
    static void DestroyObjectWithComponent(std::span<Component* const> components);
};

}  // namespace tb::AdPackage
