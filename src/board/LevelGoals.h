#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/Enums.h"
#include "model/IRestartable.h"
#include "model/LevelGoal.h"
#include "model/LevelGoalData.h"

namespace tb {

class ILevelWidgets;

// The goals of the level being played, in the level's order, and the
// counting rules that turn destroyed pieces into progress:
//   - a colour tile counts for CollectTiles goals of its colour and for
//     CollectRandomTiles goals whose colour-order entry resolved to it;
//   - a slot, blocker or collectible counts for the goals of its kind and type;
//   - each counted piece lowers each matching goal by exactly 1, never below 0.
// Each change is shown on the widgets, and a goal reaching 0 is announced
// once per attempt. A level without goals is won at once.
class LevelGoals : public IRestartable {
  public:
    // Fresh goals from the records; a CollectRandomTiles goal for entry N
    // stands for entry N of the colour order (wrapping, like random cells).
    void Initialize(const std::vector<LevelGoalData>& goals,
                    const std::vector<ColorTileType>& colourOrder);
    // Every goal back to its authored amount, colours resolved again.
    void OnGameRestarted() override;

    std::size_t Count() const { return entries.size(); }
    const LevelGoal& Goal(std::size_t index) const { return entries[index].goal; }
    // The colour a tile goal counts, or nothing for other goals (and for a
    // random goal of a level without colours).
    std::optional<ColorTileType> CountedColour(std::size_t index) const {
        return entries[index].colour;
    }
    // Every goal's remaining amount is 0 (also when there are none).
    bool HasPlayerWon() const;

    void OnTileDestroyed(ColorTileType colour, ILevelWidgets* widgets);
    void OnSlotDestroyed(SlotType type, ILevelWidgets* widgets);
    void OnBlockerDestroyed(BlockerType type, ILevelWidgets* widgets);
    void OnCollectibleCollected(CollectibleType type, ILevelWidgets* widgets);

  private:
    struct Entry {
        LevelGoal goal;
        std::optional<ColorTileType> colour;
        bool reached = false;
    };

    void Build();
    template <class Matches>
    void CountWhere(Matches matches, ILevelWidgets* widgets);

    std::vector<LevelGoalData> records;
    std::vector<ColorTileType> order;
    std::vector<Entry> entries;
};

}  // namespace tb
