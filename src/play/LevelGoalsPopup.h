#pragma once

#include <string>
#include <vector>

#include "model/Enums.h"
#include "model/LevelData.h"
#include "platform/routines/Routine.h"
#include "shell/Popup.h"

namespace tb {

// The level's goals at its start: one "Items/GoalWidget" per goal under
// "GoalGroup", each with the goal's picture and amount; the popup closes
// itself kShowTime after it opens, or at once on a tap anywhere, so the
// board is soon the player's.
//
// It owns the last step of the colour-order hand-over: SetGoals reads the
// order the board stored ("num_available_colors", "available_colors_{i}"),
// shows a random-colour goal in the colour at its position of that order,
// and deletes the keys, so the next level makes an order of its own.
class LevelGoalsPopup : public Popup {
  public:
    static constexpr const char* kGoalItemTemplate = "Items/GoalWidget";
    static constexpr float kShowTime = 1.2f;
    static constexpr float kGoalItemSpacing = 185;
    static constexpr float kGoalItemScale = 1.15f;

    GameObject* goalGroup = nullptr;

    void Awake() override;
    // Raises OnOpen and closes the popup kShowTime later.
    void Start() override;
    // A tap anywhere closes it.
    void Update() override;
    // Shows the goals, and the line under them that says what to do ("GoalsText").
    void SetGoals(const tb::LevelData& levelData);
    // The line for these goals: what its one goal asks for, or a line for several.
    static std::string GoalsLine(const std::vector<LevelGoalData>& goals);

    // Each shown goal's picture (empty for none) and amount, in order.
    struct ShownGoal {
        std::string sprite;
        int amount = 0;
    };
    const std::vector<ShownGoal>& ShownGoals() const { return shown; }

    // Reads the stored colour order and deletes its keys. A random-colour goal
    // beyond the stored entries wraps around the order, as random cells do.
    static std::vector<ColorTileType> TakeStoredColourOrder();

  private:
    static Routine CloseAfterShowing(LevelGoalsPopup* popup);
    void AddItem(const std::string& sprite, int amount);

    std::vector<ShownGoal> shown;
    std::vector<GameObject*> items;
};

}  // namespace tb
