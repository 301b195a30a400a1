#pragma once

#include <string_view>
#include <vector>

#include "platform/ecs/SystemRunner.h"

namespace tb {

// The board systems, written once, in run order within each group:
//   simulation:   LevelCreationSystem, GravitySystem, FillEmptySlotsSystem,
//                 GameProgressionSystem
//   presentation: PlayerInputSystem, AnimateGravitySystem
// Every system but GameProgressionSystem (which carries the hand-over from
// the level map) runs only while a level is open.

// Adds every board system to the runner, in run order, once, handing each the
// board LevelCreationSystem owns; the level systems start disabled.
void AddBoardSystems(ecs::SystemRunner& systems);

// Switches the systems that run only while a level is open on or off.
void SetLevelSystemsEnabled(ecs::SystemRunner& systems, bool enabled);

// The names of the board systems in run order, and of those switched with the
// level (both read from the same list).
std::vector<std::string_view> BoardSystemNames();
std::vector<std::string_view> LevelSystemNames();

}  // namespace tb
