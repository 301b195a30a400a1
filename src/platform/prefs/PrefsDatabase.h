#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tb {

// The settings file: one SQLite table of key/value rows. Every write is its
// own committed transaction in WAL mode with synchronous=FULL, so a write
// that has returned survives the process being killed (and a power cut).
class PrefsDatabase {
  public:
    enum class OpenStatus {
        Ready,     // open, and its rows are loaded
        Unusable,  // the file is not a settings database we can trust
        Failed,    // the file could not be opened (permissions, locks, I/O)
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        std::string reason;  // why it is not Ready
        // The stored rows when Ready; for a file that can be read but not
        // written (Unusable), the rows it holds.
        PrefsMap values;
    };

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens or creates the file, checks that it is whole and ours, and loads
    // it. The busy timeout bounds how long a write waits for another
    // connection's lock before it fails.
    OpenResult Open(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Each returns the error text when the write did not reach the file.
    std::optional<std::string> Write(std::string_view key, const PrefValue& value);
    std::optional<std::string> Erase(std::string_view key);
    // Each key written with its value in values, or erased when values has
    // none, in one transaction: all of them reach the file or none.
    std::optional<std::string> WriteAll(const std::set<std::string, std::less<>>& keys,
                                        const PrefsMap& values);

  private:
    // The steps of opening, in order; each gives the result that ends the
    // opening when it fails.
    OpenResult CheckAndLoad();
    // Header, integrity, owner and layout, all read-only; fresh is set for a
    // new, empty file.
    std::optional<OpenResult> CheckFile(bool& fresh);
    std::optional<OpenResult> CheckLayout(const std::vector<std::string>& objects);
    // WAL and synchronous=FULL, only once the file passed its checks.
    std::optional<OpenResult> ConfigureJournal();
    std::optional<OpenResult> CreateTable();
    std::optional<OpenResult> PrepareStatements();
    OpenResult LoadRows();
    std::optional<std::string> Run(sqlite3_stmt* statement);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool inTransaction_ = false;
};

}  // namespace tb
