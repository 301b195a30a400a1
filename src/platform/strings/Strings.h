#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The texts the player reads, by key, from content/strings/LANG.json (one
// flat JSON object of key → text). The languages are tried in the order
// given, English last; a key no table holds shows as the key itself and is
// logged once as a warning, so a missing text is seen, never a crash.
//
// Tables are read on first use. The app hands over the device's preferred
// languages once at start; tests may point at a folder of their own.
class Strings {
  public:
    static constexpr std::string_view kFallbackLanguage = "en";

    // The text of key in the first language that has it, else the key.
    static const std::string& Get(std::string_view key);
    // The text of key with {} placeholders filled in (fmt's syntax). A text
    // whose placeholders do not fit the arguments is shown unfilled and logged.
    template <class... Args>
    static std::string Format(std::string_view key, Args&&... args) {
        const std::string& pattern = Get(key);
        try {
            return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
        } catch (const fmt::format_error& error) {
            BadPattern(key, error.what());
            return pattern;
        }
    }
    static bool Has(std::string_view key);

    // The languages to try, best first ("de", "en"); English is added last
    // when missing. The tables are read again on the next lookup.
    static void UseLanguages(std::vector<std::string> languages);
    // The language the texts come from first (the first one that has a table).
    static std::string Language();
    // The folder of the tables; empty means content/strings.
    static void SetFolder(std::string folder);
    // Back to English from the shipped folder, nothing read, no key warned of.
    static void Reset();

    // The device's preferred languages, best first, as two-letter codes
    // ("de" for de_AT); English when the device names none.
    static std::vector<std::string> PreferredLanguages();

  private:
    static void BadPattern(std::string_view key, std::string_view why);
};

}  // namespace tb
