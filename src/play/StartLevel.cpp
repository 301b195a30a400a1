/*
 * Records the chosen level and asks for the game scene, directly or through the transition. Both
 * ways run PrepareLevel before requesting the change, so the level number is stored by then.
 */
#include "play/StartLevel.h"

#include <string>

#include "board/BoardSystems.h"
#include "board/GameProgressionSystem.h"
#include "model/GameplayConstants.h"
#include "model/SceneIndex.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/ScreenTransition.h"

namespace tb {

namespace {

void PrepareLevel(int number) {
    AddBoardSystems(Engine::Instance().Systems());
    Prefs::SetInt(GameplayConstants::LastSelectedLevelPrefKey, number);
    // If the system is not found, the level number stays stored but no mark is set.
    if (auto* progression = Engine::Instance().Systems().Get<GameProgressionSystem>()) {
        progression->IsPlayerComingFromLevelScreen = true;
    }
}

}  // namespace

void StartLevel(int number) {
    PrepareLevel(number);
    Scenes::Load(SceneIndex::Game);
}

bool StartLevelThroughTransition(int number) {
    // Tested before PrepareLevel, so a refused press cannot overwrite the level number of the
    // change already running.
    if (PopUpAndScreenTransition::isSceneChanging) {
        return false;
    }
    PrepareLevel(number);
    return PopUpAndScreenTransition::ChangeScene(std::string(kSceneNames[SceneIndex::Game]),
                                                 ScreenTransition::kSceneChangeDuration) != nullptr;
}

}  // namespace tb
