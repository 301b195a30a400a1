/*
 * Tracks how much of each goal is left and whether the level is won. Initialize keeps the authored
 * goals and colour order, and Build makes fresh entries from them, so a restart gets full amounts
 * and the same colours. The event methods differ only in the test they pass to CountWhere, which
 * does the counting and tells the widgets.
 */
#include "board/LevelGoals.h"

#include "board/ILevelWidgets.h"

namespace tb {

void LevelGoals::Initialize(const std::vector<LevelGoalData>& goals,
                            const std::vector<ColorTileType>& colourOrder) {
    records = goals;
    order = colourOrder;
    Build();
}

void LevelGoals::OnGameRestarted() {
    Build();
}

void LevelGoals::Build() {
    entries.clear();
    entries.reserve(records.size());
    for (const LevelGoalData& record : records) {
        Entry entry{LevelGoal(record), std::nullopt, false};
        if (record.Type == GoalType::CollectTiles) {
            entry.colour = record.ColorTileType;
        } else if (record.Type == GoalType::CollectRandomTiles && !order.empty()) {
            // The number wraps around the colour order: with four colours, 5 picks order[1].
            // Without an order the colour stays unset and equals no tile's colour, so such a goal
            // gets no progress from tiles.
            const auto n = static_cast<std::size_t>(ToInt(record.RandomColorTileType));
            entry.colour = order[n % order.size()];
        }
        // A goal authored with nothing to collect is reached from the start.
        entry.reached = entry.goal.IsCompleted();
        entries.push_back(std::move(entry));
    }
}

// A level without goals counts as won, since nothing is left open.
bool LevelGoals::HasPlayerWon() const {
    for (const Entry& entry : entries) {
        if (!entry.goal.IsCompleted()) {
            return false;
        }
    }
    return true;
}

// One event counts toward every matching goal, so two goals for the same colour both go down.
// Counting works without widgets too. The reached flag limits OnGoalReached to the first
// completion, after UpdateGoal has shown the new amount; goals complete from the start never raise
// it.
template <class Matches>
void LevelGoals::CountWhere(Matches matches, ILevelWidgets* widgets) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        if (!matches(entry)) {
            continue;
        }
        entry.goal.UpdateAmount(-1);
        if (widgets) {
            widgets->UpdateGoal(i, entry.goal);
        }
        if (entry.goal.IsCompleted() && !entry.reached) {
            entry.reached = true;
            if (widgets) {
                widgets->OnGoalReached(i);
            }
        }
    }
}

void LevelGoals::OnTileDestroyed(ColorTileType colour, ILevelWidgets* widgets) {
    CountWhere(
        [colour](const Entry& entry) {
            const GoalType type = entry.goal.Type();
            return (type == GoalType::CollectTiles || type == GoalType::CollectRandomTiles) &&
                   entry.colour == colour;
        },
        widgets);
}

void LevelGoals::OnSlotDestroyed(SlotType type, ILevelWidgets* widgets) {
    CountWhere(
        [type](const Entry& entry) {
            return entry.goal.Type() == GoalType::CollectSlots &&
                   entry.goal.Data().SlotType == type;
        },
        widgets);
}

void LevelGoals::OnBlockerDestroyed(BlockerType type, ILevelWidgets* widgets) {
    CountWhere(
        [type](const Entry& entry) {
            return entry.goal.Type() == GoalType::CollectBlockers &&
                   entry.goal.Data().BlockerType == type;
        },
        widgets);
}

void LevelGoals::OnCollectibleCollected(CollectibleType type, ILevelWidgets* widgets) {
    CountWhere(
        [type](const Entry& entry) {
            return entry.goal.Type() == GoalType::CollectCollectibles &&
                   entry.goal.Data().CollectibleType == type;
        },
        widgets);
}

}  // namespace tb
