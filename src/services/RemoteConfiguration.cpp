/*
 * Turns the body of a fetched configuration into the static fields of AppAdData.
 * ApplyRemoteConfiguration leads the way: it parses the body, reads the "android" member field by
 * field, then adjusts the ad flags for a version in review. A body that fails to parse stops it
 * before any field is written, so the earlier values remain. The typed readers share
 * JsonMemberText, which makes a number and the same number in quotes read alike. IsUpdateDue is
 * asked separately and answers from the fields as they stand.
 */
#include "services/RemoteConfiguration.h"

#include "platform/strings/Strings.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

#include "model/JsonFieldReader.h"
#include "platform/files/JsonText.h"
#include "platform/log/Log.h"
#include "services/AppAdData.h"
#include "services/VersionNumber.h"

namespace tb::AdPackage {
namespace {

void Warn(std::string_view why) {
    Log::Warning(fmt::format("Remote configuration not applied: {}", why));
}

}  // namespace

// Gives the member's compact JSON text without the quotes around it: both 5 and "5" become 5.
// Escapes inside a string stay escaped, and a JSON null becomes the text null, not an absent
// member. Nullopt means there is no such member or json is not an object.
std::optional<std::string> JsonMemberText(const nlohmann::json& json, std::string_view key) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto found = json.find(key);
    if (found == json.end()) {
        return std::nullopt;
    }
    std::string text = found->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const size_t first = text.find_first_not_of('"');
    // Nothing but quotes is a published empty string. It stays distinct from an absent member, and
    // JsonToBool treats the two differently.
    if (first == std::string::npos) {
        return std::string{};
    }
    const size_t last = text.find_last_not_of('"');
    return text.substr(first, last - first + 1);
}

// Accepts a whole number from 0 to 255, with spaces around it or one leading plus: " 12 " gives 12
// and "+7" gives 7. Anything else gives the default, never a clamped or partly read value.
uint8_t JsonToByte(const nlohmann::json& json, std::string_view key, uint8_t defaultValue) {
    const std::optional<std::string> text = JsonMemberText(json, key);
    if (!text) {
        return defaultValue;
    }
    std::string_view digits = *text;
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) {
        digits.remove_suffix(1);
    }
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front()))) {
        return defaultValue;
    }
    unsigned value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // Three ways to fail: a number too large for unsigned sets error, 3.5 stops at the point
    // before the end, and 256 parses but does not fit a byte.
    if (error != std::errc{} || stop != end || value > 255) {
        return defaultValue;
    }
    return static_cast<uint8_t>(value);
}

// Only the word on, in any case, is true. The default is for an absent member alone: a JSON true,
// the text "yes" and an empty string all give false, even where the default is true.
bool JsonToBool(const nlohmann::json& json, std::string_view key, bool defaultValue) {
    const std::optional<std::string> text = JsonMemberText(json, key);
    if (!text) {
        return defaultValue;
    }
    std::string lower = *text;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "on";
}

std::string JsonToString(const nlohmann::json& json, std::string_view key,
                         std::string defaultValue) {
    std::optional<std::string> text = JsonMemberText(json, key);
    if (!text || text->empty()) {
        return defaultValue;
    }
    // The limit counts characters while cut is a byte offset, so the resize never splits a UTF-8
    // character. The warning comes before the resize because it reports the full length, and it
    // names the key without quoting the text.
    if (const size_t cut = Utf8PrefixOfCharacters(*text, MaxRemoteTextCharacters);
        cut < text->size()) {
        Log::Warning(fmt::format(
            "Remote configuration: \"{}\" holds {} bytes of text; kept its first {} characters",
            key, text->size(), MaxRemoteTextCharacters));
        text->resize(cut);
    }
    return *text;
}

// Returns the length in bytes of the first `characters` characters, or the whole size when the
// text is shorter. For the bytes C3 A9 31 and a limit of 1, the first step takes C3, the inner
// loop adds A9, and the result is 2.
size_t Utf8PrefixOfCharacters(std::string_view text, size_t characters) {
    size_t at = 0;
    for (size_t counted = 0; at < text.size() && counted < characters; ++counted) {
        ++at;
        // Continuation bytes belong to the character before them.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            ++at;
        }
    }
    return at;
}

std::optional<RemoteConfigurationBody> ParseRemoteConfigurationBody(std::string_view body) {
    RemoteConfigurationBody parsed;
    // The handlers go from the particular to the general: parse_error derives from nlohmann's
    // exception, whose handler would otherwise catch it first and lose the byte position.
    try {
        parsed.Document = ParseJsonWithDepthLimit(body);
    } catch (const JsonTooDeep& error) {
        Warn(fmt::format("the body is {}", error.what()));
        return std::nullopt;
    } catch (const nlohmann::json::parse_error& error) {
        // Only the position: the parser's text quotes the body, which may hold ad unit ids.
        Warn(fmt::format("the body is not valid JSON (at byte {} of {})", error.byte, body.size()));
        return std::nullopt;
    } catch (const nlohmann::json::exception& error) {
        // A number too large for a double, and the like; named by the library's id only.
        Warn(fmt::format("the body is not usable JSON (error {})", error.id));
        return std::nullopt;
    }
    // A body such as [] or 3 is valid JSON and gets this far. Testing the type before the lookup
    // lets the warning name what arrived instead of reporting a missing member.
    if (!parsed.Document.is_object()) {
        Warn(fmt::format("the body is a JSON {}, not an object", parsed.Document.type_name()));
        return std::nullopt;
    }
    const auto android = parsed.Document.find("android");
    if (android == parsed.Document.end()) {
        Warn("the body has no \"android\" member");
        return std::nullopt;
    }
    if (!android->is_object()) {
        Warn(fmt::format("the \"android\" member is {}, not an object", android->type_name()));
        return std::nullopt;
    }
    parsed.Android = *android;
    return parsed;
}

