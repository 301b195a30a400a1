/*
 * Checks which mechanics are found on a board, which level is the first to hold each of them, and
 * how mechanics map to ids. Boards are written as short cell codes, turned into JSON records and
 * read by LevelFromJson, so they must satisfy the reader's rules too. The 5 passed throughout is
 * the run length from which fixed tiles of one colour count as a booster.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/LevelJson.h"
#include "model/LevelMechanics.h"
#include "support/LevelRecords.h"

namespace tb {
namespace {

LevelData Level(int number, const std::vector<std::vector<std::string>>& rows) {
    ReadProblems problems;
    std::optional<LevelData> level =
        LevelFromJson(test::LevelRecord(number, rows, {0, 1, 2}), problems);
    // A refused record fails the test with its first error, and the empty level returned below
    // lets the test carry on without touching an empty optional.
    EXPECT_TRUE(level) << (problems.Errors.empty() ? "" : problems.Errors.front());
    return level.value_or(LevelData{});
}

TEST(LevelMechanicsTest, ARecordHoldsWhatItsCellsShow) {
    // Random tiles ("R") everywhere but the pieces each case is about.
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::vector<Mechanic> held;
    };
    const Case cases[] = {
        {"plain", {{"R0", "R0", "R0"}, {"R0", "R0", "R0"}}, {Mechanic::Chain}},
        {"ice and a hole",
         {{"R0/1", "H", "R0"}, {"R0", "R0", "R0"}},
         {Mechanic::Chain, Mechanic::Holes, Mechanic::Ice}},
        {"stone and cake",
         {{"B1", "K0", "R0"}, {"R0", "R0", "R0"}},
         {Mechanic::Chain, Mechanic::Stone, Mechanic::Cake}},
        // A laid-out run of five fixed tiles of one colour, diagonals included.
        {"long fixed run",
         {{"C1", "C1", "R0"}, {"R0", "C1", "C1"}, {"R0", "R0", "C1"}},
         {Mechanic::Chain, Mechanic::Booster}},
        {"a run too short",
         {{"C1", "C1", "C1"}, {"C1", "R0", "C2"}, {"R0", "R0", "R0"}},
         {Mechanic::Chain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case has only four connected C1 tiles, one short of 5, so no Booster is held.
        EXPECT_EQ(BoardMechanicsOf(Level(1, c.rows), 5), c.held);
    }
    const LevelData run = Level(1, {{"C1", "C1", "R0"}, {"R0", "C1", "C1"}, {"R0", "R0", "C1"}});
    // Cells are given as column, row: {2, 1} is the third cell of the second row.
    EXPECT_EQ(CellsOf(run, Mechanic::Booster, 5),
              (std::vector<RecordCell>{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}));
}

TEST(LevelMechanicsTest, ALevelIntroducesWhatNoLowerRecordHolds) {
    std::map<int, LevelData> records = {
        {1, Level(1, {{"R0", "R0"}, {"R0", "R0"}})},
        {2, Level(2, {{"R0/1", "R0"}, {"R0", "R0"}})},
        // 3 is a gap in the authored levels.
        {4, Level(4, {{"R0/1", "B1"}, {"R0", "R0"}})},
    };
    int reads = 0;
    // The lookup captures both locals by reference, so they must outlive this object. It answers
    // nullopt for level 3, and the search has to pass over that gap.
    MechanicIntroductions introductions(
        [&records, &reads](int number) -> std::optional<LevelData> {
            ++reads;
            auto it = records.find(number);
            return it == records.end() ? std::nullopt : std::optional<LevelData>(it->second);
        },
        5);
    EXPECT_EQ(introductions.IntroducedBy(records[1]), std::vector<Mechanic>{Mechanic::Chain});
    EXPECT_EQ(introductions.IntroducedBy(records[2]), std::vector<Mechanic>{Mechanic::Ice});
    // Level 4 has ice as well, but level 2 already holds it, so only Stone is new.
    EXPECT_EQ(introductions.IntroducedBy(records[4]), std::vector<Mechanic>{Mechanic::Stone});
    // Narrowed to what the player has not seen; what each record holds is read once.
    const int before = reads;
    // Level 4 introduces Stone alone, so narrowing the answer to Ice leaves nothing.
    EXPECT_TRUE(introductions.IntroducedBy(records[4], {Mechanic::Ice}).empty());
    EXPECT_EQ(reads, before);
}

TEST(LevelMechanicsTest, IdsRoundTripAndArePowerupAware) {
    for (const Mechanic mechanic : AllMechanics()) {
        SCOPED_TRACE(std::string(MechanicId(mechanic)));
        EXPECT_EQ(MechanicFromId(MechanicId(mechanic)), mechanic);
    }
    EXPECT_EQ(PowerupMechanic(PowerupType::ColorBomb), Mechanic::ColorBomb);
    EXPECT_FALSE(MechanicFromId("nothing"));
}

}  // namespace
}  // namespace tb
