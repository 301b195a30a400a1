/*
 * Fills the popup shown at a level's start with one widget per goal and a line of text, and closes
 * it after a time or on a tap. Awake has to run before SetGoals, because it finds the group the
 * widgets are put in; without that group the goals are still listed in shown but none is drawn.
 * SetGoals uses up the stored colour order, so a second call no longer has it for the
 * random-colour goals.
 */
#include "play/LevelGoalsPopup.h"

#include <fmt/format.h>

#include <optional>

#include "board/TilePools.h"
#include "platform/core/Resources.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/strings/Strings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/LevelWidgets.h"
#include "shell/PopupTemplates.h"

namespace tb {

void LevelGoalsPopup::Awake() {
    Popup::Awake();
    goalGroup = FindDescendant(gameObject(), "GoalGroup");
}

void LevelGoalsPopup::Start() {
    Popup::Start();
    StartRoutine(CloseAfterShowing(this), "CloseAfterShowing");
}

void LevelGoalsPopup::Update() {
    // The closing test keeps further taps from calling Close again while the popup goes away.
    if (Pointer::WentDown() && !IsClosing()) {
        Close();
    }
}

Routine LevelGoalsPopup::CloseAfterShowing(LevelGoalsPopup* popup) {
    co_await Wait(kShowTime);
    popup->Close();
}

std::vector<ColorTileType> LevelGoalsPopup::TakeStoredColourOrder() {
    const int count = ColorOrderKeys::StoredCount();
    std::vector<ColorTileType> order;
    // A damaged count is not walked past the number of colours.
    for (int i = 0; i < count && i < ColorOrderKeys::MaxCount; ++i) {
        // An entry without a value counts as colour 0 and keeps its place. One out of range is
        // left out and the later ones move up: stored values 2, -1, 1 give the order 2, 1.
        const int stored = ColorOrderKeys::StoredEntry(i).value_or(0);
        if (stored >= 0 && stored < EnumCount<ColorTileType>()) {
            order.push_back(static_cast<ColorTileType>(stored));
        } else {
            Log::Warning(
                fmt::format("Colour order entry {} holds {}, which is not a colour; "
                            "the goals popup leaves it out",
                            i, stored));
        }
    }
    // Runs after damaged entries too, so the same bad order is not read a second time.
    ColorOrderKeys::DeleteStored();
    return order;
}

void LevelGoalsPopup::SetGoals(const tb::LevelData& levelData) {
    const std::vector<ColorTileType> order = TakeStoredColourOrder();
    for (const LevelGoalData& goal : levelData.Goals) {
        // Stays empty for goals that have no colour, and for a random-colour goal when no order
        // was stored.
        std::optional<ColorTileType> colour;
        if (goal.Type == GoalType::CollectTiles) {
            colour = goal.ColorTileType;
        } else if (goal.Type == GoalType::CollectRandomTiles && !order.empty()) {
            // The goal's value is a position in the order here, not a colour: with four entries,
            // position 5 gives 5 % 4 = 1, the second entry. The test for an empty order above also
            // keeps this from dividing by zero.
            colour = order[static_cast<size_t>(ToInt(goal.RandomColorTileType)) % order.size()];
        }
        AddItem(GoalSprite(goal, colour), goal.Amount);
    }
    if (Text* line = PartNamed<Text>(gameObject(), "GoalsText")) {
        line->text = GoalsLine(levelData.Goals);
    }
}

std::string LevelGoalsPopup::GoalsLine(const std::vector<LevelGoalData>& goals) {
    if (goals.size() != 1) {
        return goals.empty() ? std::string() : Strings::Get("goals.line.every");
    }
    const LevelGoalData& goal = goals.front();
    switch (goal.Type) {
        case GoalType::CollectTiles:
        case GoalType::CollectRandomTiles:
            return Strings::Get("goals.line.tiles");
        case GoalType::CollectSlots:
            return Strings::Get(goal.SlotType == SlotType::Jelly ? "goals.line.jelly"
                                                                 : "goals.line.ice");
        case GoalType::CollectBlockers:
            // No default here: a blocker type without a case leaves the switch and gets the
            // general line at the end.
            switch (goal.BlockerType) {
                case BlockerType::Stone:
                    return Strings::Get("goals.line.stone");
                case BlockerType::Wood:
                    return Strings::Get("goals.line.wood");
                case BlockerType::Grass:
                    return Strings::Get("goals.line.grass");
            }
            break;
        case GoalType::CollectCollectibles:
            return Strings::Get("goals.line.collectibles");
    }
    return Strings::Get("goals.line.one");
}

void LevelGoalsPopup::AddItem(const std::string& sprite, int amount) {
    // Recorded before the widget is made, so ShownGoals lists the goal even when the group or the
    // template is missing.
    shown.push_back({sprite, amount});
    GameObject* item =
        goalGroup ? Resources::Instantiate(kGoalItemTemplate, &goalGroup->transform()) : nullptr;
    if (!item) {
        return;
    }
    items.push_back(item);
    if (GameObject* picture = FindDescendant(*item, "GoalImage")) {
        if (auto* image = picture->GetComponent<Image>()) {
            image->sprite = sprite;
            // A goal without a picture hides its image object instead of showing an empty one.
            picture->SetActive(!sprite.empty());
        }
    }
    if (GameObject* label = FindDescendant(*item, "AmountText")) {
        if (auto* text = label->GetComponent<Text>()) {
            text->text = fmt::format("{}", amount);
        }
    }
    // The row keeps its goals side by side, centred.
    const float count = static_cast<float>(items.size());
    // Each new item shifts the centre, so the whole row is placed again. Two items stand at x =
    // -92.5 and 92.5, three at -185, 0 and 185.
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->transform().localScale = {kGoalItemScale, kGoalItemScale, 1};
        if (auto* rect = items[i]->GetComponent<RectTransform>()) {
            rect->anchoredPosition.x = (static_cast<float>(i) - (count - 1) / 2) * kGoalItemSpacing;
        }
    }
}

}  // namespace tb
