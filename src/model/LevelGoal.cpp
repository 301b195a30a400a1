#include "model/LevelGoal.h"

#include <algorithm>
#include <limits>

namespace tb {
namespace {

int32_t ClampAmount(int64_t amount) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(amount, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

LevelGoal::LevelGoal(const LevelGoalData& data) : data_(data), amount_(ClampAmount(data.Amount)) {}

void LevelGoal::UpdateAmount(int32_t diff) {
    // Summed in 64 bits so that no diff can wrap the amount around.
    amount_ = ClampAmount(static_cast<int64_t>(amount_) + diff);
}

void LevelGoal::OnGameRestarted() {
    amount_ = ClampAmount(data_.Amount);
}

}  // namespace tb
