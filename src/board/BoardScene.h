#pragma once

namespace tb {

// Whether the board's scene has the particle pools and booster effects, which
// only the eye needs (the level bot, which no one watches, plays without).
enum class BoardSceneEffects { Shown, Left };

// The board's part of a scene that plays a level: the camera, the tile and
// particle pools and the booster effects. Registers the board systems and
// the piece templates the first time. The game scene builds its screen over
// it; the level bot plays on it alone.
void BuildBoardSceneObjects(BoardSceneEffects effects = BoardSceneEffects::Shown);

}  // namespace tb
