/*
 * Judges a level from its data alone, without playing it. One function tallies what the board
 * holds and sets each goal against those tallies, returning a readable line per fault; the other
 * reduces the same tiles, goals and limit to a list of feature names. Neither changes the level or
 * keeps anything between calls. Both use the numeric value of an enum as an array index, so an
 * enumerator added to one of those enums needs the array sizes here to grow with it.
 */
#include "LevelChecks.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace tb::levelbot {

namespace {

// Tiles are stored row by row: on a board 7 wide, column 2 of row 3 is tile 3 * 7 + 2 = 23. The
// caller keeps column and row on the board, and Tiles must hold Width * Height entries.
const LevelTileData& At(const LevelData& level, int column, int row) {
    return level.Tiles[static_cast<std::size_t>(row * level.Width + column)];
}

}  // namespace

// Collects faults instead of stopping at the first, in a fixed order: colours and limit, then
// columns from left to right, then goals in the level's order.
std::vector<std::string> GoalProblems(const LevelData& level) {
    std::vector<std::string> problems;
    if (level.AvailableColors.empty()) {
        problems.push_back("it lists no AvailableColors");
    }
    if (level.LimitAmount <= 0) {
        problems.push_back(fmt::format("its limit is {}", level.LimitAmount));
    }
    // The slot of every cell is counted, whatever lies on it, while a blocker, collectible or
    // colour field is read only when TileType selects it, so a value left in an unused field adds
    // nothing.
    std::array<int, 3> slots{};
    std::array<int, 3> blockers{};
    std::array<int, 3> collectibles{};
    std::array<bool, 6> fixedColours{};
    for (const LevelTileData& cell : level.Tiles) {
        slots[static_cast<std::size_t>(ToInt(cell.SlotType))]++;
        if (cell.TileType == TileType::Blocker) {
            blockers[static_cast<std::size_t>(ToInt(cell.BlockerType))]++;
        } else if (cell.TileType == TileType::Collectible) {
            collectibles[static_cast<std::size_t>(ToInt(cell.CollectibleType))]++;
        } else if (cell.TileType == TileType::Color) {
            fixedColours[static_cast<std::size_t>(ToInt(cell.ColorTileType))] = true;
        }
    }
    // Rows are scanned from the top down, so the flag means that a collectible stands higher in
    // this column. With a collectible in row 2, grass in row 5 is a fault, but grass in row 1 is
    // not.
    for (int column = 0; column < level.Width; ++column) {
        bool collectibleAbove = false;
        for (int row = 0; row < level.Height; ++row) {
            const LevelTileData& cell = At(level, column, row);
            if (cell.TileType == TileType::Collectible) {
                collectibleAbove = true;
            } else if (collectibleAbove && cell.TileType == TileType::Blocker &&
                       cell.BlockerType == BlockerType::Grass) {
                problems.push_back(fmt::format(
                    "a collectible in column {} can never reach the bottom: grass lies below it "
                    "in row {}",
                    column, row));
                // The first grass below already blocks the column, so each column reports at most
                // one line.
                break;
            }
        }
    }
    for (const LevelGoalData& goal : level.Goals) {
        switch (goal.Type) {
            case GoalType::CollectTiles: {
                const auto& colours = level.AvailableColors;
                // A colour counts as offered when the level lists it or a fixed tile shows it. The
                // goal's amount is not compared, only whether the colour can appear at all.
                const bool offered =
                    std::find(colours.begin(), colours.end(), goal.ColorTileType) !=
                        colours.end() ||
                    fixedColours[static_cast<std::size_t>(ToInt(goal.ColorTileType))];
                if (!offered) {
                    problems.push_back(fmt::format("a goal collects colour {}, which never appears",
                                                   ToInt(goal.ColorTileType)));
                }
                break;
            }
            case GoalType::CollectRandomTiles:
                break;
            case GoalType::CollectSlots: {
                const int have = slots[static_cast<std::size_t>(ToInt(goal.SlotType))];
                // A goal for Normal slots is a fault however many the board has, and its message
                // gives 0: a goal of 5 on a board with 60 Normal slots reads "the board has 0".
                if (goal.SlotType == SlotType::Normal || have < goal.Amount) {
                    problems.push_back(fmt::format(
                        "a goal collects {} slots of type {}; the board has {}", goal.Amount,
                        ToInt(goal.SlotType), goal.SlotType == SlotType::Normal ? 0 : have));
                }
                break;
            }
            case GoalType::CollectBlockers: {
                const int have = blockers[static_cast<std::size_t>(ToInt(goal.BlockerType))];
                // An exact match passes: 4 blockers on the board meet a goal of 4, and a goal of 5
                // is reported.
                if (have < goal.Amount) {
                    problems.push_back(
                        fmt::format("a goal collects {} blockers of type {}; the board has {}",
                                    goal.Amount, ToInt(goal.BlockerType), have));
                }
                break;
            }
            case GoalType::CollectCollectibles: {
                const int have =
                    collectibles[static_cast<std::size_t>(ToInt(goal.CollectibleType))];
                if (have < goal.Amount) {
                    problems.push_back(
                        fmt::format("a goal collects {} collectibles of type {}; the board has {}",
                                    goal.Amount, ToInt(goal.CollectibleType), have));
                }
                break;
            }
        }
    }
    return problems;
}

