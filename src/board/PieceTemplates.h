#pragma once

#include <string>

#include "model/Enums.h"

namespace tb {

// Resource paths of the board's visual templates.
struct PieceTemplates {
    static std::string ColorTile(ColorTileType type);
    static std::string Slot(SlotType type);
    static std::string Blocker(BlockerType type);
    static std::string Collectible(CollectibleType type);
    static std::string ColorParticles(ColorTileType type);
    static std::string SlotParticles(SlotType type);
    static std::string BlockerParticles(BlockerType type);
    static std::string CollectibleParticles(CollectibleType type);
    static constexpr const char* LightCell = "Board/CellLight";
    static constexpr const char* DarkCell = "Board/CellDark";

    // Registers every template with Resources (once), kind by kind.
    static void Register();
    // Colour tiles and their destruction effects.
    static void RegisterColorTiles();
    // Ice and jelly layers and their effects.
    static void RegisterSlots();
    static void RegisterBlockers();
    static void RegisterCollectibles();
    // The light and dark background cells.
    static void RegisterCells();
    // One link of the chain's selection line.
    static void RegisterSelectionLine();
};

}  // namespace tb
