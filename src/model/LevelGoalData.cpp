/*
 * Words a goal for display from its type and amount; which colour, slot or blocker is wanted does
 * not appear in the text.
 */
#include "model/LevelGoalData.h"

#include <fmt/format.h>

namespace tb {

std::string LevelGoalData::ToString() const {
    switch (Type) {
        case GoalType::CollectTiles:
            return fmt::format("Collect {0} tiles", Amount);
        case GoalType::CollectRandomTiles:
            return fmt::format("Collect {0} random tiles", Amount);
        case GoalType::CollectSlots:
            return fmt::format("Collect {0} slots", Amount);
        case GoalType::CollectBlockers:
            return fmt::format("Collect {0} blockers", Amount);
        case GoalType::CollectCollectibles:
            return fmt::format("Collect {0} collectibles", Amount);
    }
    // Reached when Type holds a number that matches no case, which a cast can produce.
    return {};
}

}  // namespace tb
