#pragma once

#include <nlohmann/json.hpp>

#include "model/Enums.h"

namespace tb::test {

// A goal of a level record: `what` is the value of the field that the goal
// kind reads (a colour, a slot, a blocker or a collectible).
inline nlohmann::json GoalRecord(GoalType type, int what, int amount) {
    nlohmann::json goal = {{"Type", ToInt(type)}, {"ColorTileType", 0}, {"RandomColorTileType", 0},
                           {"SlotType", 0},       {"BlockerType", 0},   {"CollectibleType", 0},
                           {"Amount", amount}};
    const char* field[] = {"ColorTileType", "RandomColorTileType", "SlotType", "BlockerType",
                           "CollectibleType"};
    goal[field[ToInt(type)]] = what;
    return goal;
}

}  // namespace tb::test
