#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "PrefValue.h"
#include "PrefsDatabase.h"

namespace tb {

// The persistent key/value settings. Values are cached in memory (reads never
// touch the file) and written through at once, one committed transaction per
// write. A key holds one value: an integer or a string. Calls may come from
// any thread.
//
// The store never lets a bad file stop the game: a file that is damaged or
// not ours is moved aside (kept, never deleted) and a fresh one is started;
// when no file can be used at all the store keeps the settings in memory. A
// write that fails is logged, the cached value still holds, and it is retried
// with the next write, on Flush() and on Close().
class PrefsStore {
  public:
    static constexpr std::string_view kFileName = "prefs.sqlite";
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{1000};

    // An empty store in memory; nothing is persisted until Open().
    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Loads folder/prefs.sqlite (creating the folder and the file when
    // missing), replacing whatever the store held. Returns true when the
    // store is backed by the file, false when it fell back to memory.
    bool Open(const std::filesystem::path& folder,
              std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    // Saves what is still unsaved, closes the file and empties the store.
    void Close();

    bool IsPersistent() const;
    // The settings file, or an empty path while in memory.
    std::filesystem::path FilePath() const;

    // An integer read of a string key (and the other way round) gives the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // Every key with its value, sorted by key.
    std::vector<PrefEntry> All() const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Every value in one committed transaction: a kill leaves all or none.
    void SetMany(std::span<const PrefEntry> values);

    // Retries the writes that failed; true when nothing is left unsaved.
    bool Flush();

  private:
    void Store(std::string_view key, PrefValue value);
    void Save(const std::string& key);
    std::optional<std::string> WriteThrough(const std::string& key);
    bool RetryUnsaved();
    std::optional<std::string> WriteUnsaved();
    void CloseFile();

    mutable std::mutex mutex_;
    PrefsMap values_;
    // Keys whose value in the file may differ from values_ after a failed write.
    std::set<std::string, std::less<>> unsaved_;
    PrefsDatabase database_;
    std::filesystem::path file_;
};

}  // namespace tb
