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
    static Vec2 LevelPosition(int level) {
        const int index = level - 1;
        const int tile = index / kStopsPerTile;
        const Vec2 stop = kStops[static_cast<size_t>(index % kStopsPerTile)];
        return {stop.x, kHeight - (static_cast<float>(tile) * kTileHeight + stop.y)};
    }
    // The top edge of tile t (0 at the bottom of the map).
    static float TileTop(int tile) { return kHeight - static_cast<float>(tile + 1) * kTileHeight; }
};

}  // namespace tb
