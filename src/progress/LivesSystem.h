#pragma once

#include <cstdint>

#include "model/GameConfiguration.h"

namespace tb {

// The lives under "num_lives", always kept between 0 and config.MaxLives.
// Holds no state of its own; the countdown to the next free life is
// CheckForFreeLives's.
class LivesSystem {
  public:
    static LivesSystem& Shared();

    // The stored lives (0 when none are stored), clamped to 0..MaxLives.
    int32_t Lives(const GameConfiguration& config) const;
    void AddLife(const GameConfiguration& config) { AddLives(config, 1); }
    // Adds count lives, stopping at MaxLives.
    void AddLives(const GameConfiguration& config, int64_t count);
    void RemoveLife(const GameConfiguration& config);
    void Refill(const GameConfiguration& config);
};

}  // namespace tb
