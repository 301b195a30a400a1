/*
 * Turns a JSON settings file into a BuildSettings record, or falls back to compiled-in values.
 * Loading has two passes: the field reader copies the values, then CheckFields tests their form.
 * Both report into the same ReadProblems, and a single error rejects the whole record, so a faulty
 * file is never used in part.
 */
#include "services/BuildSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "model/JsonFieldReader.h"
#include "model/JsonRecordFile.h"
#include "model/ReadProblems.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb::AdPackage {
namespace {

// Each test adds its own error and goes on, so one load reports every badly formed field instead
// of stopping at the first.
void CheckFields(const BuildSettings& settings, ReadProblems& problems) {
    if (!settings.RemoteConfigurationUrl.starts_with("https://")) {
        problems.Errors.push_back(
            fmt::format("\"adApiURL\" must be an https:// address, not \"{}\"",
                        settings.RemoteConfigurationUrl));
    }
    if (!settings.PolicyUrl.starts_with("https://")) {
        problems.Errors.push_back(fmt::format(
            "\"policyURL\" must be an https:// address, not \"{}\"", settings.PolicyUrl));
    }
    if (!settings.StorePageUrl.starts_with("https://") || !settings.StorePageUrl.ends_with("id=")) {
        problems.Errors.push_back(
            fmt::format("\"storeRedirectURL\" must be an https:// address ending in \"id=\", "
                        "not \"{}\"",
                        settings.StorePageUrl));
    }
    // The empty test is needed on its own, because find_first_not_of returns npos for an empty
    // string, just as it does for a valid one. In "my-app" it finds the hyphen at index 2, and the
    // id is rejected.
    if (settings.PackageId.empty() ||
        settings.PackageId.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") !=
            std::string::npos) {
        problems.Errors.push_back(
            fmt::format("\"packageId\" must be letters, digits, dots and underscores, not \"{}\"",
                        settings.PackageId));
    }
    if (!IsLowerCaseUuid(settings.PushServiceAppId)) {
        problems.Errors.push_back(
            fmt::format("\"pushNotificationID\" must be a lower-case UUID, not \"{}\"",
                        settings.PushServiceAppId));
    }
}

}  // namespace

// DeveloperTools is not named here and keeps its initial false, so falling back to these values
// also turns the tools off.
BuildSettings BuildSettings::BuiltInDefaults() {
    return {
        .RemoteConfigurationUrl = "https://config.tumbleberry.example/app.json",
        .PolicyUrl = "https://tumbleberry.example/privacy",
        .StorePageUrl = "https://store.example/apps/details?id=",
        .PackageId = "com.tumbleberry.game",
        .PushServiceAppId = "5b3e8c1a-9f4d-4a27-b6e0-2d71c8a94f53",
    };
}

bool IsLowerCaseUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The groups fix these places: 8 digits fill 0 to 7, then each group of 4 puts the next
        // hyphen 5 further on, at 13, 18 and 23. The last 12 digits fill 24 to 35.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string ShippedBuildSettingsPath() {
    return Files::ContentPath("config/build_settings.json");
}

std::optional<BuildSettings> LoadBuildSettings(const std::string& path) {
    return LoadJsonRecordFile(
        "Build settings", path,
        [](const nlohmann::json& json, ReadProblems& problems) -> std::optional<BuildSettings> {
            BuildSettings settings;
            JsonFieldReader reader(json, "", problems);
            reader.String("adApiURL", settings.RemoteConfigurationUrl);
            reader.String("policyURL", settings.PolicyUrl);
            reader.String("storeRedirectURL", settings.StorePageUrl);
            reader.String("packageId", settings.PackageId);
            reader.String("pushNotificationID", settings.PushServiceAppId);
            // The key is optional, so the reader is asked for it only when it is present; a file
            // without it leaves the tools off and adds no error.
            if (json.is_object() && json.contains("developerTools")) {
                reader.Bool("developerTools", settings.DeveloperTools);
            }
            // The form checks wait for a clean read. Otherwise a field that could not be read
            // might be reported a second time as a malformed address or id.
            if (!problems.HasErrors()) {
                CheckFields(settings, problems);
            }
            if (problems.HasErrors()) {
                return std::nullopt;
            }
            return settings;
        });
}

BuildSettings LoadBuildSettingsOrDefaults() {
    const std::string path = ShippedBuildSettingsPath();
    if (std::optional<BuildSettings> settings = LoadBuildSettings(path)) {
        return *settings;
    }
    Log::Warning(
        fmt::format("Build settings \"{}\" are not usable; using the built-in ones", path));
    return BuildSettings::BuiltInDefaults();
}

}  // namespace tb::AdPackage
