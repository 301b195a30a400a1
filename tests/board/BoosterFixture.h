#pragma once

#include "BoardFixture.h"
#include "support/BoosterGrids.h"

namespace tb::test {

// Booster grids played on the board alone.
using BoosterFixture = BoosterGrids<BoardFixture>;

}  // namespace tb::test
