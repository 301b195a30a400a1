#pragma once

namespace tb {

class ScriptDriver;

// `arm-powerup NAME` (Crusher, Bomb, Swap or ColorBomb): arms the powerup
// through the same path as its button on the game screen, spending one
// stored unit. An error when there is no game screen or no unit in store.
// `add-booster C R KIND`: puts a booster of that kind (BoosterType value) on
// the colour tile of cell (C, R), as the end-game award does; for scripts
// that set up a board. An error on a cell without a plain colour tile.
void AddPowerupCommands(ScriptDriver& driver);

}  // namespace tb
