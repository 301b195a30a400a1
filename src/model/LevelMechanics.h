#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "model/LevelData.h"

namespace tb {

// The things a player meets for the first time somewhere on the map: how to
// chain at all, long chains leaving boosters, each blocker, slot and
// collectible, holes in the board, the clock, each powerup. Which level
// introduces one is read from the level records (the first record that holds
// it), so a new level needs no code.
enum class Mechanic {
    Chain,
    Booster,
    Stone,
    Wood,
    Grass,
    Ice,
    Jelly,
    Cake,
    Cupcake,
    Donut,
    Holes,
    Timed,
    Crusher,
    Bomb,
    Swap,
    ColorBomb
};

// Every mechanic, in the order a level teaches them when it has several.
std::span<const Mechanic> AllMechanics();
// Its stable name ("stone", "colorbomb"): tutorial ids, stored keys, text keys.
std::string_view MechanicId(Mechanic mechanic);
std::optional<Mechanic> MechanicFromId(std::string_view id);
std::optional<Mechanic> PowerupMechanic(PowerupType type);

// A cell of a record: column, row (row 0 at the top).
using RecordCell = std::pair<int, int>;

// The board mechanics a record holds (its pieces, slots, goals, limit).
// Every level holds Chain; Booster is held by a record that places a run of
// at least `boosterChainLength` connected fixed tiles of one colour (a long
// chain laid out to be drawn). Powerups are not board mechanics.
std::vector<Mechanic> BoardMechanicsOf(const LevelData& level, int boosterChainLength);
// The cells of the record that show the mechanic (empty when none does).
std::vector<RecordCell> CellsOf(const LevelData& level, Mechanic mechanic, int boosterChainLength);

// Which board mechanics a level is the first to hold. Records are read
// through `load` (nothing for a number with no record); what each holds is
// remembered, so asking again reads nothing.
class MechanicIntroductions {
  public:
    using Loader = std::function<std::optional<LevelData>(int)>;
    MechanicIntroductions(Loader load, int boosterChainLength)
        : load_(std::move(load)), boosterChainLength_(boosterChainLength) {}

    // The mechanics `level` holds that no lower-numbered record holds, in
    // AllMechanics order. `wanted` narrows the question (the unseen ones);
    // an empty filter asks about all.
    std::vector<Mechanic> IntroducedBy(const LevelData& level,
                                       const std::vector<Mechanic>& wanted = {});

  private:
    const std::vector<Mechanic>* HeldBy(int number);

    Loader load_;
    int boosterChainLength_;
    std::vector<std::optional<std::vector<Mechanic>>> held_;
    std::vector<bool> known_;
};

}  // namespace tb
