/*
 * Names the picture for a goal and drives the score bar with its three stars. Initialize copies
 * the star thresholds, places the marks and resets the bar through OnGameRestarted; after that
 * UpdateScore is fed the running score. The achieved flags, not the layout, remember which stars
 * are lit, so scoring works the same with no layout attached.
 */
#include "play/LevelWidgets.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "play/GameWidgetsLayout.h"
#include "sound/SoundPlayer.h"

namespace tb {
namespace {

std::string Lowered(std::string_view name) {
    std::string text(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string GoalSprite(const LevelGoalData& goal, std::optional<ColorTileType> countedColour) {
    switch (goal.Type) {
        case GoalType::CollectTiles:
        case GoalType::CollectRandomTiles:
            // Colour values start at 0 and picture names at 1, so value 0 gives "tile_color1".
            return countedColour ? fmt::format("tile_color{}", ToInt(*countedColour) + 1) : "";
        case GoalType::CollectSlots:
            return goal.SlotType == SlotType::Normal ? ""
                                                     : "slot_" + Lowered(EnumName(goal.SlotType));
        case GoalType::CollectBlockers:
            return "blocker_" + Lowered(EnumName(goal.BlockerType));
        case GoalType::CollectCollectibles:
            return "collectible_" + Lowered(EnumName(goal.CollectibleType));
    }
    return "";
}

void ScoreWidget::Initialize(const LevelData& level, GameWidgetsLayout* widgets) {
    layout = widgets;
    stars[0] = level.Star1Score;
    stars[1] = level.Star2Score;
    stars[2] = level.Star3Score;
    if (layout) {
        // The floor of 1 avoids a division by zero when no three-star score is set. With
        // thresholds 1000, 2000 and 4000 the marks go to 0.25 and 0.5.
        const float star3 = static_cast<float>(std::max(1, stars[2]));
        layout->SetStarMarks(static_cast<float>(stars[0]) / star3,
                             static_cast<float>(stars[1]) / star3);
    }
    OnGameRestarted();
}

float ScoreWidget::Fill(int score, int star3) {
    if (star3 <= 0) {
        return 0.0f;
    }
    // Widened before multiplying, since a score above about 21 million times 100 would overflow an
    // int. The integer division drops fractions: 1999 of 3000 gives 66, a fill of 0.66.
    const long long percent = static_cast<long long>(score) * 100 / star3;
    return static_cast<float>(std::clamp(percent, 0LL, 100LL)) / 100.0f;
}

void ScoreWidget::UpdateScore(int score) {
    if (layout) {
        layout->SetScore(score, Fill(score, stars[2]));
    }
    for (int k = 0; k < 3; ++k) {
        // A star without an authored threshold is never lit on the bar.
        if (stars[k] > 0 && score >= stars[k] && !achieved[k]) {
            achieved[k] = true;
            if (layout) {
                layout->SetStarLit(k + 1, true);
                layout->CheerMascot();
            }
            SoundPlayer::PlaySoundFx("StarProgressBar");
        }
    }
}

void ScoreWidget::OnGameRestarted() {
    for (int k = 0; k < 3; ++k) {
        achieved[k] = false;
        if (layout) {
            layout->SetStarLit(k + 1, false);
        }
    }
    // Runs after the flags are cleared and redraws the bar at zero. No star can light here,
    // because a threshold must be above 0.
    UpdateScore(0);
}

}  // namespace tb
