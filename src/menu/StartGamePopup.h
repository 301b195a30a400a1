#pragma once

#include <optional>

#include <array>
#include <string>

#include "model/LevelData.h"
#include "shell/Popup.h"

namespace tb {

class Image;
class Text;

// The level preview: the level's number, its stored stars and its goals
// (with the colour order the level will play, stored for it now), and a play
// button that goes into the level. Nothing in the game opens it yet; the
// map's buttons go straight into the game.
class StartGamePopup : public Popup {
  public:
    static constexpr const char* kPath = "Popups/StartGamePopup";
    static constexpr const char* kGoalTemplate = "Items/GoalWidget";
    static constexpr float kGoalSpacing = 170;

    Text* levelText = nullptr;
    std::string enabledStarSprite = "star_filled";
    std::array<Image*, 3> starImages{};
    GameObject* goalGroup = nullptr;
    int numLevel = 0;
    // The record the preview read, handed on to the level so it is read once
    // (only for an authored level: a higher number plays another record).
    std::optional<LevelData> previewedRecord;

    void Awake() override;
    // Shows level n; a level whose record cannot be read shows no goals.
    void LoadLevelData(int levelNum);
    void OnPlayButtonPressed();
};

void RegisterStartGamePopupClasses();

}  // namespace tb
