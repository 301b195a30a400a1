#pragma once

#include "model/LevelData.h"

namespace tb {

// The stars a final score earns on a level: 0 below its Star1Score, else the
// highest of its three star scores the score reaches.
inline int StarsForScore(const LevelData& level, int score) {
    if (score >= level.Star3Score) {
        return 3;
    }
    if (score >= level.Star2Score) {
        return 2;
    }
    return score >= level.Star1Score ? 1 : 0;
}

}  // namespace tb
