#pragma once

#include <optional>
#include <string>

namespace tb::AdPackage {

// The addresses and ids fixed for a build, shipped in
// content/config/build_settings.json (the file's own keys are spelled only in
// BuildSettings.cpp).
struct BuildSettings {
    std::string RemoteConfigurationUrl;  // an https:// address
    std::string PolicyUrl;               // the privacy-policy page
    std::string StorePageUrl;            // the store's app page, up to and including "id="
    std::string PackageId;               // the app's package identifier
    std::string PushServiceAppId;        // the push service's app id, a lower-case UUID
    // The developer's tools (the level map's unlock field); optional, off
    // when missing. Never on in a build given to players.
    bool DeveloperTools = false;

    // The values of the shipped file, used when it cannot be read.
    static BuildSettings BuiltInDefaults();

    bool operator==(const BuildSettings&) const = default;
};

std::string ShippedBuildSettingsPath();

// Reads and checks a build-settings file, logging every fault; nothing when
// the file is missing or faulty.
std::optional<BuildSettings> LoadBuildSettings(const std::string& path);

// The shipped file, else (logged) the built-in defaults.
BuildSettings LoadBuildSettingsOrDefaults();

// 36 characters: lower-case hexadecimal digits in groups of 8-4-4-4-12.
bool IsLowerCaseUuid(const std::string& text);

}  // namespace tb::AdPackage
