/*
 * Builds small levels in memory from rows of cell codes and checks what GoalProblems and Mechanics
 * say about them. Each record goes through LevelFromJson, so both checks see the LevelData that
 * loading yields. No engine or board is started, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LevelChecks.h"
#include "model/LevelJson.h"
#include "support/LevelRecords.h"

namespace tb::levelbot {
namespace {

// The given goals replace those of the helper's record. A failed load throws because ASSERT macros
// cannot be used in a function that returns a value.
LevelData Level(const std::vector<std::vector<std::string>>& rows, nlohmann::json goals) {
    nlohmann::json record = test::LevelRecord(1, rows, {0, 1, 2, 3});
    record["Goals"] = std::move(goals);
    ReadProblems problems;
    std::optional<LevelData> level = LevelFromJson(record, problems);
    if (!level) {
        throw std::runtime_error("the fixture level does not load");
    }
    return *level;
}

// A misspelt field would be added as a new key, leaving the intended one at 0.
nlohmann::json Goal(int type, int amount, const char* field = "SlotType", int value = 0) {
    nlohmann::json goal = {{"Type", type},    {"ColorTileType", 0}, {"RandomColorTileType", 0},
                           {"SlotType", 0},   {"BlockerType", 0},   {"CollectibleType", 0},
                           {"Amount", amount}};
    goal[field] = value;
    return goal;
}

TEST(LevelBotChecks, GoalsTheBoardCannotMeetAreNamed) {
    const std::vector<std::vector<std::string>> board = {
        {"K1", "R0", "R1/2"}, {"R1", "B1", "R2/2"}, {"R2", "B0", "R1"}};
    struct Case {
        const char* name;
        nlohmann::json goals;
        std::vector<std::vector<std::string>> rows;
        std::string fault;  // empty: no problem
    };
    // The shared board has two cells ending in "/2", so a goal of two can be met and one of three
    // cannot. In the grass case B0 sits in the column of K1, below it.
    const std::vector<Case> cases = {
        {"what the board holds",
         nlohmann::json::array({Goal(2, 2, "SlotType", 2), Goal(3, 1, "BlockerType", 1)}),
         {{"K1", "R0", "R1/2"}, {"R1", "B1", "R2/2"}, {"R2", "R0", "R1"}},
         ""},
        {"more jelly than the board has", nlohmann::json::array({Goal(2, 3, "SlotType", 2)}), board,
         "slots"},
        {"a blocker type the board lacks", nlohmann::json::array({Goal(3, 1, "BlockerType", 2)}),
         board, "blockers"},
        {"more collectibles than there are",
         nlohmann::json::array({Goal(4, 2, "CollectibleType", 1)}),
         {{"K1", "R0"}, {"R1", "R2"}, {"R0", "R1"}},
         "collectibles"},
        {"grass under a collectible",
         nlohmann::json::array({Goal(4, 1, "CollectibleType", 1)}),
         {{"K1", "R0"}, {"R2", "R1"}, {"B0", "R1"}},
         "grass"},
        {"a fixed colour that never appears",
         nlohmann::json::array({Goal(0, 5, "ColorTileType", 5)}),
         {{"R0", "R1"}, {"R1", "R2"}},
         "colour 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> problems = GoalProblems(Level(c.rows, c.goals));
        if (c.fault.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // Must stop the case on failure, since front() on an empty vector is undefined.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems.front().find(c.fault), std::string::npos) << problems.front();
        }
    }
}

TEST(LevelBotChecks, MechanicsAreNamedFromTheRecord) {
    LevelData level = Level({{"H", "R0/1", "K2"}, {"E", "B2", "R1"}}, nlohmann::json::array());
    level.LimitKind = LimitType::Time;
    // The order counts too: donut comes last although K2 is in the first row.
    EXPECT_EQ(Mechanics(level),
              (std::vector<std::string>{"holes", "ice", "timed", "wood", "empty cells", "donut"}));
}

}  // namespace
}  // namespace tb::levelbot
