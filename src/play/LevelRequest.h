#pragma once

#include <optional>

#include "model/LevelData.h"

namespace tb {

// Where the player came into a level from.
enum class LevelEntry {
    // The game scene was loaded with no level asked for (a driver's `scene 3`):
    // level 1 plays, and the widgets keep their authored level text.
    Direct,
    // A level button of the map, the start popup, the command line, the driver.
    LevelMap,
    // The win popup's next button.
    NextLevel,
};

// A level the road into a level hands to the game scene's load: the number
// the player chose (shown as "LEVEL N"), where the player came from, and the
// record when the caller already holds one. Without a record the level's
// session reads it, once, when the level starts.
struct LevelRequest {
    int Number = 1;
    LevelEntry From = LevelEntry::Direct;
    std::optional<LevelData> Record;
};

}  // namespace tb
