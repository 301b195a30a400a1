/*
 * Keeps every setting in a map in memory, answers reads from it, and writes each change through to
 * a SQLite file when one is open. A key whose write failed is remembered as unsaved, and its
 * current value, or its deletion, is written again after the next successful save, in SetMany, on
 * Flush or before closing. Public methods take the mutex; the private helpers that save and close
 * rely on the caller holding it. When the file cannot be opened the map still works alone, and
 * nothing is marked unsaved.
 */
#include "PrefsStore.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <array>
#include <ctime>

#include "Prefs.h"
#include "platform/log/Log.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMemoryOnly = "settings will last only until the game quits";

// SQLite keeps a database's state in the file and its journals; they move together.
constexpr std::array<std::string_view, 4> kFileSuffixes = {"", "-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    // Joined as text because the path operator / would make the suffix a child of the file instead
    // of part of its name.
    return fs::path(file.string() + std::string(suffix));
}

// "prefs.sqlite.corrupt-YYYYMMDD-HHMMSS" beside the file, with "-2", "-3", ...
// appended when an earlier one from the same second is there.
fs::path FreeAsideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string base = fmt::format("{}.corrupt-{:%Y%m%d-%H%M%S}", file.string(), local);
    for (int attempt = 1;; ++attempt) {
        const fs::path aside = attempt == 1 ? base : fmt::format("{}-{}", base, attempt);
        std::error_code ec;
        bool taken = false;
        for (std::string_view suffix : kFileSuffixes) {
            // A name counts as free only if none of its four companions exists, as a leftover
            // "-wal" would otherwise be replaced by the rename or end up beside a database it does
            // not belong to. The link itself is examined, so a dangling link also takes the name.
            taken = taken || fs::symlink_status(WithSuffix(aside, suffix), ec).type() !=
                                 fs::file_type::not_found;
        }
        if (!taken) {
            return aside;
        }
    }
}

// Moves the file and its companions aside; the name they went to, or the error.
std::variant<fs::path, std::string> SetAside(const fs::path& file) {
    // One base name serves all four files, so each journal still carries its database's name plus
    // the suffix and SQLite can pair them.
    const fs::path aside = FreeAsideName(file);
    for (std::string_view suffix : kFileSuffixes) {
        const fs::path from = WithSuffix(file, suffix);
        std::error_code ec;
        // Journals are often absent, so a missing one is skipped and is no error.
        if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) {
            continue;
        }
        fs::rename(from, WithSuffix(aside, suffix), ec);
        if (ec) {
            return fmt::format("{}: {}", from.string(), ec.message());
        }
    }
    return aside;
}

}  // namespace

PrefsStore::~PrefsStore() {
    // Uninstalled before closing, so that new calls through Prefs no longer pick this store while
    // it shuts down.
    Prefs::Forget(this);
    Close();
}

bool PrefsStore::Open(const fs::path& folder, std::chrono::milliseconds busyTimeout) {
    std::lock_guard lock(mutex_);
    // Must come before the maps are cleared: closing retries the unsaved keys, and their values
    // are read from values_.
    CloseFile();
    values_.clear();
    unsaved_.clear();

    if (folder.empty()) {
        Log::Error(fmt::format("No folder was given for the settings file; {}", kMemoryOnly));
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error(fmt::format("Could not create the settings folder {}: {}; {}", folder.string(),
                               ec.message(), kMemoryOnly));
        return false;
    }

    const fs::path file = folder / kFileName;
    auto result = database_.Open(file, busyTimeout);
    PrefsMap carried;
    if (result.status == PrefsDatabase::OpenStatus::Unusable) {
        // Filled only when the rejected file could be read but not written; for other unusable
        // files it is empty.
        carried = std::move(result.values);
        auto moved = SetAside(file);
        if (const auto* error = std::get_if<std::string>(&moved)) {
            Log::Error(fmt::format(
                "The settings file {} cannot be used ({}) and could not be moved aside ({}); {}",
                file.string(), result.reason, *error, kMemoryOnly));
            return false;
        }
        Log::Error(fmt::format(
            "The settings file {} cannot be used ({}); moved it to {} and started fresh settings",
            file.string(), result.reason, std::get<fs::path>(moved).string()));
        // The old file and its journals have left this path, so the second attempt creates an
        // empty database. Its result goes through the same check as a first attempt.
        result = database_.Open(file, busyTimeout);
    }
    if (result.status != PrefsDatabase::OpenStatus::Ready) {
        Log::Error(fmt::format("Could not open the settings file {} ({}); {}", file.string(),
                               result.reason, kMemoryOnly));
        return false;
    }
    values_ = std::move(result.values);
    if (!carried.empty()) {
        // What the set-aside file could still tell (it could be read, not
        // written) is the player's: it goes into the fresh file.
        std::set<std::string, std::less<>> keys;
        for (const auto& [key, value] : carried) {
            keys.insert(key);
        }
        // Writes from carried because values_ does not hold these rows yet.
        if (const auto error = database_.WriteAll(keys, carried)) {
            Log::Error(fmt::format("Could not copy {} settings into the fresh file: {}",
                                   carried.size(), *error));
            // Left for a later retry. The merge into values_ below is needed for that, since an
            // unsaved key without a value there would be erased from the file.
            unsaved_.insert(keys.begin(), keys.end());
        } else {
            Log::Info(fmt::format("Kept {} settings from the set-aside file", carried.size()));
        }
        for (auto& [key, value] : carried) {
            values_.insert_or_assign(key, std::move(value));
        }
    }
    file_ = file;
    return true;
}

