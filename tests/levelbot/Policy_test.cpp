#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Policy.h"
#include "platform/core/Random.h"

namespace tb::levelbot {
namespace {

// A board view from rows of tokens: "0".."5" a colour tile, "*0" a colour
// tile carrying a booster, "S" stone, "K" a cake, "#" a hole, "/" after a
// colour: jelly under it.
BoardView ViewOf(const std::vector<std::vector<std::string>>& rows,
                 std::vector<GoalView> goals = {}) {
    BoardView view;
    view.Height = static_cast<int>(rows.size());
    view.Width = static_cast<int>(rows.front().size());
    for (const auto& row : rows) {
        for (const std::string& token : row) {
            CellView cell;
            std::string rest = token;
            if (!rest.empty() && rest.back() == '/') {
                cell.Slot = SlotType::Jelly;
                rest.pop_back();
            }
            if (rest == "S") {
                cell.Kind = CellView::Piece::Blocker;
                cell.Blocker = BlockerType::Stone;
            } else if (rest == "K") {
                cell.Kind = CellView::Piece::Collectible;
            } else if (rest == "#") {
                cell.Kind = CellView::Piece::Hole;
            } else {
                cell.Kind = CellView::Piece::Colour;
                cell.HasBooster = rest[0] == '*';
                cell.Colour = static_cast<ColorTileType>(rest.back() - '0');
            }
            view.Cells.push_back(cell);
        }
    }
    view.Goals = std::move(goals);
    return view;
}

GoalView TileGoal(int colour, int amount) {
    GoalView goal;
    goal.Type = GoalType::CollectTiles;
    goal.Colour = static_cast<ColorTileType>(colour);
    goal.Remaining = amount;
    return goal;
}

// Every chain found is one a player could draw: three or more distinct
// colour tiles of one colour, each next to the one before (diagonals too).
void ExpectDrawable(const BoardView& view, const Chain& chain) {
    ASSERT_GE(chain.size(), 3u);
    const CellView& first = view.Cells[static_cast<std::size_t>(chain.front())];
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const CellView& cell = view.Cells[static_cast<std::size_t>(chain[k])];
        EXPECT_EQ(cell.Kind, CellView::Piece::Colour);
        EXPECT_EQ(cell.Colour, first.Colour);
        for (std::size_t j = 0; j < k; ++j) {
            EXPECT_NE(chain[j], chain[k]);
        }
        if (k > 0) {
            EXPECT_LE(std::abs(chain[k] % view.Width - chain[k - 1] % view.Width), 1);
            EXPECT_LE(std::abs(chain[k] / view.Width - chain[k - 1] / view.Width), 1);
        }
    }
}

TEST(LevelBotPolicy, FindsOnlyDrawableChainsAndNoneWithoutThreeInTouch) {
    const BoardView view =
        ViewOf({{"0", "1", "0", "1"}, {"0", "#", "1", "2"}, {"2", "0", "2", "2"}});
    const std::vector<Chain> chains = FindChains(view);
    ASSERT_FALSE(chains.empty());
    for (const Chain& chain : chains) {
        ExpectDrawable(view, chain);
    }
    // No colour has three tiles in touch: no chain.
    EXPECT_TRUE(FindChains(ViewOf({{"0", "1", "0"}, {"2", "#", "2"}, {"1", "0", "1"}})).empty());
}

struct ChoiceCase {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    std::vector<GoalView> goals;
    int expectedColour;  // of the chosen chain
    bool expectBooster;  // the chosen chain sets a booster off
};

TEST(LevelBotPolicy, FairPolicyPrefersGoalsThenBoostersThenLength) {
    GoalView jelly;
    jelly.Type = GoalType::CollectSlots;
    jelly.Slot = SlotType::Jelly;
    jelly.Remaining = 3;
    GoalView stone;
    stone.Type = GoalType::CollectBlockers;
    stone.Blocker = BlockerType::Stone;
    stone.Remaining = 2;
    const std::vector<ChoiceCase> cases = {
        // Colour 1 counts for the goal; the longer colour 0 chain does not.
        {"goal colour over a longer chain",
         {{"0", "0", "0", "0", "0"}, {"2", "3", "2", "3", "2"}, {"1", "1", "1", "3", "2"}},
         {TileGoal(1, 10)},
         1,
         false},
        // Jelly under colour 2 is the open goal.
        {"slots of the goal",
         {{"0", "0", "0", "0"}, {"3", "1", "3", "1"}, {"2/", "2/", "2/", "3"}},
         {jelly},
         2,
         false},
        // Colour 3 breaks the two stones of the goal.
        {"blockers of the goal",
         {{"0", "0", "0", "0", "0"}, {"1", "2", "1", "2", "1"}, {"S", "3", "3", "3", "S"}},
         {stone},
         3,
         false},
        // No goal tells them apart: the chain through a booster.
        {"booster over length",
         {{"0", "0", "0", "0"}, {"1", "2", "1", "2"}, {"3", "*3", "3", "2"}},
         {},
         3,
         true},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardView view = ViewOf(c.rows, c.goals);
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            Random random(seed);
            const Chain chain = ChooseChain(PolicyKind::Fair, view, random, 5);
            ExpectDrawable(view, chain);
            const CellView& first = view.Cells[static_cast<std::size_t>(chain.front())];
            EXPECT_EQ(static_cast<int>(first.Colour), c.expectedColour);
            bool booster = false;
            for (const int index : chain) {
                booster = booster || view.Cells[static_cast<std::size_t>(index)].HasBooster;
            }
            EXPECT_EQ(booster, c.expectBooster);
        }
    }
}

TEST(LevelBotPolicy, ChoicesRepeatWithTheirSeedAndRandomPolicyDrawsLegalChains) {
    const BoardView view = ViewOf({{"0", "0", "1", "1", "2"},
                                   {"0", "1", "1", "2", "2"},
                                   {"0", "2", "2", "1", "0"},
                                   {"1", "1", "0", "0", "0"}});
    for (const PolicyKind kind : {PolicyKind::Fair, PolicyKind::Random}) {
        Random a(42);
        Random b(42);
        for (int move = 0; move < 20; ++move) {
            const Chain first = ChooseChain(kind, view, a, 5);
            EXPECT_EQ(first, ChooseChain(kind, view, b, 5));
            ExpectDrawable(view, first);
        }
    }
    Random random(7);
    EXPECT_TRUE(
        ChooseChain(PolicyKind::Random, ViewOf({{"0", "1"}, {"1", "0"}}), random, 5).empty());
}

}  // namespace
}  // namespace tb::levelbot
