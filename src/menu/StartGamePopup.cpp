/*
 * Fills the level preview and starts the level from it. Awake collects the template's parts,
 * LoadLevelData must then be called with a level number, and the play button passes that number
 * and the record already read to GoIntoLevel. The shuffled colour order is stored on the way,
 * which ties the goals shown to the level played.
 */
#include "menu/StartGamePopup.h"

#include "platform/strings/Strings.h"

#include <fmt/format.h>

#include "board/LevelGoals.h"
#include "board/ListShuffle.h"
#include "board/TilePools.h"
#include "menu/MenuParts.h"
#include "model/FileUtils.h"
#include "model/GameplayConstants.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/LevelWidgets.h"
#include "progress/PlayerProgress.h"

namespace tb {

void StartGamePopup::Awake() {
    Popup::Awake();
    levelText = PartNamed<Text>(gameObject(), "LevelText");
    // Star1 to Star3 fill slots 0 to 2; a part that is missing stays null and is skipped later.
    for (size_t i = 0; i < starImages.size(); ++i) {
        starImages[i] = PartNamed<Image>(gameObject(), fmt::format("Star{}", i + 1));
    }
    goalGroup = FindDescendant(gameObject(), "GoalGroup");
}

// Expects a fresh popup: filled stars are not emptied again, and goal items are added to those
// already in the group.
void StartGamePopup::LoadLevelData(int levelNum) {
    numLevel = levelNum;
    if (levelText) {
        levelText->text = Strings::Format("preview.level", levelNum);
    }
    const int stars = PlayerProgress::LevelStars(levelNum);
    for (int i = 0; i < static_cast<int>(starImages.size()); ++i) {
        // With 2 stars, slots 0 and 1 are filled and slot 2 keeps the template's sprite.
        if (Image* star = starImages[static_cast<size_t>(i)]; star && i < stars) {
            star->sprite = enabledStarSprite;
        }
    }
    std::optional<LevelData> level = FileUtils::LoadLevel(levelNum);
    if (!level) {
        Log::Warning(
            fmt::format("Level preview: level {} cannot be read; no goals shown", levelNum));
        return;
    }
    // The colour order the level will play, made and stored now, so the
    // random goals shown are the ones the level counts.
    std::vector<ColorTileType> order = level->AvailableColors;
    // Only the copy is shuffled; the record handed on keeps its own colour order.
    ListShuffle::Shuffle(order);
    ColorOrderKeys::Store(order);
    // Copied rather than moved, because the goals are still read from the level below.
    if (levelNum <= GameplayConstants::TotalNumberOfLevel) {
        previewedRecord = level;
    }
    if (!goalGroup) {
        return;
    }
    LevelGoals goals;
    goals.Initialize(level->Goals, order);
    const float count = static_cast<float>(goals.Count());
    for (size_t i = 0; i < goals.Count(); ++i) {
        GameObject* item = Resources::Instantiate(kGoalTemplate, &goalGroup->transform());
        if (!item) {
            break;
        }
        if (auto* rect = item->GetComponent<RectTransform>()) {
            // Centres the row on the group: three goals stand at -170, 0 and 170, two at -85 and
            // 85.
            rect->anchoredPosition.x = (static_cast<float>(i) - (count - 1) / 2) * kGoalSpacing;
        }
        if (auto* picture = PartNamed<Image>(*item, "GoalImage")) {
            picture->sprite = GoalSprite(goals.Goal(i).Data(), goals.CountedColour(i));
        }
        if (auto* amount = PartNamed<Text>(*item, "AmountText")) {
            amount->text = fmt::format("{}", goals.Goal(i).Amount());
        }
        if (GameObject* tick = FindDescendant(*item, "Tick")) {
            tick->SetActive(false);
        }
    }
}

void StartGamePopup::OnPlayButtonPressed() {
    // The number stays 0 until LoadLevelData has run, so an earlier press does nothing. A level
    // that could not be read still has its number, and is entered without a record.
    if (numLevel < 1) {
        return;
    }
    GoIntoLevel(numLevel, std::move(previewedRecord));
}

void RegisterStartGamePopupClasses() {
    PopupTemplates::RegisterPopupClass<StartGamePopup>(
        "StartGamePopup", {{"OnPlayButtonPressed", &StartGamePopup::OnPlayButtonPressed}});
}

}  // namespace tb
