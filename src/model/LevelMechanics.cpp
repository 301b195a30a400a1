/*
 * Works out which mechanics a level holds, which cells show them, and which of them no
 * lower-numbered level has held. CellsOf answers for one mechanic, by testing cells one at a time
 * or, for Booster, by finding the largest connected group of one colour. BoardMechanicsOf asks it
 * for the mechanics that live on the board and adds those that follow from the limit or the goals.
 * MechanicIntroductions compares such lists between levels, and remembers the list of each level
 * it has loaded so that later questions need no second load.
 */
#include "model/LevelMechanics.h"

#include <algorithm>
#include <array>

#include "model/CellIndex.h"

namespace tb {

namespace {

// BoardMechanicsOf walks this list, so its order is the order of the results there and in
// IntroducedBy. A mechanic left out here would never be reported as held.
constexpr std::array kAll = {
    Mechanic::Chain,   Mechanic::Booster, Mechanic::Holes, Mechanic::Ice,
    Mechanic::Jelly,   Mechanic::Stone,   Mechanic::Wood,  Mechanic::Grass,
    Mechanic::Cake,    Mechanic::Cupcake, Mechanic::Donut, Mechanic::Timed,
    Mechanic::Crusher, Mechanic::Bomb,    Mechanic::Swap,  Mechanic::ColorBomb};

struct Named {
    Mechanic mechanic;
    std::string_view id;
};
// Searched in both directions, so each mechanic and each id may appear only once: the first match
// wins. The order has no effect on results, and ids match exactly, case included.
constexpr std::array kIds = {
    Named{Mechanic::Chain, "chain"},     Named{Mechanic::Booster, "booster"},
    Named{Mechanic::Stone, "stone"},     Named{Mechanic::Wood, "wood"},
    Named{Mechanic::Grass, "grass"},     Named{Mechanic::Ice, "ice"},
    Named{Mechanic::Jelly, "jelly"},     Named{Mechanic::Cake, "cake"},
    Named{Mechanic::Cupcake, "cupcake"}, Named{Mechanic::Donut, "donut"},
    Named{Mechanic::Holes, "holes"},     Named{Mechanic::Timed, "timed"},
    Named{Mechanic::Crusher, "crusher"}, Named{Mechanic::Bomb, "bomb"},
    Named{Mechanic::Swap, "swap"},       Named{Mechanic::ColorBomb, "colorbomb"}};

// Each tile carries a ColorTileType whatever its kind; the value counts only when TileType says
// Color.
bool IsFixedColour(const LevelTileData& tile) {
    return tile.TileType == TileType::Color;
}

// The cells of the largest group of connected (diagonals included) fixed
// tiles of one colour.
std::vector<RecordCell> LongestFixedRun(const LevelData& level) {
    const int width = level.Width, height = level.Height;
    // The search indexes Tiles by cell number up to width * height, so a record with too few tiles
    // yields no group instead of a read past the end.
    if (width <= 0 || height <= 0 || static_cast<int>(level.Tiles.size()) < width * height) {
        return {};
    }
    std::vector<bool> visited(level.Tiles.size(), false);
    std::vector<RecordCell> best;
    for (int start = 0; start < width * height; ++start) {
        const LevelTileData& first = level.Tiles[static_cast<size_t>(start)];
        if (visited[static_cast<size_t>(start)] || !IsFixedColour(first)) {
            continue;
        }
        std::vector<RecordCell> group;
        // Flood fill with an explicit stack. A cell is marked when it is pushed, not when it is
        // popped, so two neighbours cannot both push it and it enters the group once.
        std::vector<int> open{start};
        visited[static_cast<size_t>(start)] = true;
        while (!open.empty()) {
            const int cell = open.back();
            open.pop_back();
            group.emplace_back(CellColumn(cell, width), CellRow(cell, width));
            for (const int next : NeighbourCells(cell, width, height)) {
                const LevelTileData& tile = level.Tiles[static_cast<size_t>(next)];
                if (!visited[static_cast<size_t>(next)] && IsFixedColour(tile) &&
                    tile.ColorTileType == first.ColorTileType) {
                    visited[static_cast<size_t>(next)] = true;
                    open.push_back(next);
                }
            }
        }
        // Strictly greater, so among groups of equal size the one whose first cell comes earliest
        // in row-major order is kept.
        if (group.size() > best.size()) {
            best = std::move(group);
        }
    }
    // The fill leaves cells in the order they were popped. A cell is (column, row), so comparing
    // second before first gives reading order: (2, 0) comes before (0, 1).
    std::sort(best.begin(), best.end(), [](RecordCell a, RecordCell b) {
        return std::tie(a.second, a.first) < std::tie(b.second, b.first);
    });
    return best;
}

// Blockers and collectibles need both the tile kind and the matching subtype, because the subtype
// field is filled on other tiles too. Mechanics that no single cell can show, such as Chain,
// Booster or Timed, end in the default and give false.
bool CellShows(const LevelTileData& tile, Mechanic mechanic) {
    switch (mechanic) {
        case Mechanic::Stone:
        case Mechanic::Wood:
        case Mechanic::Grass: {
            const BlockerType type = mechanic == Mechanic::Stone  ? BlockerType::Stone
                                     : mechanic == Mechanic::Wood ? BlockerType::Wood
                                                                  : BlockerType::Grass;
            return tile.TileType == TileType::Blocker && tile.BlockerType == type;
        }
        case Mechanic::Cake:
        case Mechanic::Cupcake:
        case Mechanic::Donut: {
            const CollectibleType type = mechanic == Mechanic::Cake      ? CollectibleType::Cake
                                         : mechanic == Mechanic::Cupcake ? CollectibleType::Cupcake
                                                                         : CollectibleType::Donut;
            return tile.TileType == TileType::Collectible && tile.CollectibleType == type;
        }
        // Ice and jelly belong to the slot, so the kind of tile lying on it does not matter.
        case Mechanic::Ice:
            return tile.SlotType == SlotType::Ice;
        case Mechanic::Jelly:
            return tile.SlotType == SlotType::Jelly;
        case Mechanic::Holes:
            return tile.TileType == TileType::Hole || tile.TileType == TileType::Empty;
        default:
            return false;
    }
}

// A goal asks for the mechanic even where no cell of the record shows it.
bool GoalAsks(const LevelGoalData& goal, Mechanic mechanic) {
    // Each goal kind looks only at its own subtype field; the others may hold defaults. Goals for
    // coloured tiles ask for no mechanic.
    switch (goal.Type) {
        case GoalType::CollectSlots:
            return (mechanic == Mechanic::Ice && goal.SlotType == SlotType::Ice) ||
                   (mechanic == Mechanic::Jelly && goal.SlotType == SlotType::Jelly);
        case GoalType::CollectBlockers:
            return (mechanic == Mechanic::Stone && goal.BlockerType == BlockerType::Stone) ||
                   (mechanic == Mechanic::Wood && goal.BlockerType == BlockerType::Wood) ||
                   (mechanic == Mechanic::Grass && goal.BlockerType == BlockerType::Grass);
        case GoalType::CollectCollectibles:
            return (mechanic == Mechanic::Cake && goal.CollectibleType == CollectibleType::Cake) ||
                   (mechanic == Mechanic::Cupcake &&
                    goal.CollectibleType == CollectibleType::Cupcake) ||
                   (mechanic == Mechanic::Donut && goal.CollectibleType == CollectibleType::Donut);
        default:
            return false;
    }
}

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const Mechanic> AllMechanics() {
    return kAll;
}

std::string_view MechanicId(Mechanic mechanic) {
    for (const Named& named : kIds) {
        if (named.mechanic == mechanic) {
            return named.id;
        }
    }
    // This fallback is not in kIds, so MechanicFromId does not turn it back into a mechanic.
    return "unknown";
}

std::optional<Mechanic> MechanicFromId(std::string_view id) {
    for (const Named& named : kIds) {
        if (named.id == id) {
            return named.mechanic;
        }
    }
    return std::nullopt;
}

std::optional<Mechanic> PowerupMechanic(PowerupType type) {
    switch (type) {
        case PowerupType::Crusher:
            return Mechanic::Crusher;
        case PowerupType::Bomb:
            return Mechanic::Bomb;
        case PowerupType::Swap:
            return Mechanic::Swap;
        case PowerupType::ColorBomb:
            return Mechanic::ColorBomb;
    }
    // Reached only by a value outside the four named powerups.
    return std::nullopt;
}

// For Booster the result is the whole largest group, or nothing if it is smaller than
// boosterChainLength: with a length of 5, a group of 4 gives an empty list and a group of 7 gives
// all 7 cells. A length below 1 counts as 1. Other mechanics ignore the length.
std::vector<RecordCell> CellsOf(const LevelData& level, Mechanic mechanic, int boosterChainLength) {
    if (mechanic == Mechanic::Booster) {
        std::vector<RecordCell> run = LongestFixedRun(level);
        if (static_cast<int>(run.size()) < std::max(1, boosterChainLength)) {
            run.clear();
        }
        return run;
    }
    std::vector<RecordCell> cells;
    const int width = level.Width;
    if (width <= 0) {
        return cells;
    }
    // A record with too few tiles is scanned as far as it goes, and tiles beyond Width x Height
    // are ignored. A negative height makes the count negative, and the loop does not run.
    const int count = std::min(static_cast<int>(level.Tiles.size()), level.CellCount());
    for (int i = 0; i < count; ++i) {
        if (CellShows(level.Tiles[static_cast<size_t>(i)], mechanic)) {
            cells.emplace_back(CellColumn(i, width), CellRow(i, width));
        }
    }
    return cells;
}

std::vector<Mechanic> BoardMechanicsOf(const LevelData& level, int boosterChainLength) {
    std::vector<Mechanic> held;
    for (const Mechanic mechanic : kAll) {
        bool holds = false;
        switch (mechanic) {
            // Chain is held by every level, whatever its record says.
            case Mechanic::Chain:
                holds = true;
                break;
            case Mechanic::Timed:
                holds = level.LimitKind == LimitType::Time;
                break;
            // Powerups are not counted as held, even when the level's availability flags are set.
            case Mechanic::Crusher:
            case Mechanic::Bomb:
            case Mechanic::Swap:
            case Mechanic::ColorBomb:
                holds = false;
                break;
            default:
                // Either source is enough: a goal to collect ice makes the level hold Ice even if
                // no cell starts with it. Booster can come only from the cells, as GoalAsks never
                // names it.
                holds = !CellsOf(level, mechanic, boosterChainLength).empty() ||
                        std::any_of(level.Goals.begin(), level.Goals.end(),
                                    [mechanic](const LevelGoalData& goal) {
                                        return GoalAsks(goal, mechanic);
                                    });
                break;
        }
        if (holds) {
            held.push_back(mechanic);
        }
    }
    return held;
}

// Returns null for a number below 1 or a level that load_ could not supply. The pointer leads into
// held_, which a later call with a higher number may resize, so use it before calling again.
const std::vector<Mechanic>* MechanicIntroductions::HeldBy(int number) {
    if (number < 1) {
        return nullptr;
    }
    const size_t slot = static_cast<size_t>(number);
    // Slots are indexed by level number and slot 0 stays unused: asking for level 7 grows both
    // lists to 8 entries.
    if (slot >= held_.size()) {
        held_.resize(slot + 1);
        known_.resize(slot + 1, false);
    }
    if (!known_[slot]) {
        // Marked whether or not the load succeeds, so a level without a record is tried once and
        // not at every question.
        known_[slot] = true;
        if (std::optional<LevelData> level = load_(number)) {
            held_[slot] = BoardMechanicsOf(*level, boosterChainLength_);
        }
    }
    return held_[slot] ? &*held_[slot] : nullptr;
}

// Starts with the mechanics this level holds and strikes out those met lower down. If level 3
// holds Chain, Ice and Jelly and level 2 holds Chain and Ice, Jelly remains unless level 1 holds
// it. Level 1 has nothing below it and returns all its candidates.
std::vector<Mechanic> MechanicIntroductions::IntroducedBy(const LevelData& level,
                                                          const std::vector<Mechanic>& wanted) {
    std::vector<Mechanic> open;
    for (const Mechanic mechanic : BoardMechanicsOf(level, boosterChainLength_)) {
        // An empty wanted list means no filter, not that nothing is wanted.
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), mechanic) != wanted.end()) {
            open.push_back(mechanic);
        }
    }
    // Walk down from the level below; stop as soon as every candidate was met.
    for (int number = level.Number - 1; number >= 1 && !open.empty(); --number) {
        // A level that cannot be loaded is passed over and strikes nothing out.
        if (const std::vector<Mechanic>* held = HeldBy(number)) {
            std::erase_if(open, [held](Mechanic mechanic) {
                return std::find(held->begin(), held->end(), mechanic) != held->end();
            });
        }
    }
    return open;
}

}  // namespace tb