// Assigns every field listed on each call, so a member left out of a new configuration returns to
// its default instead of keeping the value of an earlier one.
void ReadRemoteConfiguration(const nlohmann::json& android) {
    using D = AppAdData;
    D::app_id = JsonToByte(android, "app_id", 0);
    // An absent flag leaves ads on, but a published one must say "on" to do so.
    D::ads_show_flag = JsonToBool(android, "ads_show_flag", true);
    D::custom_ads_show_flag = JsonToBool(android, "custom_ads_show_flag", true);
    D::app_open_status = JsonToBool(android, "app_open_status", true);
    D::play_ad_show_status = JsonToBool(android, "play_ad_show_status", true);
    D::am_app_id = JsonToString(android, "am_app_id", "");
    D::am_banner = JsonToString(android, "am_banner", "");
    D::am_app_open = JsonToString(android, "am_app_open", "");
    D::am_interstitial = JsonToString(android, "am_interstitial", "");
    D::am_reward_video = JsonToString(android, "am_reward_video", "");
    D::ads_frequency_count = JsonToByte(android, "ads_frequency_count", 1);
    D::rating = JsonToByte(android, "rating", 8);
    D::in_app_review = JsonToByte(android, "in_app_review", 5);
    D::ad_time = JsonToByte(android, "ad_time", 10);
    D::minimum_rate_star = JsonToByte(android, "minimum_rate_star", 3);
    D::inAppPurchaseCounter = JsonToByte(android, "inAppPurchaseCounter", 4);
    D::random_ad_count_go = JsonToByte(android, "random_ad_count_go", 0);
    D::random_ad_count_back = JsonToByte(android, "random_ad_count_back", 0);
    D::in_house_ads_app_id = JsonToByte(android, "in_house_ads_app_id", 0);
    D::ad_type = JsonToString(android, "ad_type", "tolength");
    D::custom_ads_frequency_count = JsonToByte(android, "custom_ads_frequency_count", 10);
    D::native_carousal_apps = JsonToByte(android, "native_carousal_apps", 3);
    D::show_other_apps = JsonToBool(android, "show_other_apps", false);
    D::show_new_app_popup = JsonToBool(android, "show_new_app_popup", false);
    D::new_app_popup_repeat_time = JsonToByte(android, "new_app_popup_repeat_time", 3);
    D::latest_app_version = JsonToString(android, "latest_app_version", "0.0.0");
    D::force_update = JsonToBool(android, "force_update", false);
    // Line feeds in this text are still escaped pairs; ForceUpdatePopUp::DescriptionText expands
    // them when the popup opens.
    D::force_update_title =
        JsonToString(android, "force_update_title", Strings::Get("update.force_title"));
    D::in_review_ads_show_flag = JsonToBool(android, "in_review_ads_show_flag", true);
    D::in_review_app_version = JsonToString(android, "in_review_app_version", "0.0.0");
    D::banner_ads_show_flag = JsonToBool(android, "banner_ads_show_flag", true);
    // The promotion popups are off for the whole run, whatever was published.
    D::show_new_app_popup = false;
    D::show_other_apps = false;
}

// Can only switch ads off. With in_review_ads_show_flag off and an in-review version of 1.4.0, an
// app at 1.4.0 loses both flags, while other versions keep them as published.
void SetInReviewAdFlags(std::string_view appVersion) {
    if (AppAdData::in_review_ads_show_flag) {
        return;
    }
    if (IsSameVersion("in-review version", AppAdData::in_review_app_version, appVersion)) {
        AppAdData::ads_show_flag = false;
        AppAdData::custom_ads_show_flag = false;
    }
}

// Without a published version, latest_app_version holds the default "0.0.0" set by
// ReadRemoteConfiguration.
bool IsUpdateDue(std::string_view appVersion) {
    return IsNewerVersion("published latest version", AppAdData::latest_app_version, appVersion);
}

bool ApplyRemoteConfiguration(std::string_view body, std::string_view appVersion) {
    const std::optional<RemoteConfigurationBody> parsed = ParseRemoteConfigurationBody(body);
    if (!parsed) {
        return false;
    }
    ReadRemoteConfiguration(parsed->Android);
    // Has to follow the read, which supplies the in-review fields and would overwrite the two
    // flags cleared here.
    SetInReviewAdFlags(appVersion);
    return true;
}

}  // namespace tb::AdPackage
