#pragma once

#include "model/IRestartable.h"

namespace tb {

// The running totals of one attempt at a level: the score so far, read when
// the level ends (stars, best score).
class GameState : public IRestartable {
  public:
    int Score = 0;

    void OnGameRestarted() override { Score = 0; }
};

}  // namespace tb
