#pragma once

namespace tb {

class ScriptDriver;

// `arm-powerup NAME` (Crusher, Bomb, Swap or ColorBomb): arms the powerup
// through the same path as its button on the game screen, spending one
// stored unit. An error when there is no game screen or no unit in store.
void AddPowerupCommands(ScriptDriver& driver);

}  // namespace tb
