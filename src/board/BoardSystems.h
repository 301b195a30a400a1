#pragma once

#include <string_view>
#include <vector>

#include "platform/ecs/SystemRunner.h"
#include "platform/engine/Engine.h"

namespace tb {

// The board systems, written once, in run order within each group:
//   simulation:   LevelCreationSystem, GravitySystem, FillEmptySlotsSystem, …
//   presentation: PlayerInputSystem, AnimateGravitySystem
// Every system runs only while a level is open. The same list says what a
// level start and a restart of the attempt do to each system.

// The engine's board system of type T; null without an engine or before the
// board systems were added.
template <class T>
T* BoardSystem() {
    return Engine::Exists() ? Engine::Instance().Systems().Get<T>() : nullptr;
}

// Adds every board system to the runner, in run order, once, handing each the
// board LevelCreationSystem owns; the level systems start disabled.
void AddBoardSystems(ecs::SystemRunner& systems);

// Switches the systems that run only while a level is open on or off.
void SetLevelSystemsEnabled(ecs::SystemRunner& systems, bool enabled);

// A level starts: each system that keeps per-level state initialises it.
void StartLevelSystems(ecs::SystemRunner& systems);
// The attempt starts over: armed powerups, booster sequences and the chain in
// progress end (call before the board is rebuilt)...
void ResetLevelSystems(ecs::SystemRunner& systems);
// ...then the board is built again from the level's record and the score starts over.
void RebuildLevelBoard(ecs::SystemRunner& systems);

// The names of the board systems in run order, and of those switched with the
// level (both read from the same list).
std::vector<std::string_view> BoardSystemNames();
std::vector<std::string_view> LevelSystemNames();

}  // namespace tb
