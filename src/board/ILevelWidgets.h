#pragma once

#include <cstddef>
#include <string_view>

namespace tb {

class LevelGoal;

// The in-game widgets as the board's goal, score and limit systems see them:
// what they are told to show. The game screen's widgets implement it.
class ILevelWidgets {
  public:
    virtual ~ILevelWidgets() = default;

    // The score reached so far.
    virtual void UpdateScore(int score) = 0;
    // The level started over: no star lit, score 0.
    virtual void RestartScore() = 0;
    // The limit banner: its caption ("Moves" or "Time") and its amount
    // ("12", or "01:30" for a timed level).
    virtual void SetLimit(std::string_view caption, std::string_view amount) = 0;
    // Goal `index` (in the level's goal order) has a new remaining amount.
    virtual void UpdateGoal(std::size_t index, const LevelGoal& goal) = 0;
    // Goal `index` has just been reached; told once per goal and attempt.
    virtual void OnGoalReached(std::size_t index) = 0;
    // The board had no possible chain and is being shuffled.
    virtual void OnBoardShuffled() {}
};

}  // namespace tb
