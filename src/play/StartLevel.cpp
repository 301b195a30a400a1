#include "play/StartLevel.h"

#include "board/BoardSystems.h"
#include "board/GameProgressionSystem.h"
#include "model/GameplayConstants.h"
#include "model/SceneIndex.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"

namespace tb {

void StartLevel(int number) {
    AddBoardSystems(Engine::Instance().Systems());
    Prefs::SetInt(GameplayConstants::LastSelectedLevelPrefKey, number);
    if (auto* progression = Engine::Instance().Systems().Get<GameProgressionSystem>()) {
        progression->IsPlayerComingFromLevelScreen = true;
    }
    Scenes::Load(SceneIndex::Game);
}

}  // namespace tb
