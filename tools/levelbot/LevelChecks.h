#pragma once

#include <string>
#include <vector>

#include "model/LevelData.h"

namespace tb::levelbot {

// What makes a level's goals impossible on its own board, one line per
// fault (empty when the goals can be met):
//   - a slot, blocker or collectible goal asks for more than the board holds;
//   - a collectible stands in a column where grass lies below it (only the
//     crusher breaks grass, so the collectible can never reach the bottom);
//   - a tile goal names a colour that neither the level's colours nor its
//     fixed tiles provide; a level lists no colours; the limit is not positive.
std::vector<std::string> GoalProblems(const LevelData& level);

// The mechanics a level uses, by name ("holes", "ice", "timed", ...), in
// a fixed order. The report names those a level is the first to use.
std::vector<std::string> Mechanics(const LevelData& level);

}  // namespace tb::levelbot
