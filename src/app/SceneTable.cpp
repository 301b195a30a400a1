#include "SceneTable.h"

#include <string>

#include "model/SceneIndex.h"
#include "platform/core/Scenes.h"
#include "play/GameScene.h"

namespace tb {

void RegisterScenes() {
    const auto name = [](int index) {
        return std::string(kSceneNames[static_cast<size_t>(index)]);
    };
    Scenes::Register(SceneIndex::Start, name(SceneIndex::Start), [] {});
    Scenes::Register(SceneIndex::MainMenu, name(SceneIndex::MainMenu), [] {});
    Scenes::Register(SceneIndex::LevelMap, name(SceneIndex::LevelMap), [] {});
    Scenes::Register(SceneIndex::Game, name(SceneIndex::Game), [] { BuildGameScene(); });
}

}  // namespace tb
