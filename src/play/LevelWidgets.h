#pragma once

#include <optional>
#include <string>

#include "model/Enums.h"
#include "model/LevelData.h"
#include "model/LevelGoal.h"

namespace tb {

class GameWidgetsLayout;

// The picture of a goal on the widgets and the end-of-level summary: the
// colour it counts for a tile goal (the colour a random goal stands for in
// this game), the slot, blocker or collectible of the others; empty for a
// random goal that stands for no colour.
std::string GoalSprite(const LevelGoalData& goal, std::optional<ColorTileType> countedColour);

// The score bar: the score, the bar's fill towards the three-star score in
// whole percent (a score past it shows a full bar), and the three stars, each
// lit once per attempt when the score reaches its threshold, with its sound
// and the mascot's cheer. One jump can light several stars, in order.
class ScoreWidget {
  public:
    void Initialize(const LevelData& level, GameWidgetsLayout* layout);
    void UpdateScore(int score);
    // No star lit, score 0.
    void OnGameRestarted();

    bool StarLit(int star) const { return achieved[star - 1]; }  // star 1..3
    static float Fill(int score, int star3);

  private:
    GameWidgetsLayout* layout = nullptr;
    int stars[3] = {};
    bool achieved[3] = {};
};

}  // namespace tb
