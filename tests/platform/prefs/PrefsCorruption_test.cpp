/*
 * Tests how PrefsStore opens when its settings file is damaged, foreign, not writable or not a
 * file at all. Most tests prepare a folder, open a store on it under a captured log, then check
 * the settings, the files left in the folder and the errors logged. A bad file is moved aside with
 * its bytes unchanged and a fresh one takes its place; where that cannot be done, the store works
 * in memory and Open returns false. Two tables of cases, kBadFiles and kUnusableFolders, drive the
 * parameterised tests.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "PrefsTestSupport.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

// Has to match the name the store itself uses, since the tests plant their files here before Open.
fs::path SettingsFile(const fs::path& folder) {
    return folder / "prefs.sqlite";
}

// The set-aside copies of the settings file (not their -wal/-shm companions).
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    // Folder entries come in no fixed order, hence the sort at the end.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A companion keeps its suffix after the move, so it starts with the same prefix as the
        // copy it belongs to and has to be told apart by its ending.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("prefs.sqlite.corrupt-") && !companion) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A real settings file, large enough to span many pages.
void WriteSettingsFile(const fs::path& folder) {
    PrefsStore store;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(store.Open(folder));
    // The values alone come to 3000 * 60 = 180000 bytes, so the middle of the file lies far behind
    // the header, where the damage cases need it.
    for (int i = 0; i < 3000; ++i) {
        store.SetString(fmt::format("key_{}", i), std::string(60, 'v'));
    }
}

// Runs one or more statements through plain SQLite, past the store's own checks. sqlite3_open
// creates a missing file, which the case of another program's database relies on.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct BadFile {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Leaves the folder as the store is to find it; nothing may still hold the file open
    // afterwards.
    std::function<void(const fs::path& folder)> make;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the struct as raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

const BadFile kBadFiles[] = {
    {"GarbageBytes",
     [](const fs::path& folder) {
         std::string bytes;
         for (int i = 0; i < 8192; ++i) {
             // A fixed pattern, the same on every run: 7, 138, 18 and so on. It does not begin
             // with the text that opens an SQLite file.
             bytes.push_back(static_cast<char>((i * 131 + 7) % 251));
         }
         test::WriteBytes(SettingsFile(folder), bytes);
     }},
    {"AFewBytes", [](const fs::path& folder) { test::WriteBytes(SettingsFile(folder), "hello"); }},
    {"TruncatedDatabase",
     [](const fs::path& folder) {
         WriteSettingsFile(folder);
         const auto file = SettingsFile(folder);
         // The header survives and still describes the whole database, but the pages of the second
         // half are gone.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"DamagedPage",
     [](const fs::path& folder) {
         // Opens and reads fine; only the integrity check sees the damage.
         WriteSettingsFile(folder);
         const auto file = SettingsFile(folder);
         std::string bytes = test::ReadBytes(file);
         // Overwrites 3000 bytes in place from the middle on, so the size and the header stay
         // right. In a file of 300000 bytes that is 150000 to 152999.
         std::fill_n(bytes.begin() + bytes.size() / 2, 3000, '\xff');
         test::WriteBytes(file, bytes);
     }},
    {"DamagedPageWithWritesStillInTheJournal",
     [](const fs::path& folder) {
         WriteSettingsFile(folder);
         const auto file = SettingsFile(folder);
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         // The last connection to close normally copies the journal into the main file and deletes
         // it. Switching that off leaves the new row in the -wal file only.
         sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         sqlite3_exec(db, "INSERT INTO prefs VALUES ('late', 1)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         // Without a journal left behind this case would be the same as DamagedPage.
         ASSERT_TRUE(fs::exists(file.string() + "-wal"));
         // The damage comes after the insert, so SQLite does not run into it while writing. The
         // test later compares both files byte for byte, so the store must not merge the journal
         // into the damaged file either.
         std::string bytes = test::ReadBytes(file);
         std::fill_n(bytes.begin() + bytes.size() / 2, 3000, '\xff');
         test::WriteBytes(file, bytes);
     }},
    {"DatabaseOfAnotherProgram",
     [](const fs::path& folder) {
         // A sound database, only without a prefs table: an integrity check alone would accept it.
         RunSql(SettingsFile(folder),
                "CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO accounts (name) VALUES ('someone');");
     }},
    {"SettingsTableOfAnotherLayout",
     [](const fs::path& folder) {
         WriteSettingsFile(folder);
         // Rows and key stay as they were; the column name is the only difference.
         RunSql(SettingsFile(folder), "ALTER TABLE prefs RENAME COLUMN value TO payload");
     }},
    // SQLite opens it, then refuses to read it ("unsupported file format").
    {"UnknownFileFormatVersion",
     [](const fs::path& folder) {
         WriteSettingsFile(folder);
         const auto file = SettingsFile(folder);
         std::string bytes = test::ReadBytes(file);
         // The number takes four bytes, 44 to 47, highest first, so changing the last one makes it
         // 9.
         bytes[47] = '\x09';  // the schema format number: 1 to 4
         test::WriteBytes(file, bytes);
     }},
    // Every write would add a row, and a later start could read an older one.
    {"SettingsTableWithoutItsPrimaryKey",
     [](const fs::path& folder) {
         WriteSettingsFile(folder);
         // The rows are copied and the table gets its old name back, so only the key constraint is
         // lost.
         RunSql(SettingsFile(folder),
                "CREATE TABLE loose (key, value);"
                "INSERT INTO loose SELECT key, value FROM prefs;"
                "DROP TABLE prefs; ALTER TABLE loose RENAME TO prefs;");
     }},
    {"SettingsTableWithOtherColumnTypes",
     [](const fs::path& folder) {
         WriteSettingsFile(folder);
         // The key is a BLOB instead of TEXT. The table is left empty, so it is the layout alone
         // that gets the file set aside.
         RunSql(SettingsFile(folder),
                "DROP TABLE prefs;"
                "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, value NOT NULL) "
                "WITHOUT ROWID;");
     }},
    {"SettingsTableWithRowids",
     [](const fs::path& folder) {
         WriteSettingsFile(folder);
         // Differs from the previous case in having the TEXT key but no WITHOUT ROWID.
         RunSql(SettingsFile(folder),
                "DROP TABLE prefs;"
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);");
     }},
    {"SettingsTableWithATriggerOfItsOwn",
     [](const fs::path& folder) {
         WriteSettingsFile(folder);
         // The table itself keeps its layout. Each insert would succeed and then empty the table,
         // so settings would vanish without an error.
         RunSql(SettingsFile(folder),
                "CREATE TRIGGER forget AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
     }},
};

class PrefsCorruptFileTest : public ::testing::TestWithParam<BadFile> {};

// Runs once for each entry of kBadFiles. Open must succeed, start empty, keep the old bytes under
// a new name and log a single error.
TEST_P(PrefsCorruptFileTest, IsSetAsideAndAFreshStoreOpens) {
    test::TempDir dir;
    GetParam().make(dir.Path());
    // The file and its journal as found (the -shm index is rebuilt by any reader).
    std::map<std::string, std::string> original;
    // Read before the store touches the folder; a file that is not there gets no entry and is not
    // compared later.
    for (const char* suffix : {"", "-wal"}) {
        if (const auto file = SettingsFile(dir.Path()).string() + suffix; fs::exists(file)) {
            original[suffix] = test::ReadBytes(file);
        }
    }

    PrefsStore store;
    {
        test::CapturedLog log;
        ASSERT_TRUE(store.Open(dir.Path()));
        EXPECT_THAT(store.All(), IsEmpty());

        const auto asides = AsideFiles(dir.Path());
        // An ASSERT, because the checks below index the first element.
        ASSERT_THAT(asides, SizeIs(1));
        EXPECT_THAT(asides[0].filename().string(),
                    MatchesRegex("prefs\\.sqlite\\.corrupt-[0-9]{8}-[0-9]{6}"));
        for (const auto& [suffix, bytes] : original) {
            // Compared as a flag: a dump of a whole database file helps nobody.
            EXPECT_TRUE(test::ReadBytes(asides[0].string() + suffix) == bytes)
                << "prefs.sqlite" << suffix << " was changed";
        }
        // Exactly one error, naming both the old path and the new one, so that the file can be
        // found again.
        EXPECT_THAT(log.Errors(), ElementsAre(AllOf(HasSubstr(store.FilePath().string()),
                                                    HasSubstr(asides[0].string()))));
    }

    // The fresh file is a sound one: it keeps what is written and sets
    // nothing else aside.
    store.SetInt("num_lives", 5);
    // Closing first makes the next read come from the file and not from memory.
    store.Close();
    test::CapturedLog log;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetInt("num_lives"), 5);
    // Still the one copy from before: the store accepts the file it made itself.
    EXPECT_THAT(AsideFiles(dir.Path()), SizeIs(1));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsCorruptFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A whole settings file whose header asks for a newer writer opens for
// reading only, so every write would fail: it is set aside, and what it
// holds goes into the fresh file, which keeps later writes.
TEST(PrefsSetAsideTest, AFileThatCanBeReadButNotWrittenKeepsItsSettingsInAFreshOne) {
    test::TempDir dir;
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("num_coins", 750);
        store.SetString("date_last_played", "12/24/2026 00:00:00");
    }
    // In WAL mode the header's write and read versions are both 2; this sets both back to 1 and
    // folds the journal into the main file. Only the write version is raised below, so the file
    // stays readable.
    RunSql(SettingsFile(dir.Path()), "PRAGMA journal_mode = DELETE;");
    std::string bytes = test::ReadBytes(SettingsFile(dir.Path()));
    ASSERT_GT(bytes.size(), 18u);
    bytes[18] = 3;  // the file format's write version: above what this program writes
    test::WriteBytes(SettingsFile(dir.Path()), bytes);

    PrefsStore store;
    {
        test::CapturedLog log;
        ASSERT_TRUE(store.Open(dir.Path()));
        EXPECT_EQ(store.GetInt("num_coins"), 750);
        EXPECT_EQ(store.GetString("date_last_played"), "12/24/2026 00:00:00");
        EXPECT_THAT(AsideFiles(dir.Path()), SizeIs(1));
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("can be read but not written")));
    }
    store.SetInt("num_lives", 4);
    store.Close();
    test::CapturedLog log;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetInt("num_coins"), 750) << "the kept settings are in the fresh file";
    EXPECT_EQ(store.GetInt("num_lives"), 4) << "and it keeps what is written after";
    EXPECT_THAT(AsideFiles(dir.Path()), SizeIs(1));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

// Opening a pipe would block start-up. A pipe in the file's place or a
// journal's is set aside like a damaged file, unopened.
TEST(PrefsSetAsideTest, APipeNamedLikeTheFileIsSetAsideUnopened) {
    // Each name gets a folder of its own. For the two journal names the settings file itself does
    // not exist.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        test::TempDir dir;
        const std::string path = SettingsFile(dir.Path()).string() + suffix;
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        PrefsStore store;
        test::CapturedLog log;
        // If the store opened the pipe, the test would hang here instead of failing.
        ASSERT_TRUE(store.Open(dir.Path())) << suffix;
        EXPECT_TRUE(store.IsPersistent()) << suffix;
        std::vector<fs::path> moved;
        // AsideFiles would leave out the moved -wal and -shm pipes, so the folder is searched
        // directly.
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) {
                moved.push_back(entry.path());
            }
        }
        ASSERT_THAT(moved, SizeIs(1)) << suffix;
        EXPECT_TRUE(moved[0].string().ends_with(suffix)) << moved[0];
        // Asks for the type without opening the pipe, and shows that the pipe itself was moved,
        // not replaced by a copy.
        EXPECT_EQ(fs::status(moved[0]).type(), fs::file_type::fifo) << suffix;
        EXPECT_THAT(log.Errors(),
                    ElementsAre(AllOf(HasSubstr("not a regular file"), HasSubstr("moved it to"))))
            << suffix;
        store.SetInt("num_lives", 4);
        store.Close();
        // The reopening shows that the pipe no longer stands in the way of a real file.
        ASSERT_TRUE(store.Open(dir.Path()));
        EXPECT_EQ(store.GetInt("num_lives"), 4) << suffix;
    }
}

// A journal left behind would lie beside the fresh database, to which it does not belong. Moved
// under the same new base name, it stays paired with its own file.
TEST(PrefsSetAsideTest, CompanionFilesMoveWithTheFile) {
    test::TempDir dir;
    const auto file = SettingsFile(dir.Path());
    test::WriteBytes(file, std::string(4096, 'x'));
    test::WriteBytes(file.string() + "-wal", "old journal");
    test::WriteBytes(file.string() + "-shm", "old index");

    test::CapturedLog log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    const auto asides = AsideFiles(dir.Path());
    ASSERT_THAT(asides, SizeIs(1));
    EXPECT_EQ(test::ReadBytes(asides[0].string() + "-wal"), "old journal");
    EXPECT_EQ(test::ReadBytes(asides[0].string() + "-shm"), "old index");
}

TEST(PrefsSetAsideTest, EarlierCopiesAreNeverOverwritten) {
    test::TempDir dir;
    std::set<std::string> written;
    // The rounds can fall within one second, and the names carry a time stamp only to the second,
    // so the store has to find a free name by itself.
    for (int copy = 0; copy < 3; ++copy) {
        // The number makes each content different, so a copy that was overwritten would be missing
        // from the set compared at the end.
        const std::string bytes = fmt::format("broken copy {}", copy) + std::string(600, '#');
        test::WriteBytes(SettingsFile(dir.Path()), bytes);
        written.insert(bytes);
        test::CapturedLog log;
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
    }
    std::set<std::string> kept;
    for (const auto& aside : AsideFiles(dir.Path())) {
        kept.insert(test::ReadBytes(aside));
    }
    EXPECT_EQ(kept, written);
}

TEST(PrefsSetAsideTest, AnEmptyFileIsAFreshStoreNotACorruptOne) {
    // What a crash right after the file was created leaves behind.
    test::TempDir dir;
    // SQLite takes a file of zero bytes for a new database, so there is nothing to save or report.
    test::WriteBytes(SettingsFile(dir.Path()), "");
    test::CapturedLog log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    store.SetInt("coins", 10);
    store.Close();
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_THAT(AsideFiles(dir.Path()), IsEmpty());
    EXPECT_THAT(log.Errors(), IsEmpty());
}

// Where no file can be used the game goes on with the settings in memory.
struct UnusableFolder {
    const char* name;
    // Prepares the temporary folder and returns the path to hand to Open, which need not be the
    // temporary folder itself.
    std::function<fs::path(const fs::path& temp)> make;
    bool needsPermissions = false;  // root ignores permission bits
};

void PrintTo(const UnusableFolder& folder, std::ostream* out) {
    *out << folder.name;
}

const UnusableFolder kUnusableFolders[] = {
    {"NoFolderGiven", [](const fs::path&) { return fs::path(); }},
    {"FolderIsAFile",
     [](const fs::path& temp) {
         test::WriteBytes(temp / "blocker", "a file");
         return temp / "blocker";
     }},
    {"ParentIsAFile",
     [](const fs::path& temp) {
         test::WriteBytes(temp / "blocker", "a file");
         return temp / "blocker" / "settings";
     }},
    {"SettingsFileIsAFolder",
     [](const fs::path& temp) {
         // Unlike a pipe of that name, a folder is not moved aside; the test expects no set-aside
         // copy.
         fs::create_directories(temp / "prefs.sqlite");
         return temp;
     }},
    {"ReadOnlyFolder",
     [](const fs::path& temp) {
         fs::create_directories(temp / "locked");
         // The folder can be listed and entered, but no file can be created in it.
         fs::permissions(temp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return temp / "locked";
     },
     true},
};

class PrefsUnusableFolderTest : public ::testing::TestWithParam<UnusableFolder> {};

TEST_P(PrefsUnusableFolderTest, FallsBackToMemoryWithAnError) {
    // Checked before the folder is made: root could write to it, and Open would then succeed.
    if (GetParam().needsPermissions && geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not bind root";
    }
    test::TempDir dir;
    const fs::path folder = GetParam().make(dir.Path());

    test::CapturedLog log;
    PrefsStore store;
    // False says only that nothing will be saved; the store stays usable, as the reads and writes
    // below show.
    EXPECT_FALSE(store.Open(folder));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_THAT(log.Errors(), SizeIs(1));

    EXPECT_NO_THROW(store.SetInt("coins", 10));
    EXPECT_NO_THROW(store.SetString("player_name", "Berry"));
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(store.GetString("player_name"), "Berry");
    EXPECT_THAT(log.Errors(), SizeIs(1));  // writes in memory are not failures
    EXPECT_THAT(AsideFiles(dir.Path()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsUnusableFolderTest, ::testing::ValuesIn(kUnusableFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsSetAsideTest, ACorruptFileThatCannotBeMovedIsLeftAloneAndMemoryIsUsed) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not bind root";
    }
    test::TempDir dir;
    const auto folder = dir.Path() / "locked";
    fs::create_directories(folder);
    // Written while the folder still allows it; the permissions are taken away afterwards.
    test::WriteBytes(SettingsFile(folder), std::string(4096, 'x'));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    test::CapturedLog log;
    PrefsStore store;
    // Moving a file needs write permission on its folder, so neither the rename nor a fresh file
    // is possible.
    EXPECT_FALSE(store.Open(folder));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(SettingsFile(folder).string())));
    EXPECT_TRUE(test::ReadBytes(SettingsFile(folder)) == std::string(4096, 'x'));
    // Files can be deleted only from a writable folder, so the rights are given back before the
    // temporary folder goes.
    fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
}  // namespace tb
