/*
 * Opens popups and builds screens by name from a script, without playing the game up to them, and
 * reports which popups are open. Both commands turn the name into a template path, find or make a
 * screen to stand on, optionally fill in example content, and run one frame before they return.
 * The dump part works on its own: it reads the popup lists of the screens in the current scene
 * graph, whoever opened those popups.
 */
#include "PopupCommands.h"

#include <fmt/format.h>

#include "ScriptDriver.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneGraph.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/EndGamePopups.h"
#include "play/GameWidgetsLayout.h"
#include "play/LevelGoalsPopup.h"
#include "play/PowerupPopups.h"
#include "shell/BaseScreen.h"
#include "shell/MessagePopups.h"
#include "shell/PopupTemplates.h"

namespace tb {
namespace {

constexpr int kPreviewCanvasOrder = 100;

// Prefers a screen the scene already has, and builds a canvas with a bare BaseScreen when the
// search finds none. What it builds is itself a BaseScreen in the same graph, so a later search
// can find it instead of adding another.
BaseScreen& PreviewScreen() {
    SceneGraph& graph = SceneGraph::Current();
    if (BaseScreen* screen = graph.FindObjectOfType<BaseScreen>()) {
        return *screen;
    }
    GameObject& object = GameObject::Create("PreviewCanvas");
    object.AddComponent<RectTransform>(RectTransform::Stretch());
    Canvas& canvas = object.AddComponent<Canvas>(kPreviewCanvasOrder);
    BaseScreen& screen = object.AddComponent<BaseScreen>();
    screen.Canvas = &canvas;
    return screen;
}

// A slash marks a full path: with the folder "Popups", "Win" becomes "Popups/Win", while
// "Other/Win" is left as it is.
std::string PathOf(const std::string& name, const char* folder) {
    return name.find('/') == std::string::npos ? fmt::format("{}/{}", folder, name) : name;
}

// Example content, so that a screenshot shows a popup as a player meets it.
void FillSample(GameObject& root) {
    // The first component found decides the content and the rest of the chain is skipped. A popup
    // with none of these components keeps what its template gave it, so a new popup type needs its
    // own branch here to have a sample.
    if (auto* win = root.GetComponent<WinPopup>()) {
        win->SetScore(12480);
        win->SetStars(2);
        win->SetGoalResults({{"tile_color1", true}, {"blocker_wood", true}, {"slot_ice", true}});
    } else if (auto* lose = root.GetComponent<LosePopup>()) {
        lose->SetScore(3250);
        lose->SetGoalResults(
            {{"tile_color4", true}, {"collectible_cake", false}, {"slot_jelly", false}});
    } else if (auto* offer = root.GetComponent<OutOfMovesPopup>()) {
        offer->ShowOffer(false, 5, 900);
    } else if (auto* alert = root.GetComponent<AlertPopup>()) {
        alert->SetText("This level does not exist.");
    } else if (auto* confirm = root.GetComponent<ConfirmationPopup>()) {
        confirm->SetInfo("Restart level",
                         "Do you really want to restart the level? (You will lose a life)", {});
    } else if (auto* goals = root.GetComponent<LevelGoalsPopup>()) {
        LevelData level;
        level.Goals = {
            {.Type = GoalType::CollectTiles, .ColorTileType = ColorTileType::Color2, .Amount = 20},
            {.Type = GoalType::CollectSlots, .SlotType = SlotType::Ice, .Amount = 12},
            {.Type = GoalType::CollectBlockers, .BlockerType = BlockerType::Wood, .Amount = 8},
            {.Type = GoalType::CollectCollectibles,
             .CollectibleType = CollectibleType::Cupcake,
             .Amount = 2}};
        goals->SetGoals(level);
    } else if (auto* offer = root.GetComponent<BuyPowerupsPopup>()) {
        offer->Initialize(PowerupType::Bomb);
    } else if (auto* notice = root.GetComponent<AutoUnlockPowerupsPopup>()) {
        notice->ShowFreePowerup(PowerupType::Swap);
    }
}

void FillSampleScreen(GameWidgetsLayout& widgets) {
    widgets.SetLevelText("LEVEL 12");
    widgets.SetLimit(false, "18");
    widgets.SetStarMarks(0.33f, 0.66f);
    widgets.SetScore(2150, 0.52f);
    widgets.SetStarLit(1, true);
    widgets.AddGoal("tile_color1", 12);
    widgets.AddGoal("blocker_wood", 0);
    widgets.AddGoal("collectible_cupcake", 3);
    widgets.SetGoalDone(1, true);
    widgets.SetPowerupCount(0, 2);
    widgets.SetPowerupCount(1, 0);
    widgets.SetPowerupCount(2, 1);
    widgets.SetPowerupCount(3, 5);
}

}  // namespace

void AddPopupCommands(ScriptDriver& driver) {
    driver.AddCommand("open-popup", [&driver](CommandArgs& args) {
        const std::string path = PathOf(args.Word("popup name"), "Popups");
        // Empty() is tested first because the word is optional; Word is not asked for one when the
        // line has ended.
        const bool sample = !args.Empty() && args.Word("sample") == "sample";
        args.End();
        // Stays an empty function without "sample", which leaves the popup with its template
        // content. With it, the filling is done through this callback, since the command itself
        // never holds the popup.
        std::function<void(Popup&)> opened;
        if (sample) {
            opened = [](Popup& popup) { FillSample(popup.gameObject()); };
        }
        PreviewScreen().OpenPopup<Popup>(path, opened);
        driver.RunFrames(1);
    });

    driver.AddCommand("show-screen", [&driver](CommandArgs& args) {
        const std::string path = PathOf(args.Word("screen name"), "Screens");
        const bool sample = !args.Empty() && args.Word("sample") == "sample";
        args.End();
        // Comes before Instantiate, which can build a screen only from a template it finds at the
        // path; a null result is reported as a missing template.
        PopupTemplates::EnsureRegistered();
        BaseScreen& screen = PreviewScreen();
        GameObject* root = Resources::Instantiate(path, &screen.gameObject().transform());
        if (!root) {
            throw CommandError(fmt::format("show-screen: no screen template at {}", path));
        }
        // Only a root with a GameWidgetsLayout has sample content; for other screens the word is
        // accepted and changes nothing.
        if (auto* widgets = root->GetComponent<GameWidgetsLayout>(); widgets && sample) {
            FillSampleScreen(*widgets);
        }
        driver.RunFrames(1);
    });

    driver.SetDumpPart("popups", [] {
        nlohmann::ordered_json popups = nlohmann::ordered_json::array();
        for (BaseScreen* screen : SceneGraph::Current().FindObjectsOfType<BaseScreen>(true)) {
            for (const ObjectRef& entry : screen->CurrentPopups) {
                // An entry whose object can no longer be resolved is left out. One that resolves
                // but has no Popup component is listed by its object name instead of a class name.
                if (GameObject* object = entry.Get()) {
                    Popup* popup = object->GetComponent<Popup>();
                    popups.push_back(popup ? popup->ClassName() : object->name());
                }
            }
        }
        return popups;
    });
}

}  // namespace tb
