#include "play/GameScreen.h"

#include <fmt/format.h>

#include "board/AnimateGravitySystem.h"
#include "board/BoardSystems.h"
#include "board/BoosterCreationSystem.h"
#include "board/BoosterEffects.h"
#include "board/BoosterResolutionSystem.h"
#include "board/CheckWinConditionSystem.h"
#include "board/FillEmptySlotsSystem.h"
#include "board/GameProgressionSystem.h"
#include "board/GoalTrackingSystems.h"
#include "board/GravitySystem.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelCreationSystem.h"
#include "board/ParticlePools.h"
#include "board/PlayerInputSystem.h"
#include "board/PowerupResolutionSystem.h"
#include "board/TilePools.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "board/UpdateScoreSystem.h"
#include "model/BoardRequests.h"
#include "model/FileUtils.h"
#include "model/GameplayConstants.h"
#include "model/SceneIndex.h"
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
#include "sound/SoundPlayer.h"

namespace tb {

GameScreen* GameScreen::Instance = nullptr;

namespace {

template <class T>
T* BoardSystem() {
    return Engine::Exists() ? Engine::Instance().Systems().Get<T>() : nullptr;
}

// Boosters and powerups: what a level start initialises and resets in them.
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

// The countdown of a timed level starts this long after the level opens.
constexpr float kDeclareTimeDelay = 2.5f;

void GameScreen::Awake() {
    Instance = this;
    if (auto* board = BoardSystem<LevelCreationSystem>()) {
        board->GetBoard().SetLevelInPlay(this);
    }
}

void GameScreen::Start() {
    SoundPlayer::Initialize();
    InitializeLevel();
    ReleaseColourOrderKeys();
    EnableGameSystems();
    InitializeSystems();
    InitializeLimit(false);
    Invoke("DeclareTime", kDeclareTimeDelay, [this] { DeclareTime(); });
}

void GameScreen::InitializeLimit(bool startCountdown) {
    auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    auto* countdown = BoardSystem<LevelCountdownSystem>();
    if (!levelData || !moves || !countdown) {
        return;
    }
    moves->Initialize(levelData->limit, static_cast<float>(levelData->limit), levelData->limitType);
    if (startCountdown) {
        countdown->DeclareTime(moves->timeValue);
    } else {
        // Until it starts the level has all its time left.
        countdown->Stop();
        countdown->SetTimeLeft(moves->timeValue);
    }
}

void GameScreen::DeclareTime() {
    auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    auto* countdown = BoardSystem<LevelCountdownSystem>();
    if (moves && countdown && !playerWon) {
        countdown->DeclareTime(moves->timeValue);
    }
}

void GameScreen::OnPlayerWon() {
    if (auto* countdown = BoardSystem<LevelCountdownSystem>()) {
        countdown->Stop();
    }
    if (playerWon) {
        return;
    }
    playerWon = true;
    Log::Info(fmt::format("Level {} won with a score of {}", ShownLevelNumber(), gameState.Score));
}

void GameScreen::OnPlayerLost() {
    if (playerLost) {
        return;
    }
    playerLost = true;
    Log::Info(fmt::format("Level {} lost with a score of {}", ShownLevelNumber(), gameState.Score));
}

void GameScreen::AdvanceEndGameSequence() {
    // The award sequence is not played yet: end it at once.
    isPlayingEndGameSequence = false;
}

void GameScreen::SetLimit(std::string_view caption, std::string_view amount) {
    limitCaption = caption;
    limitAmount = amount;
}

void GameScreen::OnGoalReached(std::size_t) {
    SoundPlayer::PlaySoundFx("ReachedGoal");
}

void GameScreen::Update() {
    if (Keys::BackPressed()) {
        Scenes::Load(SceneIndex::LevelMap);
    }
}

bool GameScreen::IsBoardStuck() const {
    const auto* board = BoardSystem<LevelCreationSystem>();
    return board && board->GetBoard().IsStuck();
}

void GameScreen::OnDestroy() {
    DisableGameSystems();
    // The scene's visuals go with it; the board must not keep pointing at them.
    if (auto* board = BoardSystem<LevelCreationSystem>()) {
        board->ClearBoard();
        if (board->GetBoard().LevelInPlay() == this) {
            board->GetBoard().SetLevelInPlay(nullptr);
        }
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
    if (auto* score = BoardSystem<UpdateScoreSystem>()) {
        score->OnGameRestarted();
    }
    // The countdown starts over at once, without the delay of a level start.
    InitializeLimit(true);
    goals.OnGameRestarted();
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
    std::vector<ColorTileType> colourOrder;
    if (auto* tilePools = SceneGraph::Current().FindObjectOfType<TilePools>()) {
        tilePools->Initialize(*levelData);
        colourOrder = tilePools->ColorOrder();
    }
    goals.Initialize(levelData->Goals, colourOrder);
    gameState = {};
    if (auto* particlePools = SceneGraph::Current().FindObjectOfType<ParticlePools>()) {
        particlePools->Initialize();
    }
    ecs::World::App().Create(CreateLevelEvent{levelData->Number});
}

void GameScreen::ReleaseColourOrderKeys() {
    // The board has taken the level's colour order and keeps it for restarts;
    // the hand-over keys are spent, and a level entered next without its
    // start popup must make its own order rather than inherit this one.
    ColorOrderKeys::DeleteStored();
}

void GameScreen::EnableGameSystems() {
    if (Engine::Exists()) {
        SetLevelSystemsEnabled(Engine::Instance().Systems(), true);
    }
}

void GameScreen::DisableGameSystems() {
    if (Engine::Exists()) {
        SetLevelSystemsEnabled(Engine::Instance().Systems(), false);
    }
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
    if (auto* score = BoardSystem<UpdateScoreSystem>()) {
        score->Initialize();
    }
    InitializeBoosterAndPowerupSystems();
}

}  // namespace tb
