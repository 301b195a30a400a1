/*
 * Fills a level's colour list from the enumeration, after any existing entries.
 */
#include "model/LevelData.h"

namespace tb {

void LevelData::Initialize() {
    for (int32_t value = 0; value < EnumCount<ColorTileType>(); ++value) {
        AvailableColors.push_back(static_cast<ColorTileType>(value));
    }
}

}  // namespace tb
