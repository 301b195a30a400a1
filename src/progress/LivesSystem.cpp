/*
 * Reads and writes the stored number of lives, holding it between 0 and the configured maximum; it
 * runs no countdown and tells no listeners, which is left to the caller.
 */
#include "progress/LivesSystem.h"

#include <algorithm>

#include "platform/prefs/Prefs.h"
#include "progress/EconomyKeys.h"
#include "progress/ProgressKeys.h"

namespace tb {

LivesSystem& LivesSystem::Shared() {
    static LivesSystem shared;
    return shared;
}

int32_t LivesSystem::Lives(const GameConfiguration& config) const {
    return std::clamp(Prefs::GetInt(EconomyKeys::Lives, 0), 0, std::max(0, config.MaxLives));
}

// A negative count adds nothing, and the sum stops at the maximum: 4 lives plus 3 with a maximum
// of 5 stores 5.
void LivesSystem::AddLives(const GameConfiguration& config, int64_t count) {
    const int64_t lives = std::clamp<int64_t>(int64_t{Lives(config)} + std::max<int64_t>(count, 0),
                                              0, std::max(0, config.MaxLives));
    Prefs::SetInt(EconomyKeys::Lives, static_cast<int32_t>(lives));
}

void LivesSystem::RemoveLife(const GameConfiguration& config) {
    Prefs::SetInt(EconomyKeys::Lives, std::max(0, Lives(config) - 1));
}

void LivesSystem::Refill(const GameConfiguration& config) {
    Prefs::SetInt(EconomyKeys::Lives, std::max(0, config.MaxLives));
}

}  // namespace tb
