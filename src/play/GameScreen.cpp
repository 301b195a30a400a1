#include "play/GameScreen.h"

#include <fmt/format.h>

#include "board/AnimateGravitySystem.h"
#include "board/BoosterCreationSystem.h"
#include "board/BoosterEffects.h"
#include "board/BoosterResolutionSystem.h"
#include "board/FillEmptySlotsSystem.h"
#include "board/GameProgressionSystem.h"
#include "board/GravitySystem.h"
#include "board/LevelCreationSystem.h"
#include "board/ParticlePools.h"
#include "board/PlayerInputSystem.h"
#include "board/PowerupResolutionSystem.h"
#include "board/TilePools.h"
#include "model/BoardRequests.h"
#include "model/FileUtils.h"
#include "model/GameplayConstants.h"
#include "platform/core/Random.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Keys.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/SoundPlayer.h"

namespace tb {

GameScreen* GameScreen::Instance = nullptr;

namespace {

template <class T>
T* BoardSystem() {
    return Engine::Exists() ? Engine::Instance().Systems().Get<T>() : nullptr;
}

template <class T>
void SetSystemEnabled(bool enabled) {
    if (T* system = BoardSystem<T>()) {
        system->Enabled = enabled;
    }
}

// Boosters and powerups: the systems and what a level start resets in them.
template <class... T>
void SetSystemsEnabled(bool enabled) {
    (SetSystemEnabled<T>(enabled), ...);
}

void SetBoosterAndPowerupSystemsEnabled(bool enabled) {
    SetSystemsEnabled<BoosterCreationSystem, BoosterResolutionSystem,
                      CrusherPowerupResolutionSystem, BombPowerupResolutionSystem,
                      SwapPowerupResolutionSystem, ColorBombPowerupResolutionSystem>(enabled);
}

void InitializeBoosterAndPowerupSystems() {
    if (auto* creation = BoardSystem<BoosterCreationSystem>()) {
        creation->Initialize();
    }
    if (auto* resolution = BoardSystem<BoosterResolutionSystem>()) {
        resolution->Initialize();
    }
    if (auto* effects = BoosterEffects::Find()) {
        effects->Initialize();
    }
    if (auto* crusher = BoardSystem<CrusherPowerupResolutionSystem>()) {
        crusher->Initialize();
    }
    if (auto* bomb = BoardSystem<BombPowerupResolutionSystem>()) {
        bomb->Initialize();
    }
    if (auto* swap = BoardSystem<SwapPowerupResolutionSystem>()) {
        swap->Initialize();
    }
    if (auto* colorBomb = BoardSystem<ColorBombPowerupResolutionSystem>()) {
        colorBomb->Initialize();
    }
}

void ResetBoosterAndPowerupSystems() {
    if (auto* resolution = BoardSystem<BoosterResolutionSystem>()) {
        resolution->Reset();
    }
    if (auto* crusher = BoardSystem<CrusherPowerupResolutionSystem>()) {
        crusher->Reset();
    }
    if (auto* bomb = BoardSystem<BombPowerupResolutionSystem>()) {
        bomb->Reset();
    }
    if (auto* swap = BoardSystem<SwapPowerupResolutionSystem>()) {
        swap->Reset();
    }
    if (auto* colorBomb = BoardSystem<ColorBombPowerupResolutionSystem>()) {
        colorBomb->Reset();
    }
}

}  // namespace

void GameScreen::Awake() {
    Instance = this;
}

void GameScreen::Start() {
    SoundPlayer::Initialize();
    InitializeLevel();
    ReleaseColourOrderKeys();
    EnableGameSystems();
    InitializeSystems();
}

void GameScreen::Update() {
    if (Keys::BackPressed()) {
        Scenes::Load(2);
    }
}

void GameScreen::OnDestroy() {
    DisableGameSystems();
    // The scene's visuals go with it; the board must not keep pointing at them.
    if (auto* board = BoardSystem<LevelCreationSystem>()) {
        board->ClearBoard();
    }
    if (auto* input = BoardSystem<PlayerInputSystem>()) {
        input->selectedTiles.clear();
        input->PendingBoosterTiles.clear();
    }
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameScreen::OnGameRestarted() {
    RestartGame();
}

void GameScreen::RestartGame() {
    playerWon = false;
    playerLost = false;
    isOutOfTime = false;
    isPlayingEndGameSequence = false;
    if (auto* input = BoardSystem<PlayerInputSystem>()) {
        input->Initialize();
    }
    // An armed powerup or a booster sequence in flight ends with the attempt,
    // and the last chain's tile is no booster target on the rebuilt board.
    ResetBoosterAndPowerupSystems();
    oldTrans = nullptr;
    HidePowerupOverlayNow();
    if (auto* board = BoardSystem<LevelCreationSystem>()) {
        board->OnGameRestarted();
    }
}

void GameScreen::EnablePowerupOverlay() {
    isPowerSelected = true;
    if (!powerupCanvas || !powerupImage || !powerupText) {
        return;
    }
    powerupCanvas->SetActive(true);
    Tweens::KillOf(powerupImage->gameObject());
    Tweens::KillOf(powerupText->gameObject());
    Tweens::Fade(*powerupImage, 220.0f / 255.0f, 0.4f);
    Tweens::Fade(*powerupText, 1.0f, 0.4f);
}

void GameScreen::SetPowerupText(const std::string& text) {
    if (powerupText) {
        powerupText->text = text;
    }
}

void GameScreen::DisablePowerupOverlay() {
    if (!powerupCanvas || !powerupImage || !powerupText || !powerupCanvas->activeSelf()) {
        isPowerSelected = false;
        return;
    }
    Tweens::KillOf(powerupImage->gameObject());
    Tweens::KillOf(powerupText->gameObject());
    Tweens::Fade(*powerupImage, 0.0f, 0.3f);
    Tweens::Fade(*powerupText, 0.0f, 0.3f).OnComplete([this] {
        isPowerSelected = false;
        powerupCanvas->SetActive(false);
    });
}

void GameScreen::HidePowerupOverlayNow() {
    isPowerSelected = false;
    if (!powerupCanvas || !powerupImage || !powerupText) {
        return;
    }
    Tweens::KillOf(powerupImage->gameObject());
    Tweens::KillOf(powerupText->gameObject());
    powerupImage->SetAlpha(0);
    powerupText->SetAlpha(0);
    powerupCanvas->SetActive(false);
}

void GameScreen::InitializeLevel() {
    int number = 1;
    if (auto* progression = BoardSystem<GameProgressionSystem>();
        progression && progression->IsPlayerComingFromLevelScreen) {
        int selected = Prefs::GetInt(GameplayConstants::LastSelectedLevelPrefKey, 0);
        if (selected <= 0) {
            selected = 1;
        }
        shownLevelNumber = selected;
        number = selected;
        if (selected > GameplayConstants::TotalNumberOfLevel) {
            const std::string key = fmt::format("lastSelectedLevel{}", selected);
            number = Prefs::GetInt(key, 0);
            if (number == 0) {
                number = Random::Shared().Range(1, GameplayConstants::TotalNumberOfLevel);
            }
            Prefs::SetInt(key, number);
        }
        progression->IsPlayerComingFromLevelScreen = false;
    }
    levelData = FileUtils::LoadLevel(number);
    if (!levelData) {
        Log::Error(fmt::format("Level {} cannot be played: no valid record is stored as \"{}\"",
                               number, FileUtils::LevelResourcePath(number)));
        return;
    }
    if (levelData->AvailableColors.empty()) {
        Log::Error(fmt::format("Level {} cannot be played: it lists no AvailableColors", number));
        levelData.reset();
        return;
    }
    if (auto* tilePools = SceneGraph::Current().FindObjectOfType<TilePools>()) {
        tilePools->Initialize(*levelData);
    }
    if (auto* particlePools = SceneGraph::Current().FindObjectOfType<ParticlePools>()) {
        particlePools->Initialize();
    }
    ecs::World::App().Create(CreateLevelEvent{levelData->Number});
}

void GameScreen::ReleaseColourOrderKeys() {
    // The board has taken the level's colour order and keeps it for restarts;
    // the hand-over keys are spent, and a level entered next without its
    // start popup must make its own order rather than inherit this one.
    const int count = Prefs::GetInt(ColorOrderKeys::Count, 0);
    for (int i = 0; i < count; ++i) {
        Prefs::DeleteKey(ColorOrderKeys::Entry(i));
    }
    Prefs::DeleteKey(ColorOrderKeys::Count);
}

void GameScreen::EnableGameSystems() {
    SetSystemEnabled<LevelCreationSystem>(true);
    SetSystemEnabled<AnimateGravitySystem>(true);
    SetSystemEnabled<FillEmptySlotsSystem>(true);
    SetSystemEnabled<GravitySystem>(true);
    SetSystemEnabled<PlayerInputSystem>(true);
    SetBoosterAndPowerupSystemsEnabled(true);
}

void GameScreen::DisableGameSystems() {
    SetSystemEnabled<LevelCreationSystem>(false);
    SetSystemEnabled<AnimateGravitySystem>(false);
    SetSystemEnabled<FillEmptySlotsSystem>(false);
    SetSystemEnabled<GravitySystem>(false);
    SetSystemEnabled<PlayerInputSystem>(false);
    SetBoosterAndPowerupSystemsEnabled(false);
}

void GameScreen::InitializeSystems() {
    if (auto* board = BoardSystem<LevelCreationSystem>()) {
        board->Initialize();
    }
    if (auto* fill = BoardSystem<FillEmptySlotsSystem>()) {
        fill->Initialize();
    }
    if (auto* input = BoardSystem<PlayerInputSystem>()) {
        input->Initialize();
    }
    InitializeBoosterAndPowerupSystems();
}

}  // namespace tb
