#pragma once

namespace tb {

// Builds the objects of the game scene: the camera, the tile and particle
// pools, and the game screen. Registers the board systems and the piece
// templates the first time.
void BuildGameScene();

}  // namespace tb
