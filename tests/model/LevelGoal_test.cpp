/*
 * Checks the countdown of a level goal and the text that describes one. A goal copies its record,
 * starts from the authored amount, takes signed updates held between zero and the largest int32_t,
 * and counts as completed at zero. A restart brings back the authored amount from the unchanged
 * copy.
 */
#include "model/LevelGoal.h"

#include <gtest/gtest.h>

#include "ModelPrinters.h"

#include <limits>

namespace tb {
namespace {

LevelGoalData Goal(GoalType type, int32_t amount) {
    LevelGoalData data;
    data.Type = type;
    data.Amount = amount;
    return data;
}

TEST(LevelGoalTest, RemainingAmountStopsAtZeroAndThenCountsAsCompleted) {
    LevelGoal goal(Goal(GoalType::CollectTiles, 5));
    EXPECT_EQ(goal.Amount(), 5);
    EXPECT_FALSE(goal.IsCompleted());

    goal.UpdateAmount(-3);
    EXPECT_EQ(goal.Amount(), 2);
    EXPECT_FALSE(goal.IsCompleted());

    // 2 - 3 would be -1, but the amount is held at 0.
    goal.UpdateAmount(-3);
    EXPECT_EQ(goal.Amount(), 0);
    EXPECT_TRUE(goal.IsCompleted());

    goal.UpdateAmount(-1);
    EXPECT_EQ(goal.Amount(), 0);
    EXPECT_TRUE(goal.IsCompleted());
}

TEST(LevelGoalTest, ExtremeUpdatesNeitherWrapNorGoNegative) {
    LevelGoal goal(Goal(GoalType::CollectSlots, 3));
    goal.UpdateAmount(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(goal.Amount(), 0);

    goal.UpdateAmount(std::numeric_limits<int32_t>::max());
    // This sum does not fit in 32 bits and has to stop at the maximum. A wrapped negative result
    // would wrongly count as completed.
    goal.UpdateAmount(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(goal.Amount(), std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(goal.IsCompleted());
}

TEST(LevelGoalTest, KeepsItsRecordAndRestartsAtTheAuthoredAmount) {
    LevelGoalData data = Goal(GoalType::CollectBlockers, 4);
    data.BlockerType = BlockerType::Wood;
    LevelGoal goal(data);
    data.Amount = 99;  // the goal holds its own copy

    // Completes the goal first, so that the restart has to undo both the amount and the completed
    // state.
    goal.UpdateAmount(-4);
    ASSERT_TRUE(goal.IsCompleted());
    goal.OnGameRestarted();

    EXPECT_EQ(goal.Amount(), 4);
    EXPECT_FALSE(goal.IsCompleted());
    EXPECT_EQ(goal.Type(), GoalType::CollectBlockers);
    EXPECT_EQ(goal.Data().BlockerType, BlockerType::Wood);
    EXPECT_EQ(goal.Data().Amount, 4);
}

TEST(LevelGoalTest, ARecordWithANegativeAmountGivesAGoalThatIsAlreadyReached) {
    LevelGoal goal(Goal(GoalType::CollectTiles, -2));
    EXPECT_EQ(goal.Amount(), 0);
    EXPECT_TRUE(goal.IsCompleted());
}

TEST(LevelGoalDataTest, TextNamesTheKindAndAmount) {
    // The text shows the amount as stored, so -4 is not raised to zero as it is in a goal. The
    // types 5 and -1 lie just outside the valid 0..4 and give an empty text.
    const struct {
        GoalType Type;
        int32_t Amount;
        const char* Text;
    } cases[] = {
        {GoalType::CollectTiles, 20, "Collect 20 tiles"},
        {GoalType::CollectRandomTiles, 7, "Collect 7 random tiles"},
        {GoalType::CollectSlots, 12, "Collect 12 slots"},
        {GoalType::CollectBlockers, 1, "Collect 1 blockers"},
        {GoalType::CollectCollectibles, 3, "Collect 3 collectibles"},
        {GoalType::CollectTiles, -4, "Collect -4 tiles"},
        {static_cast<GoalType>(5), 12, ""},
        {static_cast<GoalType>(-1), 12, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Goal(c.Type, c.Amount).ToString(), c.Text) << "type " << ToInt(c.Type);
    }
}

}  // namespace
}  // namespace tb
