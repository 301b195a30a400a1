#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrefValue.h"

namespace tb {

class PrefsStore;

// The settings store as the game sees it: static calls forwarded to the store
// the engine installed at start-up. Until one is installed (unit tests of
// game code) a built-in store in memory answers.
class Prefs {
  public:
    // Installs the store every call goes to; nullptr goes back to the built-in
    // one. A store that is destroyed while installed uninstalls itself.
    static void Use(PrefsStore* store);
    static PrefsStore& Store();

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static std::vector<PrefEntry> All();

    // Told the key of every read (GetInt, GetString, HasKey) while set; the
    // problem report keeps the values a level read. Empty: none.
    using ReadObserver = void (*)(std::string_view key);
    static void SetReadObserver(ReadObserver observer) { readObserver_ = observer; }

  private:
    friend class PrefsStore;
    static void Forget(PrefsStore* store);

    static std::atomic<PrefsStore*> installed_;
    static inline ReadObserver readObserver_ = nullptr;
};

}  // namespace tb
