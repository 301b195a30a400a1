#include "PrefsDatabase.h"

#include <SDL.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "platform/log/Log.h"

namespace tb {
namespace {

// Marks the file as ours in its header ("Tbpr"), so that a database of some
// other program is never taken for our settings.
constexpr int kApplicationId = 0x54627072;
constexpr int kSchemaVersion = 1;

struct QueryResult {
    int code = SQLITE_OK;
    std::string message;

    bool Ok() const { return code == SQLITE_OK; }
    // Damage or a file that is no database at all, as opposed to a file we
    // merely cannot reach right now.
    bool MeansUnusable() const {
        const int primary = code & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    }
};

// Runs a statement without parameters, handing each row to onRow.
QueryResult Query(sqlite3* db, const char* sql,
                  const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (onRow) {
                onRow(statement);
            }
        }
        if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    QueryResult result{code, code == SQLITE_OK ? std::string() : sqlite3_errmsg(db)};
    sqlite3_finalize(statement);
    return result;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// sqlite3_bind_text64 binds SQL NULL for a null pointer; an empty key or
// value must stay an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// True when the file is there and does not start like a database. Such a
// file is never handed to SQLite, which would delete or rewrite the -wal and
// -shm files beside it that we want to keep with it.
bool HasForeignHeader(const std::filesystem::path& file) {
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) {
        return false;  // missing (SQLite creates it) or unreadable (SQLite says why)
    }
    char header[16] = {};
    const std::size_t read = SDL_RWread(in, header, 1, sizeof header);
    SDL_RWclose(in);
    // An empty file is a database with nothing in it yet.
    return read > 0 && (read < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0);
}

// SQLite keeps a database's state in the file and its journals.
constexpr std::string_view kFileSuffixes[] = {"", "-wal", "-shm", "-journal"};

// Why the file or one of its journals is a pipe, a device or a socket, or
// nothing. Opening a pipe would block start-up, so this is checked without
// opening anything.
std::optional<std::string> NotARegularFile(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    for (std::string_view suffix : kFileSuffixes) {
        const fs::path path(file.string() + std::string(suffix));
        std::error_code ec;
        const fs::file_type type = fs::status(path, ec).type();
        // A status that cannot be read is left to SQLite, which says why, and
        // so is a folder, which SQLite cannot open: nothing is moved then.
        if (!ec && type != fs::file_type::not_found && type != fs::file_type::regular &&
            type != fs::file_type::directory) {
            return fmt::format("{} is not a regular file",
                               suffix.empty() ? "it" : fmt::format("its {} file", suffix));
        }
    }
    return std::nullopt;
}

PrefsDatabase::OpenResult Unusable(std::string reason) {
    return {PrefsDatabase::OpenStatus::Unusable, std::move(reason), {}};
}

PrefsDatabase::OpenResult FailedWith(const QueryResult& query) {
    return {query.MeansUnusable() ? PrefsDatabase::OpenStatus::Unusable
                                  : PrefsDatabase::OpenStatus::Failed,
            query.message,
            {}};
}

// A read of a file that opened failing with SQLite's plain error means the
// file says something SQLite cannot take (a file format version it does not
// know, a schema it cannot parse): it is unusable, not out of reach.
PrefsDatabase::OpenResult CheckFailedWith(const QueryResult& query) {
    if ((query.code & 0xff) == SQLITE_ERROR) {
        return Unusable(query.message);
    }
    return FailedWith(query);
}

}  // namespace

PrefsDatabase::~PrefsDatabase() {
    Close();
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file,
                                              std::chrono::milliseconds busyTimeout) {
    Close();
    if (std::optional<std::string> reason = NotARegularFile(file)) {
        return Unusable(std::move(*reason));
    }
    if (HasForeignHeader(file)) {
        return Unusable("it is not a database file");
    }
    const int code =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        OpenResult result{OpenStatus::Failed, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code), {}};
        Close();
        return result;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
    OpenResult result = CheckAndLoad();
    if (result.status != OpenStatus::Ready) {
        // Closing the last connection would checkpoint the WAL into the main
        // file and delete it; a file we reject stays as it was found.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
    }
    return result;
}

