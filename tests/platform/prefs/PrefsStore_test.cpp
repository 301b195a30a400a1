/*
 * Exercises a key-value store of integers and strings that keeps its data in memory and in an
 * SQLite file. Most tests write through the store, close and reopen it, and compare what comes
 * back, so both the live copy and the file are checked. The failure tests open a second SQLite
 * connection to the same file and hold its lock so that writes fail, then release it and read the
 * file through a fresh store.
 */
#include "platform/prefs/PrefsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <limits>

#include "PrefsTestSupport.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class PrefsStoreTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a store
    // that did not open.
    void SetUp() override { ASSERT_TRUE(store.Open(dir.Path())); }

    // Drops everything held in memory and loads the file again.
    void Reopen() {
        store.Close();
        // ASSERT_TRUE returns only from this helper, so after a failed open the calling test still
        // goes on to its next line.
        ASSERT_TRUE(store.Open(dir.Path()));
    }

    // Declared before the store because members are destroyed in reverse order: the store goes
    // first, while its folder object still exists.
    test::TempDir dir;
    PrefsStore store;
};

TEST_F(PrefsStoreTest, ValuesSurviveCloseAndReopenSortedByKey) {
    const std::string longText(100'000, 'b');
    store.SetString("player_name", "Berry");
    store.SetInt("level_score_2", 1200);
    store.SetInt("level_score_10", 900);
    store.SetInt("coins", std::numeric_limits<std::int32_t>::max());
    store.SetInt("debt", std::numeric_limits<std::int32_t>::min());
    store.SetInt("zero", 0);
    store.SetString("empty", "");
    store.SetString("long", longText);
    store.SetInt("gone", 1);
    store.DeleteKey("gone");

    // The order is that of the characters, not of the numbers in the keys: "level_score_10" comes
    // before "level_score_2" because '1' sorts before '2'. "gone" is absent since it was deleted,
    // while zero and the empty string count as stored values.
    const std::vector<PrefEntry> expected = {
        {"coins", std::numeric_limits<std::int32_t>::max()},
        {"debt", std::numeric_limits<std::int32_t>::min()},
        {"empty", std::string()},
        {"level_score_10", 900},
        {"level_score_2", 1200},
        {"long", longText},
        {"player_name", std::string("Berry")},
        {"zero", 0},
    };
    EXPECT_EQ(store.All(), expected);
    Reopen();
    // The same list must come back from the file, which also proves that the deletion was saved
    // and that the limits of int32 and the long text were not cut.
    EXPECT_EQ(store.All(), expected);
}

TEST_F(PrefsStoreTest, AKeyHoldsOneValueAndReadsOfTheOtherTypeGiveTheDefault) {
    // The key doubles as the case's name. Because each case has its own key, they can share one
    // store without touching each other.
    struct Case {
        std::string key;
        std::function<void(PrefsStore&, const std::string&)> write;
        std::int32_t expectedInt;    // GetInt(key, -1)
        std::string expectedString;  // GetString(key, "default")
    };
    const std::vector<Case> cases = {
        {"string over int",
         [](PrefsStore& s, const std::string& k) {
             s.SetInt(k, 7);
             s.SetString(k, "seven");
         },
         -1, "seven"},
        {"int over string",
         [](PrefsStore& s, const std::string& k) {
             s.SetString(k, "seven");
             s.SetInt(k, 7);
         },
         7, "default"},
        {"int over int",
         [](PrefsStore& s, const std::string& k) {
             s.SetInt(k, 7);
             s.SetInt(k, 8);
         },
         8, "default"},
        {"string over string",
         [](PrefsStore& s, const std::string& k) {
             s.SetString(k, "seven");
             s.SetString(k, "eight");
         },
         -1, "eight"},
        {"digits as a string stay a string",
         [](PrefsStore& s, const std::string& k) { s.SetString(k, "42"); }, -1, "42"},
    };
    // All cases are written before any is checked, so a write that disturbed another key would
    // show.
    for (const auto& c : cases) {
        c.write(store, c.key);
    }
    // The first pass reads the values just written and the second those loaded from the file; a
    // type left over from an earlier write would differ in one of them.
    for (bool reopened : {false, true}) {
        if (reopened) {
            Reopen();
        }
        // Nine writes to five keys must leave five entries: writing the other type replaces the
        // old value instead of adding a second one beside it.
        EXPECT_EQ(store.All().size(), cases.size());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key + (reopened ? " (reopened)" : ""));
            EXPECT_TRUE(store.HasKey(c.key));
            EXPECT_EQ(store.GetInt(c.key, -1), c.expectedInt);
            EXPECT_EQ(store.GetString(c.key, "default"), c.expectedString);
        }
    }
}

