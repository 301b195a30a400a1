#include "board/TilePools.h"

#include <fmt/format.h>

#include "board/ListShuffle.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace tb {

std::string ColorOrderKeys::Entry(int index) {
    return fmt::format("available_colors_{}", index);
}

GameObject* TakeFromPool(const std::vector<ObjectPool*>& pools, int index, std::string_view what) {
    if (index < 0 || index >= static_cast<int>(pools.size()) ||
        pools[static_cast<size_t>(index)] == nullptr) {
        Log::Error(fmt::format("No pool for {} {}", what, index));
        return nullptr;
    }
    return pools[static_cast<size_t>(index)]->GetObject();
}

namespace {

void InitializeAll(const std::vector<ObjectPool*>& pools) {
    for (ObjectPool* pool : pools) {
        if (pool) {
            pool->Initialize();
        }
    }
}

}  // namespace

void TilePools::Initialize(LevelData& levelData) {
    InitializeAll(colorTilePools);
    InitializeAll(slotPools);
    InitializeAll(blockerPools);
    InitializeAll(collectiblePools);
    if (lightBackgroundTilePool) {
        lightBackgroundTilePool->Initialize();
    }
    if (darkBackgroundTilePool) {
        darkBackgroundTilePool->Initialize();
    }

    if (!Prefs::HasKey(ColorOrderKeys::Count)) {
        StoreShuffledOrder(levelData);
    }
    ReadStoredOrder();
    if (randomizedColorTilePools.empty() && !levelData.AvailableColors.empty()) {
        // A stored order with no usable colour (a damaged settings file)
        // would leave random cells empty and stop every refill.
        Log::Warning(fmt::format("The stored colour order holds no colour; level {} makes its own",
                                 levelData.Number));
        StoreShuffledOrder(levelData);
        ReadStoredOrder();
    }
    if (randomizedColorTilePools.empty()) {
        Log::Error(fmt::format("Level {} has no colours to draw random tiles and refills from",
                               levelData.Number));
    }
}

void TilePools::StoreShuffledOrder(LevelData& levelData) {
    ListShuffle::Shuffle(levelData.AvailableColors);
    Prefs::SetInt(ColorOrderKeys::Count, static_cast<int32_t>(levelData.AvailableColors.size()));
    for (size_t i = 0; i < levelData.AvailableColors.size(); ++i) {
        Prefs::SetInt(ColorOrderKeys::Entry(static_cast<int>(i)),
                      ToInt(levelData.AvailableColors[i]));
    }
}

void TilePools::ReadStoredOrder() {
    randomizedColorTilePools.clear();
    colorOrder.clear();
    const int count = Prefs::GetInt(ColorOrderKeys::Count, 0);
    for (int i = 0; i < count; ++i) {
        const int stored = Prefs::GetInt(ColorOrderKeys::Entry(i), 0);
        // A stored value outside the colours would index past the pools; such
        // an entry is skipped rather than trusted.
        if (stored < 0 || stored >= static_cast<int>(colorTilePools.size()) ||
            colorTilePools[static_cast<size_t>(stored)] == nullptr) {
            Log::Warning(fmt::format(
                "Colour order entry {} holds {}, which is not a colour; skipped", i, stored));
            continue;
        }
        colorOrder.push_back(static_cast<ColorTileType>(stored));
        randomizedColorTilePools.push_back(colorTilePools[static_cast<size_t>(stored)]);
    }
}

GameObject* TilePools::GetColorTile(ColorTileType type) {
    return TakeFromPool(colorTilePools, ToInt(type), "colour tile");
}

GameObject* TilePools::GetRandomColorTile() {
    if (randomizedColorTilePools.empty()) {
        return nullptr;
    }
    const int index = Random::Shared().Range(0, static_cast<int>(randomizedColorTilePools.size()));
    return randomizedColorTilePools[static_cast<size_t>(index)]->GetObject();
}

GameObject* TilePools::GetRandomColorTile(RandomColorTileType type) {
    if (randomizedColorTilePools.empty()) {
        Log::Error("No colour order to draw a random tile from");
        return nullptr;
    }
    const size_t index = static_cast<size_t>(ToInt(type)) % randomizedColorTilePools.size();
    return randomizedColorTilePools[index]->GetObject();
}

GameObject* TilePools::GetSlot(SlotType type) {
    return TakeFromPool(slotPools, ToInt(type), "slot");
}

GameObject* TilePools::GetBlocker(BlockerType type) {
    return TakeFromPool(blockerPools, ToInt(type), "blocker");
}

GameObject* TilePools::GetCollectible(CollectibleType type) {
    return TakeFromPool(collectiblePools, ToInt(type), "collectible");
}

GameObject* TilePools::GetLightBackgroundTile() {
    return lightBackgroundTilePool ? lightBackgroundTilePool->GetObject() : nullptr;
}

GameObject* TilePools::GetDarkBackgroundTile() {
    return darkBackgroundTilePool ? darkBackgroundTilePool->GetObject() : nullptr;
}

std::vector<ColorTileType> TilePools::ColorOrder() const {
    return colorOrder;
}

}  // namespace tb
