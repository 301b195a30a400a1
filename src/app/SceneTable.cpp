#include "SceneTable.h"

#include "platform/core/Scenes.h"
#include "StartScene.h"
#include "play/GameScene.h"

namespace tb {

void RegisterScenes() {
    Scenes::Register(0, "Start", [] { BuildStartScene(); });
    Scenes::Register(1, "MainMenu", [] {});
    Scenes::Register(2, "LevelMap", [] {});
    Scenes::Register(3, "Game", [] { BuildGameScene(); });
}

}  // namespace tb
