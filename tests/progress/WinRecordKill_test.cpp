#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/PlayerProgress.h"
#include "progress/ProgressKeys.h"
#include "support/TempDir.h"

namespace tb {
namespace {

// What winning level L records in this test: a score and stars of its own,
// so a record read back tells which win wrote it.
int32_t ScoreOf(int32_t level) {
    return level * 10;
}
int32_t StarsOf(int32_t level) {
    return level % 3 + 1;
}

// The child: wins the frontier level again and again until it is killed.
[[noreturn]] void WinUntilKilled(const std::filesystem::path& folder, int readyPipe) {
    PrefsStore store;
    if (!store.Open(folder)) {
        _exit(3);
    }
    Prefs::Use(&store);
    const char ready = 1;
    if (write(readyPipe, &ready, 1) != 1) {
        _exit(4);
    }
    for (int i = 0; i < 100'000; ++i) {
        const int32_t level = PlayerProgress::NextLevel();
        PlayerProgress::OnLevelWon(level, ScoreOf(level), StarsOf(level));
    }
    _exit(0);
}

// Killed at any moment of a win, the game keeps each win's record whole
// (the unlock, the stars and the best score) or none of it.
TEST(WinRecordKillTest, AWinKilledAtAnyMomentIsRecordedWholeOrNotAtAll) {
    test::TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);

    int32_t lastFrontier = 1;
    int killedMidWay = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int readyPipe[2];
        ASSERT_EQ(pipe(readyPipe), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(readyPipe[0]);
            WinUntilKilled(dir.Path(), readyPipe[1]);
        }
        close(readyPipe[1]);
        char ready = 0;
        ASSERT_EQ(read(readyPipe[0], &ready, 1), 1) << "the child opened the settings";
        close(readyPipe[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";

        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        const int32_t frontier = std::max(1, store.GetInt(ProgressKeys::NextLevel, 0));
        ASSERT_GE(frontier, lastFrontier) << "a recorded win is never lost";
        if (frontier > 1) {
            EXPECT_EQ(store.GetInt(ProgressKeys::UnlockedNextLevel, 0), 1);
        }
        // Only the wins of this round can be torn; earlier ones were checked.
        for (int32_t level = lastFrontier; level < frontier; ++level) {
            ASSERT_EQ(store.GetInt(ProgressKeys::LevelStars(level), -1), StarsOf(level))
                << "level " << level << " is unlocked past without its stars";
            ASSERT_EQ(store.GetInt(ProgressKeys::LevelScore(level), -1), ScoreOf(level))
                << "level " << level << " is unlocked past without its best score";
        }
        EXPECT_FALSE(store.HasKey(ProgressKeys::LevelStars(frontier)))
            << "the frontier level has stars without its unlock";
        EXPECT_FALSE(store.HasKey(ProgressKeys::LevelScore(frontier)))
            << "the frontier level has a score without its unlock";
        killedMidWay += frontier > lastFrontier ? 1 : 0;
        lastFrontier = frontier;
    }
    EXPECT_GT(killedMidWay, 0) << "some kills came after wins were recorded";
}

}  // namespace
}  // namespace tb
