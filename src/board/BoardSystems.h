#pragma once

#include "platform/ecs/SystemRunner.h"

namespace tb {

// Adds every board system to the runner, in run order, once; all but
// GameProgressionSystem start disabled (the game screen switches them on).
void AddBoardSystems(ecs::SystemRunner& systems);

}  // namespace tb
