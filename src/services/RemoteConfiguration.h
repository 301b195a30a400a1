#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tb::AdPackage {

// Reading the remote configuration into AppAdData. The document is a JSON
// object whose member "android" is an object of the configuration's keys;
// everything else in it is ignored.
//
// Each key is read leniently, as the published documents expect: the member
// is printed back as JSON text and stripped of the double quotes at its
// start and end (so escapes inside strings stay as written), then read as a
// byte (0..255, quoted or not), a bool (true exactly for "on", any case) or a
// string (empty gives the default, null gives "null"). A missing member or a
// value of the wrong form gives the key's default; one bad value never
// affects another.

// The most characters a text of the configuration keeps (a title, a unit id,
// a version); a longer one is cut at a character boundary, with a warning.
constexpr size_t MaxRemoteTextCharacters = 300;

// The byte length of the first `characters` UTF-8 characters of text (all of
// it when it has fewer).
size_t Utf8PrefixOfCharacters(std::string_view text, size_t characters);

// The member printed back and stripped of quotes; nothing when absent.
std::optional<std::string> JsonMemberText(const nlohmann::json& json, std::string_view key);
uint8_t JsonToByte(const nlohmann::json& json, std::string_view key, uint8_t defaultValue);
bool JsonToBool(const nlohmann::json& json, std::string_view key, bool defaultValue);
std::string JsonToString(const nlohmann::json& json, std::string_view key,
                         std::string defaultValue);

// A response body, parsed.
struct RemoteConfigurationBody {
    nlohmann::json Document;  // the whole body
    nlohmann::json Android;   // its "android" object
};

// Parses a response body. A body that is not JSON, not an object, or whose
// "android" member is missing or not an object is a failed fetch: nothing,
// with a warning saying why.
std::optional<RemoteConfigurationBody> ParseRemoteConfigurationBody(std::string_view body);

// Reads every key of android into AppAdData with its key-missing default, in
// the published order, then switches the promotion popups off for the run
// (show_other_apps and show_new_app_popup false whatever the document says).
void ReadRemoteConfiguration(const nlohmann::json& android);

// The in-review rule: unless in_review_ads_show_flag is set, a build whose
// version equals in_review_app_version shows no ads (ads_show_flag and
// custom_ads_show_flag false). A version that is not a number matches nothing.
void SetInReviewAdFlags(std::string_view appVersion);

// Whether the configuration's latest_app_version is newer than appVersion.
bool IsUpdateDue(std::string_view appVersion);

// Parse, read and the in-review rule in one: the first application of a
// response. False (AppAdData untouched) when the body is a failed fetch.
bool ApplyRemoteConfiguration(std::string_view body, std::string_view appVersion);

}  // namespace tb::AdPackage
