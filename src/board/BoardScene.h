#pragma once

namespace tb {

// The board's part of a scene that plays a level: the camera, the tile and
// particle pools and the booster effects. Registers the board systems and
// the piece templates the first time. The game scene builds its screen over
// it; the level bot plays on it alone.
void BuildBoardSceneObjects();

}  // namespace tb
