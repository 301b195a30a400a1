#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace tb {

class Board;
class Camera;

// Where the camera looks so that the whole board shows inside a given part
// of the screen (the room between the game screen's top widgets and its
// bottom ones), as large as it fits and never larger than the configured
// zoom draws it (Board::DesignPixelsPerUnit).
struct BoardFrame {
    float orthographicSize = 5;
    Vec2 cameraPosition;
};

// The world rectangle the board's cells cover, outer edges included, as
// x, y (the left and the bottom edge), width, height; none without a board.
std::optional<Rect> BoardWorldBounds(const Board& board);

// The frame that shows the world rectangle `bounds` whole, centred in the
// screen rectangle `area` (reference pixels), at no more than
// `maxPixelsPerUnit`, on a screen `screenWidth` wide of which
// `usableHeight` is drawn into.
BoardFrame FrameBoard(const Rect& bounds, const Rect& area, float maxPixelsPerUnit,
                      float screenWidth, float usableHeight);

// How far, in cells, the board's pieces may show beyond its outer cells.
inline constexpr float kPieceClipMargin = 0.08f;

// Frames the board of the running level in `area` with the main camera and
// keeps the board's pieces to its cells (Camera::spriteClip); false (the
// camera untouched) when there is no board or no camera.
bool FrameBoardInArea(const Rect& area);

}  // namespace tb