TEST_F(PrefsStoreTest, HasKeyAndDeleteKey) {
    // The capture spans the whole test, so the closing check also covers the missing key, the
    // deletion of a key never set, and both reopens.
    test::CapturedLog log;
    EXPECT_FALSE(store.HasKey("num_lives"));
    EXPECT_EQ(store.GetInt("num_lives", 5), 5);

    store.SetInt("num_lives", 0);  // a zero is still a stored value
    store.SetString("player_name", "");
    EXPECT_TRUE(store.HasKey("num_lives"));
    EXPECT_TRUE(store.HasKey("player_name"));

    store.DeleteKey("num_lives");
    store.DeleteKey("never_set");
    EXPECT_FALSE(store.HasKey("num_lives"));
    EXPECT_EQ(store.GetInt("num_lives", 5), 5);

    Reopen();
    EXPECT_FALSE(store.HasKey("num_lives"));
    EXPECT_TRUE(store.HasKey("player_name"));

    // A deleted key can be set again, and the new value has to outlive the next reopen.
    store.SetInt("num_lives", 3);
    Reopen();
    EXPECT_EQ(store.GetInt("num_lives", 5), 3);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(PrefsStoreTest, KeysAndValuesAreStoredVerbatim) {
    // Each text serves as key and as value, so quotes, SQL fragments, parameter marks, format
    // marks and line breaks are tried in both roles. The last one is built with its length of 10,
    // because without it the string would end at the NUL and hold only "nul".
    const std::vector<std::string> texts = {
        "",
        "it's",
        "say \"cheese\"",
        "two  spaces and a trailing one ",
        " leading space",
        "ключ",
        "🍓 berry",
        "'); DROP TABLE prefs; --",
        "key = ?1 OR 1=1",
        "%s %n {} {0}",
        "line\nbreak\ttab",
        std::string("nul\0inside", 10),
    };
    PrefsMap expected;
    for (const auto& text : texts) {
        store.SetString(text, text);
        expected.emplace(text, text);
        // The prefix keeps this integer from replacing the string stored under the bare text. The
        // value is the length in bytes: "it's" gives 4 under "int:it's", and the empty text gives
        // 0 under "int:".
        store.SetInt("int:" + text, static_cast<std::int32_t>(text.size()));
        expected.emplace("int:" + text, static_cast<std::int32_t>(text.size()));
    }
    Reopen();
    std::vector<PrefEntry> expectedEntries;
    // The map's own order is taken as the order in which All() must list the entries.
    for (const auto& [key, value] : expected) {
        expectedEntries.push_back({key, value});
    }
    EXPECT_EQ(store.All(), expectedEntries);
}

TEST(PrefsStoreFileTest, CreatesItsFolderAndKeepsTheFileInWalMode) {
    test::TempDir dir;
    const auto folder = dir.Path() / "not" / "there" / "yet";
    PrefsStore store;
    ASSERT_TRUE(store.Open(folder));
    EXPECT_EQ(store.FilePath(), folder / "prefs.sqlite");
    store.SetInt("coins", 1);

    sqlite3* db = nullptr;
    // WAL mode is recorded in the database file itself, so a separate read-only connection can see
    // it while the store is still open.
    ASSERT_EQ(sqlite3_open_v2(store.FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    std::string mode;
    // The callback runs once for each result row and returns 0 to let the query go on. If the
    // query failed, mode would stay empty and the check below would fail.
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &mode, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(mode, "wal");
}

// Values set together are written in one transaction: they survive a reopen,
// a value already stored is not written again, and a store in memory keeps
// them with nothing left to save.
TEST_F(PrefsStoreTest, ValuesSetTogetherAreKeptTogether) {
    // Stored beforehand so that the set below replaces one value and adds two.
    store.SetInt("next_level", 4);
    const PrefEntry win[] = {{"next_level", 5}, {"level_stars_4", 2}, {"level_score_4", 300}};
    store.SetMany(win);
    Reopen();
    EXPECT_EQ(store.GetInt("next_level"), 5);
    EXPECT_EQ(store.GetInt("level_stars_4"), 2);
    EXPECT_EQ(store.GetInt("level_score_4"), 300);
    // An empty set is accepted.
    store.SetMany({});

    // This store is never opened, so it has no file to write to.
    PrefsStore memory;
    memory.SetMany(win);
    EXPECT_EQ(memory.GetInt("level_stars_4"), 2);
    EXPECT_TRUE(memory.Flush()) << "nothing is waiting to be saved";
}

// A set of values whose write fails is kept in memory and saved later, still
// in one transaction.
TEST(PrefsStoreFileTest, ValuesSetTogetherThatFailAreSavedTogetherLater) {
    test::TempDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path(), 20ms));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.FilePath().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the write lock at once, where a plain BEGIN would wait until the first
    // statement that needs it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        test::CapturedLog log;
        const PrefEntry win[] = {{"next_level", 5}, {"level_stars_4", 2}};
        store.SetMany(win);
        // The failure gives one message for the set, with its size, not one for each key.
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Could not save 2 settings together")));
    }
    // The lock is still held here, so this value can only come from memory.
    EXPECT_EQ(store.GetInt("level_stars_4"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.Flush());
    // A second store loads its values from the file, so the checks below show what was saved and
    // not what the first store remembers.
    PrefsStore reader;
    ASSERT_TRUE(reader.Open(dir.Path()));
    EXPECT_EQ(reader.GetInt("next_level"), 5);
    EXPECT_EQ(reader.GetInt("level_stars_4"), 2);
}

// Writes that fail while another connection holds the write lock: logged with
// their key, kept in memory, and saved once the lock is gone.
class PrefsStoreLockedTest
    : public ::testing::TestWithParam<std::pair<const char*, std::function<void(PrefsStore&)>>> {};

// The parameter pairs a name with the action that must save the waiting changes once the lock is
// gone. Each action gets a new folder and store, so none can profit from another's save.
TEST_P(PrefsStoreLockedTest, FailedWritesAreLoggedKeptAndSavedLater) {
    test::TempDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path(), 20ms));
    // Both are saved before the lock is taken, so the failing writes cover a replaced value, a new
    // key and a deletion.
    store.SetInt("coins", 1);
    store.SetInt("stale", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.FilePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        test::CapturedLog log;
        EXPECT_NO_THROW(store.SetInt("coins", 250));
        EXPECT_NO_THROW(store.SetString("player_name", "Berry"));
        EXPECT_NO_THROW(store.DeleteKey("stale"));
        EXPECT_FALSE(store.Flush());  // still locked; already reported, so no new lines
        // ElementsAre asks for exactly these three messages in the order of the writes, so an
        // extra line from the failed Flush would break it.
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("\"coins\""), HasSubstr("\"player_name\""),
                                              HasSubstr("\"stale\"")));
    }
    // Memory already shows the new state, the deletion included, though the file still holds the
    // old one.
    EXPECT_EQ(store.GetInt("coins"), 250);
    EXPECT_EQ(store.GetString("player_name"), "Berry");
    EXPECT_FALSE(store.HasKey("stale"));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    {
        test::CapturedLog log;
        // Whichever action runs has to save all three waiting changes. "TheNextWrite" sets an
        // unrelated key, so the earlier changes must go out along with it.
        GetParam().second(store);
        EXPECT_THAT(log.Errors(), IsEmpty());
    }

    PrefsStore reader;
    ASSERT_TRUE(reader.Open(dir.Path()));
    EXPECT_EQ(reader.GetInt("coins"), 250);
    EXPECT_EQ(reader.GetString("player_name"), "Berry");
    EXPECT_FALSE(reader.HasKey("stale"));
}

// The last argument builds the test names from the first half of each pair. GoogleTest accepts
// only letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(SavedBy, PrefsStoreLockedTest,
                         ::testing::Values(
                             std::pair<const char*, std::function<void(PrefsStore&)>>{
                                 "TheNextWrite", [](PrefsStore& s) { s.SetInt("level", 3); }},
                             std::pair<const char*, std::function<void(PrefsStore&)>>{
                                 "Flush", [](PrefsStore& s) { EXPECT_TRUE(s.Flush()); }},
                             std::pair<const char*, std::function<void(PrefsStore&)>>{
                                 "Close", [](PrefsStore& s) { s.Close(); }}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace tb