PrefsDatabase::OpenResult PrefsDatabase::CheckAndLoad() {
    // Read-only checks first: a damaged or foreign file is left exactly as it
    // was found, and only a file that passes them is switched to WAL.
    bool fresh = false;
    if (std::optional<OpenResult> fault = CheckFile(fresh)) {
        return *fault;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // Its header asks for a newer writer: every write would fail. Its
        // rows go with the verdict, for the fresh file that takes its place.
        OpenResult readable = LoadRows();
        if (readable.status != OpenStatus::Ready) {
            return readable;
        }
        readable.status = OpenStatus::Unusable;
        readable.reason = "it can be read but not written";
        return readable;
    }
    if (std::optional<OpenResult> fault = ConfigureJournal()) {
        return *fault;
    }
    if (fresh) {
        if (std::optional<OpenResult> fault = CreateTable()) {
            return *fault;
        }
    }
    if (std::optional<OpenResult> fault = PrepareStatements()) {
        return *fault;
    }
    return LoadRows();
}

std::optional<PrefsDatabase::OpenResult> PrefsDatabase::CheckFile(bool& fresh) {
    std::int64_t applicationId = 0;
    if (auto query =
            Query(db_, "PRAGMA application_id",
                  [&](sqlite3_stmt* row) { applicationId = sqlite3_column_int64(row, 0); });
        !query.Ok()) {
        return CheckFailedWith(query);
    }
    std::string integrity;
    if (auto query = Query(db_, "PRAGMA integrity_check(1)",
                           [&](sqlite3_stmt* row) { integrity = ColumnText(row, 0); });
        !query.Ok()) {
        return CheckFailedWith(query);
    }
    if (integrity != "ok") {
        return Unusable(fmt::format("integrity check failed: {}", integrity));
    }
    std::vector<std::string> objects;
    if (auto query = Query(db_, "SELECT type || ' ' || name FROM sqlite_schema ORDER BY name",
                           [&](sqlite3_stmt* row) { objects.push_back(ColumnText(row, 0)); });
        !query.Ok()) {
        return CheckFailedWith(query);
    }
    fresh = applicationId == 0 && objects.empty();
    if (fresh) {
        return std::nullopt;
    }
    if (applicationId != kApplicationId) {
        return Unusable("it is a database of another program");
    }
    return CheckLayout(objects);
}

std::optional<PrefsDatabase::OpenResult> PrefsDatabase::CheckLayout(
    const std::vector<std::string>& objects) {
    // Exactly the table CreateTable makes: without its primary key every write
    // would add a row and a later start could read an older one; a trigger or
    // an index of its own could change what a write does. (A table with rowids
    // would show its key's own index here.)
    if (objects != std::vector<std::string>{"table prefs"}) {
        return Unusable("its settings table has an unexpected layout");
    }
    std::vector<std::string> columns;
    if (auto query = Query(db_,
                           "SELECT name || ' ' || upper(type) || ' ' || \"notnull\" || ' ' || pk "
                           "FROM pragma_table_info('prefs') ORDER BY cid",
                           [&](sqlite3_stmt* row) { columns.push_back(ColumnText(row, 0)); });
        !query.Ok()) {
        return CheckFailedWith(query);
    }
    if (columns != std::vector<std::string>{"key TEXT 1 1", "value  1 0"}) {
        return Unusable("its settings table has an unexpected layout");
    }
    return std::nullopt;
}

std::optional<PrefsDatabase::OpenResult> PrefsDatabase::ConfigureJournal() {
    std::string journalMode;
    const auto wal = Query(db_, "PRAGMA journal_mode = WAL",
                           [&](sqlite3_stmt* row) { journalMode = ColumnText(row, 0); });
    if (!wal.Ok() || journalMode != "wal") {
        // Still durable with synchronous=FULL, only slower; worth knowing.
        Log::Warning(fmt::format("The settings file could not switch to WAL mode ({})",
                                 wal.Ok() ? journalMode : wal.message));
    }
    if (auto query = Query(db_, "PRAGMA synchronous = FULL"); !query.Ok()) {
        return FailedWith(query);
    }
    return std::nullopt;
}

