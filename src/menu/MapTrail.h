#pragma once

#include <array>

#include "model/GameplayConstants.h"
#include "platform/core/Math.h"

namespace tb {

// The authored trail of the level map. The map is a column of scenery
// tiles, level 1 at the bottom; every tile carries the same winding path
// with ten stops, drawn into its scenery (content/sprites/map_tile_*.svg),
// so that the path runs on unbroken from one tile to the next. Positions are
// in content pixels, y down from the top of the whole map.
struct MapTrail {
    static constexpr int kLevels = GameplayConstants::AlertNumberOfLevel;
    static constexpr int kStopsPerTile = 10;
    static constexpr int kTiles = kLevels / kStopsPerTile;
    static constexpr float kTileWidth = 1080;
    static constexpr float kTileHeight = 2400;
    // Room above the last tile, so that the last level can scroll clear of
    // the top bar; the scenery of one more tile fills it (the trail runs on).
    static constexpr float kTopMargin = 600;
    static constexpr int kSceneryTiles = kTiles + 1;
    static constexpr float kHeight = kTiles * kTileHeight + kTopMargin;

    // The stops of one tile: x, and y measured up from the tile's bottom edge.
    static constexpr std::array<Vec2, kStopsPerTile> kStops{{{540, 330},
                                                             {790, 540},
                                                             {850, 790},
                                                             {630, 990},
                                                             {350, 1120},
                                                             {230, 1360},
                                                             {410, 1580},
                                                             {690, 1720},
                                                             {830, 1950},
                                                             {610, 2170}}};

    // The centre of level n's button (1..kLevels).
    static Vec2 LevelPosition(int level) { return StopPosition(level - 1); }

    // Stop i of the whole trail (level i + 1), also past either end of the
    // map, where the drawn trail runs on through the neighbouring tiles.
    static Vec2 StopPosition(int index) {
        const int tile = index >= 0 ? index / kStopsPerTile : -((-index - 1) / kStopsPerTile) - 1;
        const Vec2 stop = kStops[static_cast<size_t>(index - tile * kStopsPerTile)];
        return {stop.x, kHeight - (static_cast<float>(tile) * kTileHeight + stop.y)};
    }

    // The point on the drawn trail a share t (0..1) of the way from level n
    // to level n + 1: the curve tools/map_tiles.py draws through the stops
    // (a Catmull-Rom spline as cubic Beziers).
    static Vec2 PointOnTrail(int level, float t) {
        const Vec2 p0 = StopPosition(level - 2), p1 = StopPosition(level - 1);
        const Vec2 p2 = StopPosition(level), p3 = StopPosition(level + 1);
        const Vec2 c1{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
        const Vec2 c2{p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
        const float u = 1 - t;
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return {a * p1.x + b * c1.x + c * c2.x + d * p2.x,
                a * p1.y + b * c1.y + c * c2.y + d * p2.y};
    }

    // The top edge of tile t (0 at the bottom of the map).
    static float TileTop(int tile) { return kHeight - static_cast<float>(tile + 1) * kTileHeight; }
};

}  // namespace tb
