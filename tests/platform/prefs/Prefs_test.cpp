/*
 * Checks the static Prefs calls against the store they forward to, and the folder where data is
 * kept. Prefs works on an in-memory store until a test installs its own with Prefs::Use, and
 * returns to it on Use(nullptr). The tests share one key, which the fixture removes after each of
 * them.
 */
#include "platform/prefs/Prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "PrefsTestSupport.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class PrefsFrontTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Uninstalled first, so that the delete reaches the in-memory store.
        Prefs::Use(nullptr);
        Prefs::DeleteKey("front_test");
    }
};

TEST_F(PrefsFrontTest, WithoutAnInstalledStoreUsesOneInMemory) {
    EXPECT_FALSE(Prefs::Store().IsPersistent());
    Prefs::SetString("front_test", "kept");
    EXPECT_TRUE(Prefs::HasKey("front_test"));
    EXPECT_EQ(Prefs::GetString("front_test"), "kept");
    // The int replaces the string under the same key, so the string read below gets its default.
    Prefs::SetInt("front_test", 4);
    EXPECT_EQ(Prefs::GetInt("front_test", 0), 4);
    EXPECT_EQ(Prefs::GetString("front_test", "none"), "none");
}

TEST_F(PrefsFrontTest, ForwardsToTheInstalledStoreUntilUninstalled) {
    test::TempDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    Prefs::Use(&store);

    Prefs::SetInt("front_test", 12);
    EXPECT_EQ(store.GetInt("front_test"), 12);
    EXPECT_THAT(Prefs::All(), ElementsAre(PrefEntry{"front_test", 12}));
    Prefs::DeleteKey("front_test");
    EXPECT_FALSE(store.HasKey("front_test"));
    store.SetString("front_test", "from the store");
    EXPECT_EQ(Prefs::GetString("front_test"), "from the store");

    // The stores share nothing: the key stays in the installed one and isn't seen in memory.
    Prefs::Use(nullptr);
    EXPECT_FALSE(Prefs::HasKey("front_test"));
    EXPECT_TRUE(store.HasKey("front_test"));
}

TEST_F(PrefsFrontTest, AStoreDestroyedWhileInstalledIsNoLongerUsed) {
    {
        PrefsStore store;
        Prefs::Use(&store);
    }
    Prefs::SetInt("front_test", 1);  // would reach freed memory otherwise
    EXPECT_EQ(&Prefs::Store(), &Prefs::Store());
    EXPECT_EQ(Prefs::GetInt("front_test"), 1);
}

TEST(DataFolderTest, IsTheGamesFolderUnderTheUsersDataFolderAndExists) {
    test::TempDir dir;
    const char* previous = getenv("XDG_DATA_HOME");
    // Copied, as the pointer from getenv may not survive setenv.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);

    const std::string folder = DefaultDataFolder();

    // Put back before the expectations; a variable that wasn't set is removed again, not left
    // empty.
    if (previous) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_THAT(folder, StartsWith(dir.Path().string()));
    EXPECT_NE(folder.find("Tumbleberry"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace tb