std::optional<PrefsDatabase::OpenResult> PrefsDatabase::CreateTable() {
    const std::string schema = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
        "WITHOUT ROWID;"
        "PRAGMA application_id = {};"
        "PRAGMA user_version = {};"
        "COMMIT;",
        kApplicationId, kSchemaVersion);
    char* error = nullptr;
    if (sqlite3_exec(db_, schema.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        OpenResult result{OpenStatus::Failed, error ? error : sqlite3_errmsg(db_), {}};
        sqlite3_free(error);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    return std::nullopt;
}

std::optional<PrefsDatabase::OpenResult> PrefsDatabase::PrepareStatements() {
    for (auto [sql, statement] :
         {std::pair{"INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &upsert_},
          std::pair{"DELETE FROM prefs WHERE key = ?1", &erase_}}) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            return OpenResult{OpenStatus::Failed, sqlite3_errmsg(db_), {}};
        }
    }
    return std::nullopt;
}

PrefsDatabase::OpenResult PrefsDatabase::LoadRows() {
    OpenResult result{OpenStatus::Ready, {}, {}};
    int ignored = 0;
    const auto load = Query(db_, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
        std::string key = ColumnText(row, 0);
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                const std::int64_t value = sqlite3_column_int64(row, 1);
                if (value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max()) {
                    result.values.emplace(std::move(key), static_cast<std::int32_t>(value));
                    return;
                }
                break;
            }
            case SQLITE_TEXT:
                result.values.emplace(std::move(key), ColumnText(row, 1));
                return;
            default:
                break;
        }
        ++ignored;
    });
    if (!load.Ok()) {
        return FailedWith(load);
    }
    if (ignored > 0) {
        Log::Warning(fmt::format(
            "Ignored {} stored settings that are neither 32-bit integers nor text", ignored));
    }
    return result;
}

void PrefsDatabase::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    if (db_) {
        // The last connection to close checkpoints the WAL into the file.
        if (sqlite3_close(db_) != SQLITE_OK) {
            Log::Error(fmt::format("Could not close the settings file: {}", sqlite3_errmsg(db_)));
            sqlite3_close_v2(db_);
        }
        db_ = nullptr;
    }
}

std::optional<std::string> PrefsDatabase::Write(std::string_view key, const PrefValue& value) {
    if (!db_) {
        return "the settings file is not open";
    }
    BindText(upsert_, 1, key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else {
        BindText(upsert_, 2, std::get<std::string>(value));
    }
    return Run(upsert_);
}

std::optional<std::string> PrefsDatabase::Erase(std::string_view key) {
    if (!db_) {
        return "the settings file is not open";
    }
    BindText(erase_, 1, key);
    return Run(erase_);
}

std::optional<std::string> PrefsDatabase::WriteAll(const std::set<std::string, std::less<>>& keys,
                                                   const PrefsMap& values) {
    if (!db_) {
        return "the settings file is not open";
    }
    if (keys.size() == 1) {
        const auto it = values.find(*keys.begin());
        return it == values.end() ? Erase(*keys.begin()) : Write(*keys.begin(), it->second);
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return std::string(sqlite3_errmsg(db_));
    }
    inTransaction_ = true;
    std::optional<std::string> error;
    for (const std::string& key : keys) {
        const auto it = values.find(key);
        error = it == values.end() ? Erase(key) : Write(key, it->second);
        if (error) {
            break;
        }
    }
    inTransaction_ = false;
    if (!error && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
    }
    if (error && !sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return error;
}

std::optional<std::string> PrefsDatabase::Run(sqlite3_stmt* statement) {
    // Outside a transaction each statement commits on its own.
    std::optional<std::string> error;
    if (sqlite3_step(statement) != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!inTransaction_ && !sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return error;
}

}  // namespace tb
