/*
 * Registers the template classes first and then ties each scene index to its name and to the
 * function that builds the scene.
 */
#include "SceneTable.h"

#include <string>

#include "menu/LevelScreen.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuScenes.h"
#include "menu/StartScene.h"
#include "model/SceneIndex.h"
#include "platform/core/Scenes.h"
#include "play/GameScene.h"
#include "play/PlayTemplates.h"

namespace tb {

void RegisterScenes() {
    // Every folder's popup and widget classes, before any template is built.
    AddPlayTemplateClasses();
    AddMenuTemplateClasses();
    // The scene index is also the position in kSceneNames, so the order of that table must follow
    // the SceneIndex values.
    const auto name = [](int index) {
        return std::string(kSceneNames[static_cast<size_t>(index)]);
    };
    // The builders are handed over as callbacks; no scene is built during registration.
    Scenes::Register(SceneIndex::Start, name(SceneIndex::Start), [] { BuildStartScene(); });
    Scenes::Register(SceneIndex::MainMenu, name(SceneIndex::MainMenu),
                     [] { BuildMainMenuScene(); });
    Scenes::Register(SceneIndex::LevelMap, name(SceneIndex::LevelMap),
                     [] { BuildLevelMapScene(); });
    Scenes::Register(SceneIndex::Game, name(SceneIndex::Game), [] { BuildGameScene(); });
}

}  // namespace tb
