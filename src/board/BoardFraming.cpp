/*
 * Fits the main camera to the board in three steps: measure the cells in world units, work out a
 * zoom and camera position that centre them in a screen area, then apply both to the camera. The
 * first two steps only compute from their arguments; FrameBoardInArea alone reads the running
 * board and the screen and changes the camera.
 */
#include "board/BoardFraming.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenInsets.h"
#include "platform/render/ScreenShape.h"

namespace tb {

std::optional<Rect> BoardWorldBounds(const Board& board) {
    if (board.TilePositions.empty()) {
        return std::nullopt;
    }
    // Starts from a real cell rather than zero, which would stretch the bounds to the origin for a
    // board lying away from it.
    float left = board.TilePositions.front().x, right = left;
    float bottom = board.TilePositions.front().y, top = bottom;
    for (const Vec3& p : board.TilePositions) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // Positions are cell centres, so half a tile is added on each side: columns at 0, 1 and 2 with
    // width 1 give x = -0.5 and width 3.
    const float halfW = board.SpriteWidth / 2, halfH = board.SpriteHeight / 2;
    return Rect{left - halfW, bottom - halfH, right - left + 2 * halfW, top - bottom + 2 * halfH};
}

BoardFrame FrameBoard(const Rect& bounds, const Rect& area, float maxPixelsPerUnit,
                      float screenWidth, float usableHeight) {
    // The tightest limit wins. Bounds of 7 x 9 in an area of 700 x 1200 with a maximum of 120 give
    // min(120, 100, 133.3) = 100; a usable height of 1400 then makes the orthographic size 7.
    float ppu = maxPixelsPerUnit > 0 ? maxPixelsPerUnit : 100;
    if (bounds.width > 0 && area.width > 0) {
        ppu = std::min(ppu, area.width / bounds.width);
    }
    if (bounds.height > 0 && area.height > 0) {
        ppu = std::min(ppu, area.height / bounds.height);
    }
    // Keeps the divisions below away from zero when the area is tiny.
    ppu = std::max(ppu, 1.0f);
    BoardFrame frame;
    frame.orthographicSize = usableHeight / (2 * ppu);
    // The board's centre lands on the area's centre (Camera::WorldToScreen).
    const Vec2 centre = bounds.Center();
    const Vec2 target = area.Center();
    // The camera shifts opposite to where the board should appear. The y sign differs because
    // screen y grows downwards: an area centre 100 pixels below the middle at 100 pixels per unit
    // puts the camera 1 unit above the board's centre.
    frame.cameraPosition = {centre.x - (target.x - screenWidth / 2) / ppu,
                            centre.y + (target.y - usableHeight / 2) / ppu};
    return frame;
}

bool FrameBoardInArea(const Rect& area) {
    Board* board = BoardInPlay();
    Camera* camera = Camera::Main();
    if (!board || !camera || !board->HasBoard()) {
        return false;
    }
    const std::optional<Rect> bounds = BoardWorldBounds(*board);
    // HasBoard looks at TileEntities and the bounds at TilePositions, so one can be filled without
    // the other.
    if (!bounds) {
        return false;
    }
    const BoardFrame frame = FrameBoard(*bounds, area, board->DesignPixelsPerUnit,
                                        ScreenShape::Width(), ScreenInsets::UsableHeight());
    camera->orthographicSize = frame.orthographicSize;
    // The board's pieces show only over its cells; a little room around them
    // keeps a selected tile's pop at the edge whole.
    const float marginX = board->SpriteWidth * kPieceClipMargin;
    const float marginY = board->SpriteHeight * kPieceClipMargin;
    camera->spriteClip = Camera::WorldArea{
        {bounds->x - marginX, bounds->y - marginY},
        {bounds->x + bounds->width + marginX, bounds->y + bounds->height + marginY}};
    Transform& t = camera->gameObject().transform();
    const Vec3 now = t.position();
    // Leaves the transform alone when the framing has not really changed; z is kept as it was.
    if (std::abs(now.x - frame.cameraPosition.x) > 1e-5f ||
        std::abs(now.y - frame.cameraPosition.y) > 1e-5f) {
        t.SetPosition({frame.cameraPosition.x, frame.cameraPosition.y, now.z});
    }
    return true;
}

}  // namespace tb
