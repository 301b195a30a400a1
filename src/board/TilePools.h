#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/ObjectPool.h"
#include "model/Enums.h"
#include "model/LevelData.h"

namespace tb {

// Settings-store keys that hand the level's colour order from the level's
// start popup to the game screen, and their typed accessors. Readers check
// the values themselves: each decides what a damaged order means for it.
struct ColorOrderKeys {
    static constexpr std::string_view Count = "num_available_colors";
    static constexpr std::string_view EntryPrefix = "available_colors_";
    // EntryPrefix followed by the index.
    static std::string Entry(int index);
    // No order holds more entries than there are colours.
    static constexpr int MaxCount = EnumCount<ColorTileType>();

    // Whether an order is stored (its count is).
    static bool IsStored();
    // Stores the order: its count, then one entry per colour.
    static void Store(std::span<const ColorTileType> order);
    // The stored count, 0 when absent; unchecked.
    static int StoredCount();
    // The stored value of entry `index`, nothing when absent; unchecked.
    static std::optional<int> StoredEntry(int index);
    // Deletes the stored order: its count and every entry a valid count can
    // name (a damaged count is not walked to its end).
    static void DeleteStored();
};

// The pools of board pieces, each indexed by its enumeration; a null entry is
// a type no level may use. Also holds the level's colour order: the colour
// pools in the order random tiles and refills draw from.
class TilePools : public Behaviour {
  public:
    std::vector<ObjectPool*> colorTilePools;    // by ColorTileType
    std::vector<ObjectPool*> slotPools;         // by SlotType (Normal unused)
    std::vector<ObjectPool*> blockerPools;      // by BlockerType
    std::vector<ObjectPool*> collectiblePools;  // by CollectibleType
    ObjectPool* lightBackgroundTilePool = nullptr;
    ObjectPool* darkBackgroundTilePool = nullptr;

    // Fills every pool and takes over the stored colour order, or makes and
    // stores one by shuffling the level's own AvailableColors in place.
    void Initialize(LevelData& levelData);

    // Each returns an activated visual, or null (with an error in the log)
    // when the type has no pool.
    GameObject* GetColorTile(ColorTileType type);
    GameObject* GetRandomColorTile();
    GameObject* GetRandomColorTile(RandomColorTileType type);
    GameObject* GetSlot(SlotType type);
    GameObject* GetBlocker(BlockerType type);
    GameObject* GetCollectible(CollectibleType type);
    GameObject* GetLightBackgroundTile();
    GameObject* GetDarkBackgroundTile();

    const std::vector<ObjectPool*>& RandomizedColorTilePools() const {
        return randomizedColorTilePools;
    }
    // The colour of each entry of the order.
    std::vector<ColorTileType> ColorOrder() const;

  private:
    void StoreShuffledOrder(LevelData& levelData);
    // Takes the stored order when it is whole: a count of 1 to MaxCount and
    // that many entries, each a colour with a pool. Otherwise takes nothing,
    // logs why and returns false.
    bool ReadStoredOrder();

    std::vector<ObjectPool*> randomizedColorTilePools;
    std::vector<ColorTileType> colorOrder;
};

// Takes a visual from entry `index` of the pools, or logs what is missing.
GameObject* TakeFromPool(const std::vector<ObjectPool*>& pools, int index, std::string_view what);

}  // namespace tb
