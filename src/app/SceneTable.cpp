#include "SceneTable.h"

#include "platform/core/Scenes.h"
#include "play/GameScene.h"
#include "play/PlayTemplates.h"

namespace tb {

void RegisterScenes() {
    // Every folder's popup and widget classes, before any template is built.
    AddPlayTemplateClasses();
    Scenes::Register(0, "Start", [] {});
    Scenes::Register(1, "MainMenu", [] {});
    Scenes::Register(2, "LevelMap", [] {});
    Scenes::Register(3, "Game", [] { BuildGameScene(); });
}

}  // namespace tb
