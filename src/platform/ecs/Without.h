#pragma once

#include "platform/ecs/ComponentType.h"

namespace tb::ecs {

// Names the component types a query skips:
//   world.Each<TileData>(Without<BoosterData>{}, [](Entity e, TileData& tile) { ... });
template <Component... C>
struct Without {};

}  // namespace tb::ecs
