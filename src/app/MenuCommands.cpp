#include "MenuCommands.h"

#include <fmt/format.h>

#include "ScriptDriver.h"
#include "menu/LevelScreen.h"
#include "menu/StartGamePopup.h"
#include "platform/core/SceneGraph.h"
#include "platform/share/Share.h"
#include "platform/ui/ScrollView.h"

namespace tb {
namespace {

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
    Share::SetSharer([&out](const std::string& text) { out.Write({{"share", text}}); });

    driver.AddCommand("map-scroll", [&driver](CommandArgs& args) {
        const int level = args.Int("level number");
        args.End();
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
