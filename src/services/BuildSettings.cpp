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

void CheckFields(const BuildSettings& settings, ReadProblems& problems) {
    if (!settings.adApiURL.starts_with("https://")) {
        problems.Errors.push_back(
            fmt::format("\"adApiURL\" must be an https:// address, not \"{}\"", settings.adApiURL));
    }
    if (!settings.policyURL.starts_with("https://")) {
        problems.Errors.push_back(fmt::format(
            "\"policyURL\" must be an https:// address, not \"{}\"", settings.policyURL));
    }
    if (!settings.storeRedirectURL.starts_with("https://") ||
        !settings.storeRedirectURL.ends_with("id=")) {
        problems.Errors.push_back(
            fmt::format("\"storeRedirectURL\" must be an https:// address ending in \"id=\", "
                        "not \"{}\"",
                        settings.storeRedirectURL));
    }
    if (settings.packageId.empty() ||
        settings.packageId.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") !=
            std::string::npos) {
        problems.Errors.push_back(
            fmt::format("\"packageId\" must be letters, digits, dots and underscores, not \"{}\"",
                        settings.packageId));
    }
    if (!IsLowerCaseUuid(settings.pushNotificationID)) {
        problems.Errors.push_back(
            fmt::format("\"pushNotificationID\" must be a lower-case UUID, not \"{}\"",
                        settings.pushNotificationID));
    }
}

}  // namespace

BuildSettings BuildSettings::BuiltInDefaults() {
    return {
        .adApiURL = "https://config.tumbleberry.example/app.json",
        .policyURL = "https://tumbleberry.example/privacy",
        .storeRedirectURL = "https://store.example/apps/details?id=",
        .packageId = "com.tumbleberry.game",
        .pushNotificationID = "5b3e8c1a-9f4d-4a27-b6e0-2d71c8a94f53",
    };
}

bool IsLowerCaseUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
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
            reader.String("adApiURL", settings.adApiURL);
            reader.String("policyURL", settings.policyURL);
            reader.String("storeRedirectURL", settings.storeRedirectURL);
            reader.String("packageId", settings.packageId);
            reader.String("pushNotificationID", settings.pushNotificationID);
            if (json.is_object() && json.contains("developerTools")) {
                reader.Bool("developerTools", settings.developerTools);
            }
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