// Gathers all flags first and names them afterwards, so the order of the result comes from the add
// calls below and not from where things stand on the board.
std::vector<std::string> Mechanics(const LevelData& level) {
    bool holes = false, empty = false, fixed = false, ice = false, jelly = false;
    std::array<bool, 3> blocker{};
    std::array<bool, 3> collectible{};
    for (const LevelTileData& cell : level.Tiles) {
        holes = holes || cell.TileType == TileType::Hole;
        empty = empty || cell.TileType == TileType::Empty;
        fixed = fixed || cell.TileType == TileType::Color;
        // Slot and tile are independent, so one cell can set two flags, such as ice and a blocker
        // on it.
        ice = ice || cell.SlotType == SlotType::Ice;
        jelly = jelly || cell.SlotType == SlotType::Jelly;
        if (cell.TileType == TileType::Blocker) {
            blocker[static_cast<std::size_t>(ToInt(cell.BlockerType))] = true;
        }
        if (cell.TileType == TileType::Collectible) {
            collectible[static_cast<std::size_t>(ToInt(cell.CollectibleType))] = true;
        }
    }
    bool randomGoal = false;
    std::vector<GoalType> kinds;
    for (const LevelGoalData& goal : level.Goals) {
        randomGoal = randomGoal || goal.Type == GoalType::CollectRandomTiles;
        // Keeps each goal type once. Two tile goals and a slot goal make two kinds, which is too
        // few for "mixed goals".
        if (std::find(kinds.begin(), kinds.end(), goal.Type) == kinds.end()) {
            kinds.push_back(goal.Type);
        }
    }
    std::vector<std::string> names;
    auto add = [&](bool present, const char* name) {
        if (present) {
            names.emplace_back(name);
        }
    };
    add(fixed, "colour tiles");
    add(holes, "holes");
    add(randomGoal, "random-colour goals");
    add(ice, "ice");
    // The indices of blocker and collectible are the enums' numeric values, so renumbering either
    // enum would put the wrong name on a mechanic.
    add(blocker[1], "stone");
    add(level.LimitKind == LimitType::Time, "timed");
    add(collectible[0], "cake");
    add(jelly, "jelly");
    add(blocker[2], "wood");
    add(blocker[0], "grass");
    add(empty, "empty cells");
    add(collectible[1], "cupcake");
    add(collectible[2], "donut");
    add(kinds.size() >= 3, "mixed goals");
    // The two thresholds add up: six colours give both names, five give only the first and four
    // give neither.
    add(level.AvailableColors.size() >= 5, "five colours");
    add(level.AvailableColors.size() >= 6, "six colours");
    return names;
}

}  // namespace tb::levelbot
