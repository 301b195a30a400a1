/*
 * Hands out pooled visuals for board pieces and settles which colour pools random tiles are drawn
 * from. `Initialize` must run before any random draw: it fills the pools, then reads the colour
 * order from the settings store, shuffling and storing a new one when none is stored or the stored
 * one is damaged. The order is kept as two parallel lists, colours and their pools, which are
 * replaced together or left empty. Draws by a fixed type skip the order and index their pool list
 * directly.
 */
#include "board/TilePools.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/ListShuffle.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace tb {

std::string ColorOrderKeys::Entry(int index) {
    return fmt::format("{}{}", EntryPrefix, index);
}

bool ColorOrderKeys::IsStored() {
    return Prefs::HasKey(Count);
}

// Entries left by a longer earlier order are not removed: storing 4 colours over 6 leaves entries
// 4 and 5 behind. They do no harm to reading, which stops at the count.
void ColorOrderKeys::Store(std::span<const ColorTileType> order) {
    Prefs::SetInt(Count, static_cast<int32_t>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        Prefs::SetInt(Entry(static_cast<int>(i)), ToInt(order[i]));
    }
}

int ColorOrderKeys::StoredCount() {
    return Prefs::GetInt(Count, 0);
}

// Absence is reported apart from the value because 0 is itself a valid colour index.
std::optional<int> ColorOrderKeys::StoredEntry(int index) {
    const std::string key = Entry(index);
    if (!Prefs::HasKey(key)) {
        return std::nullopt;
    }
    return Prefs::GetInt(key, 0);
}

void ColorOrderKeys::DeleteStored() {
    const int count = Prefs::GetInt(Count, 0);
    if (count < 0 || count > MaxCount) {
        Log::Warning(
            fmt::format("The stored colour order counts {} colours, where {} exist; only "
                        "its first {} entries are deleted",
                        count, MaxCount, MaxCount));
    }
    // A count of -3 becomes 0, so only the count key goes; one of a million becomes `MaxCount`,
    // which bounds the loop.
    const int entries = std::clamp(count, 0, MaxCount);
    for (int i = 0; i < entries; ++i) {
        Prefs::DeleteKey(Entry(i));
    }
    Prefs::DeleteKey(Count);
}

GameObject* TakeFromPool(const std::vector<ObjectPool*>& pools, int index, std::string_view what) {
    // The range test has to come before the null test, which indexes the vector: with 5 pools, -1
    // and 5 both stop here.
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

    // An order that is already stored wins, and the level's `AvailableColors` then stay in the
    // order they came in.
    if (!ColorOrderKeys::IsStored()) {
        StoreShuffledOrder(levelData);
    }
    // A level without colours is not retried, since it could only store a count of 0, which
    // `ReadStoredOrder` rejects again.
    if (!ReadStoredOrder() && !levelData.AvailableColors.empty()) {
        // A damaged stored order (a bad settings file) would leave random
        // cells empty, stop every refill or, with a huge count, never end.
        Log::Warning(
            fmt::format("The stored colour order cannot be used; level {} makes its own "
                        "from its colours",
                        levelData.Number));
        StoreShuffledOrder(levelData);
        // The result needs no test of its own: a second failure, say a level colour without a
        // pool, leaves the list empty and is reported just below.
        ReadStoredOrder();
    }
    if (randomizedColorTilePools.empty()) {
        Log::Error(fmt::format("Level {} has no colours to draw random tiles and refills from",
                               levelData.Number));
    }
}

void TilePools::StoreShuffledOrder(LevelData& levelData) {
    ListShuffle::Shuffle(levelData.AvailableColors);
    ColorOrderKeys::Store(levelData.AvailableColors);
}

bool TilePools::ReadStoredOrder() {
    // Cleared before any check, so each failing return leaves no order rather than the previous
    // one.
    randomizedColorTilePools.clear();
    colorOrder.clear();
    const int count = ColorOrderKeys::StoredCount();
    if (count <= 0 || count > ColorOrderKeys::MaxCount) {
        Log::Warning(fmt::format("The stored colour order counts {} colours, where 1 to {} exist",
                                 count, ColorOrderKeys::MaxCount));
        return false;
    }
    // Built in locals so that a bad entry 3 of 5 does not leave the first three behind as a
    // shortened order.
    std::vector<ObjectPool*> pools;
    std::vector<ColorTileType> order;
    for (int i = 0; i < count; ++i) {
        const std::optional<int> entry = ColorOrderKeys::StoredEntry(i);
        if (!entry) {
            Log::Warning(
                fmt::format("The stored colour order has no entry {} of its {}", i, count));
            return false;
        }
        // A stored value outside the colours would index past the pools.
        const int stored = *entry;
        if (stored < 0 || stored >= static_cast<int>(colorTilePools.size()) ||
            colorTilePools[static_cast<size_t>(stored)] == nullptr) {
            Log::Warning(
                fmt::format("Colour order entry {} holds {}, which is not a colour", i, stored));
            return false;
        }
        // Repeated colours are accepted as they come; a colour listed twice takes two places in
        // the draw.
        order.push_back(static_cast<ColorTileType>(stored));
        pools.push_back(colorTilePools[static_cast<size_t>(stored)]);
    }
    colorOrder = std::move(order);
    randomizedColorTilePools = std::move(pools);
    return true;
}

GameObject* TilePools::GetColorTile(ColorTileType type) {
    return TakeFromPool(colorTilePools, ToInt(type), "colour tile");
}

GameObject* TilePools::GetRandomColorTile() {
    if (randomizedColorTilePools.empty()) {
        return nullptr;
    }
    // The result indexes the vector unchecked, so the upper bound passed here must stay exclusive.
    const int index = Random::Shared().Range(0, static_cast<int>(randomizedColorTilePools.size()));
    return randomizedColorTilePools[static_cast<size_t>(index)]->GetObject();
}

GameObject* TilePools::GetRandomColorTile(RandomColorTileType type) {
    if (randomizedColorTilePools.empty()) {
        Log::Error("No colour order to draw a random tile from");
        return nullptr;
    }
    // The type picks a fixed place in the order, so equal types give the same colour for as long
    // as the order stands. The remainder wraps types beyond a short order: with 4 colours, type 5
    // draws from entry 1, as type 1 does.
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
