#pragma once

#include <cstdint>

#include "model/IRestartable.h"
#include "model/LevelGoalData.h"

namespace tb {

// The runtime form of one goal: its record and how many are still needed. The
// record is kept as a copy, so a goal stays valid whatever happens to the level
// record it came from.
class LevelGoal : public IRestartable {
  public:
    explicit LevelGoal(const LevelGoalData& data);

    const LevelGoalData& Data() const { return data_; }
    GoalType Type() const { return data_.Type; }
    // The remaining amount, never below 0.
    int32_t Amount() const { return amount_; }
    bool IsCompleted() const { return amount_ == 0; }

    // Adds diff to the remaining amount and clamps the result at 0 from below.
    void UpdateAmount(int32_t diff);

    // Puts the goal back to its authored amount.
    void OnGameRestarted() override;

  private:
    LevelGoalData data_;
    int32_t amount_;
};

}  // namespace tb
