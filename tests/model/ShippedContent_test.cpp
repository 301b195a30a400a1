/*
 * Holds the shipped levels and the shipped configuration to rules that go beyond what the loader
 * checks. ShippedLevels gathers every level through FileUtils, and the small helpers after it
 * judge single cells or whole boards for the tests. The level tests cover clean loading, variety
 * and whether each board can be finished; the configuration tests compare the file with the
 * built-in defaults and work out whether boards fit the screens. Since the input is real content,
 * a new or edited level can fail here with no code changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "ModelPrinters.h"
#include "model/CellIndex.h"
#include "model/FileUtils.h"
#include "model/GameConfigurationFile.h"
#include "model/GameplayConstants.h"
#include "model/LevelJson.h"
#include "platform/files/Files.h"
#include "support/LogCapture.h"

namespace tb {
namespace {

// The shipped levels, loaded as the game loads them.
std::map<int32_t, LevelData> ShippedLevels() {
    // The map orders levels by number, while a directory iterator promises no order. The check for
    // gaps in the numbering relies on this.
    std::map<int32_t, LevelData> levels;
    for (const auto& entry : std::filesystem::directory_iterator(FileUtils::LevelsDirectory())) {
        const std::string stem = entry.path().stem().string();
        const std::optional<int32_t> number = FileUtils::LevelNumberOf("Levels/" + stem);
        if (entry.path().extension() != ".json" || !number) {
            // A non-fatal failure, so one stray file does not hide problems in the rest. The fatal
            // ASSERT macros could not be used here anyway, because they need a function that
            // returns void.
            ADD_FAILURE() << "not a level file: " << entry.path();
            continue;
        }
        if (std::optional<LevelData> level = FileUtils::LoadLevel(*number)) {
            levels.emplace(*number, std::move(*level));
        } else {
            ADD_FAILURE() << "level " << *number << " does not load";
        }
    }
    return levels;
}

// Column and row must lie on the board, since the vector access does not check them. The reference
// points into the level, which has to outlive it.
const LevelTileData& Cell(const LevelData& level, int32_t column, int32_t row) {
    return level.Tiles[static_cast<size_t>(CellIndex(column, row, level.Width))];
}

// Cells that pieces can stand in: a colour tile, a collectible or nothing yet.
bool IsPlayable(const LevelTileData& cell) {
    return cell.TileType != TileType::Hole && cell.TileType != TileType::Blocker;
}

// The type of the cell has to be tested first: cells that are no blockers carry a BlockerType
// value as well, and it means nothing there.
bool IsBlocker(const LevelTileData& cell, BlockerType type) {
    return cell.TileType == TileType::Blocker && cell.BlockerType == type;
}

// The colour a cell is sure to show: a fixed colour, or a position of the
// shuffled order (the same position always gets the same colour).
std::optional<std::pair<bool, int32_t>> SureColour(const LevelData& level,
                                                   const LevelTileData& cell) {
    if (cell.TileType == TileType::Color) {
        // The flag keeps fixed colours and shuffled positions apart. Fixed Color2 is {true, 1} and
        // position 1 is {false, 1}; they may or may not match in play, so they never compare equal
        // here.
        return std::pair{true, ToInt(cell.ColorTileType)};
    }
    if (cell.TileType == TileType::RandomColor) {
        // Positions beyond the number of colours wrap round: with four colours RandomColor5,
        // position 4, becomes 0 and matches RandomColor1. The division needs at least one colour,
        // and the loader refuses a level without any.
        return std::pair{false, ToInt(cell.RandomColorTileType) %
                                    static_cast<int32_t>(level.AvailableColors.size())};
    }
    return std::nullopt;
}

// A chain of three exists when a tile has two neighbours (of its eight) that
// are sure to share its colour, whatever the shuffle.
bool OpensWithAChain(const LevelData& level) {
    // Every chain of three has a middle tile, so it is enough to try each cell as that middle. Its
    // two neighbours need not touch each other.
    for (int32_t row = 0; row < level.Height; ++row) {
        for (int32_t column = 0; column < level.Width; ++column) {
            const auto colour = SureColour(level, Cell(level, column, row));
            if (!colour) {
                continue;
            }
            int same = 0;
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t x = column + dx;
                    const int32_t y = row + dy;
                    // The cell itself is skipped, and the bounds are tested before Cell is called,
                    // because the neighbourhood of an edge cell reaches off the board. A neighbour
                    // without a sure colour gives nullopt, which never equals the colour held
                    // here.
                    if ((dx || dy) && x >= 0 && y >= 0 && x < level.Width && y < level.Height &&
                        SureColour(level, Cell(level, x, y)) == colour) {
                        ++same;
                    }
                }
            }
            if (same >= 2) {
                return true;
            }
        }
    }
    return false;
}

// Stone and Wood break when a chain clears a cell beside them; a blocker walled
// in by others breaks once one of those has gone.
std::set<int32_t> UnbreakableStoneAndWood(const LevelData& level) {
    // Indices of the blockers not yet shown to be breakable. What is left at the end can never be
    // broken.
    std::set<int32_t> waiting;
    for (int32_t i = 0; i < level.CellCount(); ++i) {
        const LevelTileData& cell = level.Tiles[static_cast<size_t>(i)];
        if (IsBlocker(cell, BlockerType::Stone) || IsBlocker(cell, BlockerType::Wood)) {
            waiting.insert(i);
        }
    }
    // Repeats until a whole pass removes nothing, which must happen because each further pass
    // needs the set to have shrunk. In a single row Wood, Wood, colour tile, the first pass frees
    // only the second Wood, next to the tile; the first Wood follows in the second pass, once its
    // neighbour has left the set.
    for (bool progress = true; progress;) {
        progress = false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            const int32_t column = CellColumn(*it, level.Width);
            const int32_t row = CellRow(*it, level.Width);
            bool breakable = false;
            // Only the four cells that share a side count here, unlike chains, which also join
            // diagonally.
            for (auto [x, y] : {std::pair{column, row - 1}, std::pair{column, row + 1},
                                std::pair{column - 1, row}, std::pair{column + 1, row}}) {
                if (x >= 0 && y >= 0 && x < level.Width && y < level.Height) {
                    const LevelTileData& next = Cell(level, x, y);
                    // A Stone or Wood neighbour that has left the set counts as gone. Grass is
                    // never put into the set, so without the test for it every patch of grass
                    // would look like a blocker already broken.
                    const bool broken = next.TileType == TileType::Blocker &&
                                        next.BlockerType != BlockerType::Grass &&
                                        !waiting.contains(CellIndex(x, y, level.Width));
                    breakable = breakable || IsPlayable(next) || broken;
                }
            }
            if (breakable) {
                // Erasing invalidates the iterator, so the loop goes on from the one that erase
                // returns and advances by itself only when the cell stays.
                it = waiting.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
    return waiting;
}

int CountCells(const LevelData& level, auto predicate) {
    return static_cast<int>(std::count_if(level.Tiles.begin(), level.Tiles.end(), predicate));
}

TEST(ShippedLevelsTest, EveryLevelLoadsCleanlyUnderItsOwnNumber) {
    test::LogCapture log;
    const auto levels = ShippedLevels();
    // Without this an empty directory would pass, as the loop below would have nothing to check.
    ASSERT_FALSE(levels.empty());
    int32_t expected = 1;
    for (const auto& [number, level] : levels) {
        EXPECT_EQ(number, expected++) << "level numbers must run 1, 2, 3, … without gaps";
    }
    // No line of any level is accepted, so a warning fails the test as much as an error.
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST(ShippedLevelsTest, TogetherTheyShowEveryKindOfCellAndEveryBoardWidth) {
    std::set<TileType> tiles;
    std::set<BlockerType> blockers;
    std::set<CollectibleType> collectibles;
    std::set<SlotType> slots;
    std::set<int32_t> widths;
    std::set<LimitType> limits;
    for (const auto& [number, level] : ShippedLevels()) {
        widths.insert(level.Width);
        limits.insert(level.LimitKind);
        for (const LevelTileData& cell : level.Tiles) {
            tiles.insert(cell.TileType);
            slots.insert(cell.SlotType);
            // Blocker and collectible kinds count only on cells of that type. Otherwise the value
            // that an ordinary colour tile carries in the unused field would pass for a kind the
            // levels really show.
            if (cell.TileType == TileType::Blocker) {
                blockers.insert(cell.BlockerType);
            }
            if (cell.TileType == TileType::Collectible) {
                collectibles.insert(cell.CollectibleType);
            }
        }
    }
    // The sets hold distinct values, so a size equal to the number of enumerators means that each
    // one occurs. A new enumerator therefore fails here until some level uses it.
    EXPECT_EQ(tiles.size(), static_cast<size_t>(EnumCount<TileType>()));
    EXPECT_EQ(blockers.size(), static_cast<size_t>(EnumCount<BlockerType>()));
    EXPECT_EQ(collectibles.size(), static_cast<size_t>(EnumCount<CollectibleType>()));
    EXPECT_EQ(slots.size(), static_cast<size_t>(EnumCount<SlotType>()));
    EXPECT_EQ(limits.size(), static_cast<size_t>(EnumCount<LimitType>()));
    // An exact comparison: a missing width fails, and so does one outside this list.
    EXPECT_EQ(widths, (std::set<int32_t>{5, 6, 7, 8, 9}));
}

// What can go wrong in a hand-made board: pieces that can never move, goals
// that can never be reached, a board that opens without a move.
TEST(ShippedLevelsTest, EveryLevelCanBePlayedToTheEnd) {
    for (const auto& [number, level] : ShippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        EXPECT_TRUE(OpensWithAChain(level));

        for (int32_t column = 0; column < level.Width; ++column) {
            // Refills drop in from the top: the first cell of a column must let them.
            for (int32_t row = 0; row < level.Height; ++row) {
                const LevelTileData& cell = Cell(level, column, row);
                // Holes at the top are passed over, so the check falls on the first real cell of
                // the column. A column made only of holes has nothing to check.
                if (cell.TileType != TileType::Hole) {
                    EXPECT_NE(cell.TileType, TileType::Blocker)
                        << "column " << column << " is closed to refills at the top";
                    break;
                }
            }
            for (int32_t row = 0; row < level.Height; ++row) {
                const LevelTileData& cell = Cell(level, column, row);
                bool somethingBelow = false;
                bool blockerBelow = false;
                for (int32_t below = row + 1; below < level.Height; ++below) {
                    const LevelTileData& under = Cell(level, column, below);
                    // Holes do not count as something below. A collectible on the lowest real cell
                    // of its column has nowhere to fall, so it could never land.
                    somethingBelow = somethingBelow || under.TileType != TileType::Hole;
                    blockerBelow = blockerBelow || under.TileType == TileType::Blocker;
                }
                if (cell.TileType == TileType::Collectible) {
                    // Collected only on landing, and nothing falls past a blocker.
                    EXPECT_TRUE(somethingBelow)
                        << "collectible at " << column << "," << row << " can never land";
                    EXPECT_FALSE(blockerBelow) << "collectible at " << column << "," << row
                                               << " can never reach the bottom";
                }
                if (IsBlocker(cell, BlockerType::Grass)) {
                    // Only the crusher breaks grass; cells under it would never refill.
                    bool playableBelow = false;
                    for (int32_t below = row + 1; below < level.Height; ++below) {
                        // Grass with only holes or other blockers under it is accepted, as no cell
                        // there is waiting for pieces.
                        playableBelow = playableBelow || IsPlayable(Cell(level, column, below));
                    }
                    EXPECT_FALSE(playableBelow)
                        << "grass at " << column << "," << row << " walls off the cells below";
                }
                // Slots lie under the pieces of a cell, so one on a hole or a blocker could not be
                // cleared by a chain there.
                if (cell.SlotType != SlotType::Normal) {
                    EXPECT_TRUE(IsPlayable(cell))
                        << "slot at " << column << "," << row << " can never be destroyed";
                }
            }
        }
        EXPECT_TRUE(UnbreakableStoneAndWood(level).empty());

        for (const LevelTileData& cell : level.Tiles) {
            if (cell.TileType == TileType::Color) {
                EXPECT_TRUE(std::count(level.AvailableColors.begin(), level.AvailableColors.end(),
                                       cell.ColorTileType))
                    << EnumName(cell.ColorTileType) << " appears but never drops in";
            }
        }
        // Fatal, so a level without goals ends the whole test and the levels after it are not
        // examined.
        ASSERT_FALSE(level.Goals.empty());
        for (const LevelGoalData& goal : level.Goals) {
            switch (goal.Type) {
                case GoalType::CollectTiles:
                    EXPECT_TRUE(std::count(level.AvailableColors.begin(),
                                           level.AvailableColors.end(), goal.ColorTileType))
                        << goal.ToString() << " of a colour that never drops in";
                    break;
                case GoalType::CollectRandomTiles:
                    break;  // the loader checks the position against the colours
                case GoalType::CollectSlots:
                    // Goals for slots, blockers and collectibles are measured against the board as
                    // laid out. A level may hold more than its goal asks for, but not fewer.
                    EXPECT_GE(CountCells(level,
                                         [&](const LevelTileData& cell) {
                                             return cell.SlotType == goal.SlotType;
                                         }),
                              goal.Amount)
                        << goal.ToString();
                    break;
                case GoalType::CollectBlockers:
                    EXPECT_NE(goal.BlockerType, BlockerType::Grass)
                        << "grass goals need the crusher, which costs coins";
                    EXPECT_GE(CountCells(level,
                                         [&](const LevelTileData& cell) {
                                             return IsBlocker(cell, goal.BlockerType);
                                         }),
                              goal.Amount)
                        << goal.ToString();
                    break;
                case GoalType::CollectCollectibles:
                    EXPECT_GE(CountCells(level,
                                         [&](const LevelTileData& cell) {
                                             return cell.TileType == TileType::Collectible &&
                                                    cell.CollectibleType == goal.CollectibleType;
                                         }),
                              goal.Amount)
                        << goal.ToString();
                    break;
            }
        }

        // The star scores are set from the level bot's fair plays (the
        // end-of-level award included; docs/level-report.csv shows the stars
        // they give): here only their order is checked.
        EXPECT_GT(level.Star1Score, 0);
        EXPECT_LT(level.Star1Score, level.Star2Score);
        EXPECT_LT(level.Star2Score, level.Star3Score);
    }
}

TEST(ShippedConfigurationTest, TheShippedFileLoadsCleanlyAndEqualsTheBuiltInDefaults) {
    test::LogCapture log;
    const std::optional<GameConfiguration> shipped =
        LoadGameConfiguration(ShippedGameConfigurationPath());
    ASSERT_TRUE(shipped.has_value()) << log.Dump();
    // Ties the file to the code: a setting changed in one of them has to be changed in the other
    // as well.
    EXPECT_EQ(*shipped, GameConfiguration::BuiltInDefaults());
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// The camera shows zoom × (Width − 1) tiles across (narrow boards get extra
// zoom), and the portrait area's aspect ratio times that down (every screen
// shows that area, with bars around it on other shapes). Every board must fit
// across, and leave about a fifth of the height above and below for the goals,
// score and powerups.
TEST(ShippedConfigurationTest, EveryBoardFitsTheScreensTheZoomsAreMadeFor) {
    // The built-in defaults can stand for the shipped file because the test above requires the two
    // to be equal.
    const GameConfiguration config = GameConfiguration::BuiltInDefaults();
    std::vector<std::tuple<std::string, int, int>> screens = {{"reference", 1080, 1920}};
    for (const ResolutionOverride& entry : config.ResolutionOverrides) {
        screens.emplace_back(entry.Name, entry.Width, entry.Height);
    }
    const auto levels = ShippedLevels();
    for (const auto& [name, screenWidth, screenHeight] : screens) {
        const float zoom = config.GetZoomLevel(screenWidth, screenHeight);
        const auto visibleWidth = [&](int32_t boardWidth) {
            // The extra zoom for boards 6 and 5 wide is repeated here by hand, so it has to be
            // kept in step with the factors the camera uses.
            const float narrow = boardWidth == 6 ? 1.2f : boardWidth == 5 ? 1.3f : 1.0f;
            return zoom * narrow * static_cast<float>(boardWidth - 1);
        };
        // Tries each possible width, whether or not a shipped level has it. A width w without
        // extra zoom needs a zoom of at least w / (w - 1), so 7 is the most demanding at 7 / 6,
        // about 1.17; width 6 needs 6 / (1.2 x 5) = 1.
        for (int32_t width = 5; width <= MaxBoardSide; ++width) {
            EXPECT_GE(visibleWidth(width), static_cast<float>(width))
                << name << ": a board " << width << " wide is cut at the sides";
        }
        for (const auto& [number, level] : levels) {
            // At a zoom of 1.4, for example, a board 7 wide shows 1.4 x 6 = 8.4 tiles across and
            // about 14.9 down. Of these 0.62 may be filled, about 9.3, so nine rows fit. The other
            // 0.38 is split into 0.19 above and 0.19 below.
            const float visibleHeight = visibleWidth(level.Width) * 1920.0f / 1080.0f;
            EXPECT_LE(static_cast<float>(level.Height), 0.62f * visibleHeight)
                << name << ": level " << number << " leaves no room for the game screen";
        }
    }
}

}  // namespace
}  // namespace tb
