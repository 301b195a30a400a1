#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "LevelRunner.h"
#include "model/FileUtils.h"

namespace tb::levelbot {
namespace {

struct Outcome {
    bool won;
    int moves, movesLeft, score, shuffles, refused;
    bool operator==(const Outcome&) const = default;
};

// Plays each level with `seeds` seeds, on one runner for all the plays
// (its board scene kept from one play to the next) or on a fresh one each.
std::vector<Outcome> PlayAll(const PlayPacing& pacing, const std::vector<int>& levels, int seeds,
                             bool freshEachPlay) {
    std::vector<Outcome> outcomes;
    auto runner = std::make_unique<LevelRunner>(pacing);
    for (const int number : levels) {
        const auto level = FileUtils::LoadLevel(number);
        EXPECT_TRUE(level) << number;
        if (!level) {
            continue;
        }
        for (int seed = 1; seed <= seeds; ++seed) {
            if (freshEachPlay) {
                runner.reset();
                runner = std::make_unique<LevelRunner>(pacing);
            }
            const PlayResult r = runner->Play(*level, PolicyKind::Fair,
                                              static_cast<std::uint64_t>(number * 1000 + seed));
            EXPECT_FALSE(r.TimedOut) << number << " seed " << seed;
            outcomes.push_back(
                {r.Won, r.MovesUsed, r.MovesLeft, r.Score, r.Shuffles, r.RefusedChains});
        }
    }
    return outcomes;
}

// For speed the bot keeps its board scene from one play to the next and
// plays move levels with the board's animations sped up. Every play must come
// out as it does on a fresh scene at the game's own pace (booster, blocker,
// slot, collectible and timed levels and the award among them), or the
// report would depend on the order of the plays and on the speed-up.
TEST(LevelBotPace, PlaysOnAKeptSceneAndAtSpeedMatchFreshOnesAtTheGamesPace) {
    const std::vector<int> levels = {2, 4, 6, 9, 12, 25, 57, 83, 150, 199, 240};
    PlayPacing gamePace;
    gamePace.MoveLevelTimeScale = 1.0f;
    const std::vector<Outcome> slow = PlayAll(gamePace, levels, 3, true);
    const std::vector<Outcome> fast = PlayAll(PlayPacing{}, levels, 3, false);
    ASSERT_EQ(slow.size(), fast.size());
    for (std::size_t i = 0; i < slow.size(); ++i) {
        EXPECT_EQ(slow[i], fast[i])
            << "level " << levels[i / 3] << " seed " << i % 3 + 1 << ": score " << slow[i].score
            << " / " << fast[i].score << ", moves " << slow[i].moves << " / " << fast[i].moves;
    }
}

// Plays in which a collectible's fall and a booster went off in the same
// frame: the booster destroyed a visual that had just moved away and left
// the piece that moved in on the board, out of the board's lists, where it
// took the pointer from the tile under it. Every chain the bot drew there
// must now be taken.
TEST(LevelBotPlays, EveryDrawnChainIsTakenWhenABoosterMeetsAFall) {
    struct Case {
        int level;
        int run;
    };
    const Case cases[] = {{241, 1}, {77, 48}, {218, 49}};
    LevelRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const auto level = FileUtils::LoadLevel(c.level);
        ASSERT_TRUE(level);
        // The report's seed of that play.
        const std::uint64_t seed =
            1000 + static_cast<std::uint64_t>(c.level) * 1000 + static_cast<std::uint64_t>(c.run);
        const PlayResult result = runner.Play(*level, PolicyKind::Fair, seed);
        EXPECT_EQ(result.RefusedChains, 0) << "after " << result.MovesUsed << " moves";
        EXPECT_FALSE(result.TimedOut);
    }
}

}  // namespace
}  // namespace tb::levelbot