void PrefsStore::Close() {
    std::lock_guard lock(mutex_);
    CloseFile();
    values_.clear();
    unsaved_.clear();
}

void PrefsStore::CloseFile() {
    if (!database_.IsOpen()) {
        return;
    }
    // Last chance for failed writes: after this the database is closed and the callers drop the
    // map.
    if (!unsaved_.empty() && !RetryUnsaved()) {
        Log::Error(fmt::format("{} settings could not be saved to {} before closing it",
                               unsaved_.size(), file_.string()));
    }
    database_.Close();
    file_.clear();
}

bool PrefsStore::IsPersistent() const {
    std::lock_guard lock(mutex_);
    return database_.IsOpen();
}

fs::path PrefsStore::FilePath() const {
    std::lock_guard lock(mutex_);
    return file_;
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::int32_t>(&it->second);
    // A value of the other type counts as missing: a setting stored as the text "7" gives the
    // default here, not 7.
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(defaultValue);
    }
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

std::vector<PrefEntry> PrefsStore::All() const {
    std::lock_guard lock(mutex_);
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        entries.push_back({key, value});
    }
    return entries;
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) {
    Store(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

void PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    // A key that is gone from the map but still unsaved had its deletion fail, so its row may
    // remain in the file and the erase is tried again.
    if (it == values_.end() && !unsaved_.contains(key)) {
        return;
    }
    const std::string owned(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
    Save(owned);
}

void PrefsStore::SetMany(std::span<const PrefEntry> values) {
    std::lock_guard lock(mutex_);
    // Taken before the loop, which adds this call's own keys to the same set.
    const bool earlierFailed = !unsaved_.empty();
    bool changed = false;
    for (const PrefEntry& entry : values) {
        auto it = values_.find(entry.key);
        if (it == values_.end()) {
            // When a key occurs twice in the input, the later value wins and the key is still
            // written once.
            values_.emplace(entry.key, entry.value);
        } else if (it->second == entry.value && !unsaved_.contains(entry.key)) {
            continue;  // already in the file
        } else {
            it->second = entry.value;
        }
        changed = true;
        if (database_.IsOpen()) {
            // Marked before any write, so that one transaction covers the batch and older
            // failures: with "a" waiting, setting "b" and "c" writes all three or none.
            unsaved_.insert(entry.key);
        }
    }
    if (!changed || !database_.IsOpen()) {
        return;
    }
    // Counted now because a successful write empties the set.
    const std::size_t waiting = unsaved_.size();
    if (auto error = WriteUnsaved()) {
        Log::Error(fmt::format("Could not save {} settings together: {}", waiting, *error));
    } else if (earlierFailed) {
        Log::Info(fmt::format("Saved {} settings whose earlier writes had failed", waiting));
    }
}

bool PrefsStore::Flush() {
    std::lock_guard lock(mutex_);
    // Also true for a store without a file, where no key is ever waiting.
    return unsaved_.empty() || RetryUnsaved();
}

void PrefsStore::Store(std::string_view key, PrefValue value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else if (it->second == value && !unsaved_.contains(key)) {
        return;  // already in the file: spare the disk a write
    } else {
        it->second = std::move(value);
    }
    Save(it->first);
}

void PrefsStore::Save(const std::string& key) {
    if (!database_.IsOpen()) {
        return;
    }
    if (auto error = WriteThrough(key)) {
        Log::Error(fmt::format("Could not save the setting \"{}\": {}", key, *error));
        // The map keeps the new value, so reads already see it while the file lags behind.
        unsaved_.insert(key);
        return;
    }
    unsaved_.erase(key);
    if (!unsaved_.empty()) {
        // A write just succeeded, so earlier failures may now succeed too: if "a" failed and "b"
        // is saved, "a" follows at once. If the retry fails, its keys simply stay in the set.
        RetryUnsaved();
    }
}

std::optional<std::string> PrefsStore::WriteThrough(const std::string& key) {
    const auto it = values_.find(key);
    // Absence from the map stands for a deletion, so callers must update values_ before saving.
    return it == values_.end() ? database_.Erase(key) : database_.Write(key, it->second);
}

std::optional<std::string> PrefsStore::WriteUnsaved() {
    if (auto error = database_.WriteAll(unsaved_, values_)) {
        return error;
    }
    // Reached only after the commit; on an error the set stays whole, matching a transaction that
    // wrote nothing.
    unsaved_.clear();
    return std::nullopt;
}

// Every unsaved key goes in one transaction, so values set together (and
// those whose writes failed together) reach the file together.
bool PrefsStore::RetryUnsaved() {
    const std::size_t waiting = unsaved_.size();
    // A returned value is the error text, so true here means failure.
    if (WriteUnsaved()) {
        return false;  // still failing; the first failure was logged
    }
    Log::Info(fmt::format("Saved {} settings whose earlier writes had failed", waiting));
    return true;
}

}  // namespace tb
