/*
 * Carries the chosen level across a scene load in one process-wide slot. RequestLevel fills the
 * slot, NotifyLevelStart shows its content to the listener without clearing it, and
 * TakeLevelRequest empties it. The notice therefore has to come before the taking, or the listener
 * would be told of the default request. A second request made before a load replaces the first.
 */
#include "play/StartLevel.h"

#include <optional>
#include <string>
#include <utility>

#include "board/BoardSystems.h"
#include "model/SceneIndex.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "progress/PlayerProgress.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/ScreenTransition.h"

namespace tb {

namespace {

std::optional<LevelRequest>& PendingRequest() {
    static std::optional<LevelRequest> request;
    return request;
}

}  // namespace

void RequestLevel(LevelRequest request) {
    if (Engine::Exists()) {
        AddBoardSystems(Engine::Instance().Systems());
    }
    // Reads the number before the request is moved from on the next line.
    PlayerProgress::SetLastSelectedLevel(request.Number);
    PendingRequest() = std::move(request);
}

LevelRequest TakeLevelRequest() {
    LevelRequest request = PendingRequest().value_or(LevelRequest{});
    PendingRequest().reset();
    return request;
}

LevelStartListener& StartListener() {
    static LevelStartListener listener;
    return listener;
}

void SetLevelStartListener(LevelStartListener listener) {
    StartListener() = std::move(listener);
}

void NotifyLevelStart() {
    if (StartListener()) {
        StartListener()(PendingRequest().value_or(LevelRequest{}));
    }
}

void ForgetLevelRequest() {
    PendingRequest().reset();
}

void StartLevel(int number) {
    RequestLevel({number, LevelEntry::LevelMap, std::nullopt});
    Scenes::Load(SceneIndex::Game);
}

bool StartLevelThroughTransition(int number) {
    // Checked before RequestLevel, so a refused press leaves the pending request and the last
    // selected level alone.
    if (PopUpAndScreenTransition::isSceneChanging) {
        return false;
    }
    RequestLevel({number, LevelEntry::LevelMap, std::nullopt});
    return PopUpAndScreenTransition::ChangeScene(std::string(kSceneNames[SceneIndex::Game]),
                                                 ScreenTransition::kSceneChangeDuration) != nullptr;
}

}  // namespace tb
