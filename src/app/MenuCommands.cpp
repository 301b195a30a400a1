/*
 * Adds the script commands for the level map and turns shared text into output lines. The commands
 * look up the open LevelScreen each time they run and throw CommandError when there is none. The
 * name preparer works on the same screen but returns quietly, since it sees names that have
 * nothing to do with the map. Whatever scrolls the map or opens a popup runs one frame afterwards;
 * `map` only reads.
 */
#include "MenuCommands.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "ScriptDriver.h"
#include "menu/LevelScreen.h"
#include "menu/StartGamePopup.h"
#include "platform/core/SceneGraph.h"
#include "platform/share/Share.h"
#include "platform/ui/ScrollView.h"

namespace tb {
namespace {

// Searches the current scene on every call; the reference is meant for use within one command, as
// the screen belongs to that scene.
LevelScreen& MapScreen(const char* command) {
    LevelScreen* map = SceneGraph::Current().FindObjectOfType<LevelScreen>();
    if (!map) {
        throw CommandError(fmt::format("{}: the level map is not open", command));
    }
    return *map;
}

}  // namespace

void AddMenuCommands(ScriptDriver& driver) {
    JsonLines& out = driver.Out();
    // The sharer keeps a reference to the driver's output, so that output has to live for as long
    // as something may still be shared.
    Share::SetSharer([&out](const std::string& text) { out.Write({{"share", text}}); });

    // `click LevelButtonN` and `inspect LevelButtonN` on the map: a button far
    // from the viewport does not exist until the map is scrolled to it.
    driver.SetNamePreparer([&driver](const std::string& name) {
        constexpr std::string_view prefix = "LevelButton";
        // Lets through only the prefix followed by one to four digits: "LevelButton12" gives 12,
        // while "LevelButton", "LevelButtonX1" and "LevelButton12345" are left alone. The digit
        // limit also keeps std::stoi below from overflowing and throwing.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.find_first_not_of("0123456789", prefix.size()) != std::string::npos ||
            name.size() > prefix.size() + 4) {
            return;
        }
        const int level = std::stoi(name.substr(prefix.size()));
        LevelScreen* map = SceneGraph::Current().FindObjectOfType<LevelScreen>();
        if (!map || level < 1 || level > LevelScreen::kLevels) {
            return;
        }
        // A button that is already shown needs no scrolling, so the map stays where it is and no
        // frame passes.
        for (const LevelScreen::ButtonState& shown : map->ShownButtons()) {
            if (shown.level == level) {
                return;
            }
        }
        map->ScrollToLevel(level);
        // The frame gives the map its chance to make the button before the name is looked up.
        driver.RunFrames(1);
    });

    driver.AddCommand("map-scroll", [&driver](CommandArgs& args) {
        const int level = args.Int("level number");
        args.End();
        // Comes before the search for the map, so a level out of range is reported as such even
        // when the map is closed.
        if (level < 1 || level > LevelScreen::kLevels) {
            throw CommandError(
                fmt::format("map-scroll: levels are 1 to {}, got {}", LevelScreen::kLevels, level));
        }
        MapScreen("map-scroll").ScrollToLevel(level);
        driver.RunFrames(1);
    });

    driver.AddCommand("map", [&driver](CommandArgs& args) {
        args.End();
        LevelScreen& map = MapScreen("map");
        nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
        for (const LevelScreen::ButtonState& button : map.ShownButtons()) {
            buttons.push_back(
                {{"level", button.level}, {"state", button.state}, {"stars", button.stars}});
        }
        // `buttons` lists just the buttons that exist at the moment, not all levels. scrollEnabled
        // is false both for a disabled scroll view and for a missing one.
        driver.Out().Write({{"map",
                             {{"current", LevelScreen::CurrentLevel()},
                              {"avatarLevel", map.AvatarLevel()},
                              {"avatarWalking", map.AvatarWalking()},
                              {"scrollEnabled", map.scrollRect && map.scrollRect->enabled()},
                              {"buttons", buttons}}}});
    });

    driver.AddCommand("preview-level", [&driver](CommandArgs& args) {
        const int level = args.Int("level number");
        args.End();
        MapScreen("preview-level")
            .OpenPopup<StartGamePopup>(StartGamePopup::kPath, [level](StartGamePopup& popup) {
                popup.LoadLevelData(level);
            });
        driver.RunFrames(1);
    });
}

}  // namespace tb
