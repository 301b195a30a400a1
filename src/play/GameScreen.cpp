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
#include "board/TileUtils.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "board/UpdateScoreSystem.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "model/FileUtils.h"
#include "model/GameplayConstants.h"
#include "model/SceneIndex.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Keys.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectRef.h"
#include "platform/ui/Text.h"
#include "play/EndGamePopups.h"
#include "play/GameWidgetsLayout.h"
#include "play/LevelGoalsPopup.h"
#include "play/PowerupNotices.h"
#include "play/PowerupSelection.h"
#include "progress/CheckForFreeLives.h"
#include "progress/CoinsSystem.h"
#include "progress/PlayerProgress.h"
#include "progress/ProgressKeys.h"
#include "services/APIManager.h"
#include "services/GameController.h"
#include "services/GlobalVariables.h"
#include "shell/AdRequests.h"
#include "shell/MessagePopups.h"
#include "shell/PlaySound.h"
#include "shell/PopupTemplates.h"
#include "shell/ScreenTransition.h"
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

// The countdown of a timed level starts this long after the level opens.
constexpr float kDeclareTimeDelay = 2.5f;
// The banner is asked for this long after the level starts or goes on.
constexpr float kBannerDelay = 0.5f;
// The free powerup's notice opens this long after the level starts.
constexpr float kFreePowerupDelay = 2.0f;

// Waits `seconds` of game time, or less when `skip` turns true.
WaitUntilTrue WaitOrSkip(float seconds, const bool* skip) {
    const double until = GameTime::time() + seconds;
    return WaitUntil([until, skip] { return *skip || GameTime::time() >= until; });
}

// The explosions of the award need the booster resolution of the board.
bool HasBoosterResolution() {
    return BoardSystem<BoosterResolutionSystem>() != nullptr;
}

}  // namespace

template <class T>
bool GameScreen::OpenIfPresent(const std::string& path, std::function<void(T&)> onOpened) {
    if (!Resources::Exists(path)) {
        return false;
    }
    OpenPopup<T>(path, std::move(onOpened));
    return true;
}

void GameScreen::Awake() {
    Instance = this;
    if (auto* board = BoardSystem<LevelCreationSystem>()) {
        board->GetBoard().SetLevelInPlay(this);
    }
}

void GameScreen::Start() {
    if (!widgets) {
        widgets = gameObject().GetComponentInChildren<GameWidgetsLayout>(true);
    }
    if (widgets) {
        widgets->onPauseButton.AddListener([this] { OnSettingsButtonPressed(); });
        for (int i = 0; i < 4; ++i) {
            widgets->onPowerupButton[i].AddListener(
                [this, i] { OnPowerupButtonPressed(static_cast<PowerupType>(i)); });
        }
    }
    coinsSubscription =
        CoinsSystem::Shared().Subscribe([this](int32_t coins) { ShowCoins(coins); });
    // 1. Sound.
    SoundPlayer::Initialize();
    // 2. The level, its board request and the widgets.
    InitializeLevel();
    // 3. The goals popup of the level; it takes the colour order's hand-over
    // keys, which are released here when it cannot.
    const bool goalsShown =
        levelData && OpenIfPresent<Popup>("Popups/LevelGoalsPopup", [this](Popup& popup) {
            if (auto* goalsPopup = dynamic_cast<LevelGoalsPopup*>(&popup)) {
                goalsPopup->SetGoals(*levelData);
            } else {
                ReleaseColourOrderKeys();
            }
        });
    if (!goalsShown) {
        ReleaseColourOrderKeys();
    }
    if (!levelData) {
        LeaveUnplayableLevel();
    }
    // 4, 5. The board systems.
    EnableGameSystems();
    InitializeSystems();
    InitializeLimit(false);
    // 6. The banner.
    StartRoutine(DelayAdShow(this), "DelayAdShow");
    // 7. The countdown.
    Invoke("DeclareTime", kDeclareTimeDelay, [this] { DeclareTime(); });
}

void GameScreen::LeaveUnplayableLevel() {
    // A level with no playable record (not authored yet, or broken): the
    // player is told and goes back to the map; no life is taken.
    OpenPopup<AlertPopup>("Popups/AlertPopup", [](AlertPopup& alert) {
        alert.SetText(kNoSuchLevelText);
        alert.OnClose.AddListener([] { ScreenTransition::ChangeSceneTo(SceneIndex::LevelMap); });
    });
}

void GameScreen::InitializeLevel() {
    int number = 1;
    if (auto* progression = BoardSystem<GameProgressionSystem>();
        progression && progression->IsPlayerComingFromLevelScreen) {
        shownLevelNumber = PlayerProgress::LastSelectedLevel();
        number = PlayerProgress::PlayedLevelFor(shownLevelNumber, Random::Shared());
        progression->IsPlayerComingFromLevelScreen = false;
        if (widgets) {
            widgets->SetLevelText(fmt::format("LEVEL {}", shownLevelNumber));
        }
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
    InitializeWidgets();
}

void GameScreen::InitializeWidgets() {
    scoreWidget.Initialize(*levelData, widgets);
    if (widgets) {
        for (std::size_t i = 0; i < goals.Count(); ++i) {
            const LevelGoal& goal = goals.Goal(i);
            widgets->AddGoal(GoalSprite(goal.Data(), goals.CountedColour(i)), goal.Amount());
        }
    }
    InitializePowerups();
    CloseTopCanvas();
}

void GameScreen::InitializePowerups() {
    bool ownsAny = false;
    for (int i = 0; i < 4; ++i) {
        ownsAny = ownsAny || PlayerProgress::PowerupUnits(static_cast<PowerupType>(i)) > 0;
    }
    if (!ownsAny) {
        // A player with no powerup at all gets the next one of the cycle, once, free.
        const int turn = AdPackage::GlobalVariables::BoosterTurn();
        const PowerupType type = static_cast<PowerupType>(((turn % 4) + 4) % 4);
        PlayerProgress::AddPowerupUnits(type, 1);
        StartRoutine(DelayAutoUnlockOpen(this, type), "DelayAutoUnlockOpen");
    }
    RefreshPowerupCounts();
}

void GameScreen::OnPowerupButtonPressed(PowerupType type) {
    const bool armed = ArmPowerup(type);
    if (widgets) {
        widgets->SetPowerupCount(ToInt(type), PlayerProgress::PowerupUnits(type));
    }
    if (!armed) {
        OpenPopup<Popup>("Popups/BuyPowerupsPopup", [type](Popup& popup) {
            if (auto* offer = dynamic_cast<IPowerupOffer*>(&popup)) {
                offer->OfferPowerup(type);
            }
        });
    }
}

void GameScreen::RefreshPowerupCounts() {
    if (widgets) {
        for (int i = 0; i < 4; ++i) {
            widgets->SetPowerupCount(i, PlayerProgress::PowerupUnits(static_cast<PowerupType>(i)));
        }
    }
}

Routine GameScreen::DelayAutoUnlockOpen(GameScreen* screen, PowerupType type) {
    co_await Wait(kFreePowerupDelay);
    screen->OpenIfPresent<Popup>("Popups/AutoUnlockPowerupsPopup", [type](Popup& popup) {
        if (auto* notice = dynamic_cast<IFreePowerupNotice*>(&popup)) {
            notice->ShowFreePowerup(type);
        }
    });
    AdPackage::GlobalVariables::SetBoosterTurn((ToInt(type) + 1) % 4);
}

Routine GameScreen::DelayAdShow(GameScreen*) {
    co_await Wait(kBannerDelay);
    AdRequests::ShowBanner();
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

void GameScreen::SetTimeLeft(float seconds) {
    if (auto* countdown = BoardSystem<LevelCountdownSystem>()) {
        countdown->DeclareTime(seconds);
        if (levelData && levelData->limitType == LimitType::Time) {
            SetLimit("Time", UpdateRemainingMovesUiSystem::FormatTime(seconds));
        }
    }
}

// --- Win ---------------------------------------------------------------

void GameScreen::OnPlayerWon() {
    if (auto* countdown = BoardSystem<LevelCountdownSystem>()) {
        countdown->Stop();
    }
    if (playerWon || !levelData) {
        return;
    }
    playerWon = true;
    Haptics::Vibrate("win", kWinHapticMs);
    Log::Info(fmt::format("Level {} won with a score of {}", ShownLevelNumber(), gameState.Score));
    const WinUnlock unlock = PlayerProgress::RecordWin(levelData->Number);
    if (unlock.EditedNumber > 0) {
        levelData->EditedNumber = unlock.EditedNumber;
    }
    const auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    if (levelData->EndGameAward && moves && moves->NumRemainingMoves() >= 1 &&
        levelData->limitType == LimitType::Move) {
        StartRoutine(OpenEndGameAwardPopupAsync(this), "OpenEndGameAwardPopupAsync");
    } else {
        StartRoutine(OpenWinPopupAsync(this), "OpenWinPopupAsync");
    }
}

Routine GameScreen::OpenEndGameAwardPopupAsync(GameScreen* screen) {
    co_await Wait(GameplayConstants::EndGameAwardPopupDelay);
    screen->OpenIfPresent<Popup>("Popups/EndGameAwardPopup");
    screen->isPlayingEndGameSequence = true;
    screen->skipAwardWaits = false;
    screen->StartRoutine(BeginEndGameAwardSequenceAsync(screen), "BeginEndGameAwardSequenceAsync");
}

bool GameScreen::AwardOneBooster() {
    auto* creation = BoardSystem<LevelCreationSystem>();
    if (!creation) {
        return false;
    }
    Board& board = creation->GetBoard();
    ecs::World& world = ecs::World::App();
    // Only plain colour tiles take an award booster. Drawing among them (not
    // among every cell until one fits) keeps a board with fewer such tiles
    // than moves left from searching without end.
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i < board.TileEntities.size() && i < board.TileGos.size(); ++i) {
        const ecs::Entity entity = board.TileEntities[i];
        if (!entity.IsNull() && world.IsAlive(entity) && board.TileGos[i] &&
            world.Has<TileData>(entity) && !world.Has<BoosterData>(entity)) {
            eligible.push_back(i);
        }
    }
    if (eligible.empty()) {
        return false;
    }
    const std::size_t cell = eligible[static_cast<std::size_t>(
        Random::Shared().Range(0, static_cast<int>(eligible.size())))];
    // DiagonalLeft, DiagonalRight, Cross or Star; never a plain line.
    const auto type = static_cast<BoosterType>(Random::Shared().Range(2, 6));
    TileUtils::AddBoosterToTile(board.TileGos[cell], type, world);
    world.Create(MatchHappenedEvent{});
    SoundPlayer::PlaySoundFx("AwardBoosterPop");
    return true;
}

Routine GameScreen::BeginEndGameAwardSequenceAsync(GameScreen* screen) {
    screen->isPlacingAward = true;
    co_await WaitOrSkip(kAwardStartDelay, &screen->skipAwardWaits);
    const auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    int left = moves ? moves->NumRemainingMoves() : 0;
    while (left > 0) {
        if (!screen->AwardOneBooster()) {
            Log::Info(fmt::format("End-game award: no plain tile left for {} more move(s)", left));
            break;
        }
        --left;
        // The moves counter takes each award in a frame of its own.
        co_await NextFrame();
        if (!screen->skipAwardWaits) {
            co_await WaitOrSkip(
                GameplayConstants::EndGameSequenceSpawnFrequency - GameTime::deltaTime(),
                &screen->skipAwardWaits);
        }
    }
    screen->isPlacingAward = false;
    screen->AdvanceEndGameSequence();
}

void GameScreen::AdvanceEndGameSequence() {
    if (isPlacingAward) {
        return;  // the explosions start once every award booster is placed
    }
    if (auto* creation = BoardSystem<LevelCreationSystem>(); creation && isPlayingEndGameSequence) {
        ecs::World& world = ecs::World::App();
        for (const ecs::Entity entity : creation->GetBoard().TileEntities) {
            if (!entity.IsNull() && world.IsAlive(entity) && world.Has<BoosterData>(entity) &&
                HasBoosterResolution()) {
                if (!world.Has<PendingBoosterData>(entity)) {
                    world.Add<PendingBoosterData>(entity);
                }
                world.Create(ResolveBoostersData{});
                return;
            }
        }
    }
    isPlayingEndGameSequence = false;
    StartRoutine(OpenWinPopupAsync(this), "OpenWinPopupAsync");
}

Routine GameScreen::OpenWinPopupAsync(GameScreen* screen) {
    co_await Wait(GameplayConstants::WinPopupDelay);
    if (screen->isOutOfTime) {
        co_return;
    }
    screen->OpenPopup<WinPopup>("Popups/WinPopup",
                                [screen](WinPopup& popup) { screen->OnWinPopupOpened(popup); });
    screen->MoveBottomBarHome();
}

void GameScreen::OnWinPopupOpened(WinPopup& popup) {
    const int score = gameState.Score;
    const int edited = levelData->EditedNumber > 0 ? levelData->EditedNumber : shownLevelNumber;
    const int recorded = PlayerProgress::RecordedLevelNumber(levelData->Number, edited);
    int stars = 0;
    if (score >= levelData->Star3Score) {
        stars = 3;
    } else if (score >= levelData->Star2Score) {
        stars = 2;
    } else if (score >= levelData->Star1Score) {
        stars = 1;
    }
    if (stars < 3) {
        popup.SetStars(stars);
    }
    PlayerProgress::RaiseLevelStars(recorded, stars);
    PlayerProgress::RaiseBestScore(recorded, score);
    FillEndGamePopup(popup);
    // Each button goes through the rating prompt's counter first, which
    // then runs the end action (at once, or when its prompt is dismissed).
    const ObjectRef popupRef(&popup.gameObject());
    AdPackage::GameController::SetWinPopUpActions([this, popupRef](int decision) {
        GameObject* object = popupRef.Get();
        auto* win = object ? object->GetComponent<WinPopup>() : nullptr;
        if (win) {
            WinPopupAction(*win, decision);
        }
    });
    popup.onCloseButton.AddListener([this, &popup] { OnWinPopupButton(popup, 0); });
    popup.onReplayButton.AddListener([this, &popup] { OnWinPopupButton(popup, 1); });
    popup.onNextButton.AddListener([this, &popup] { OnWinPopupButton(popup, 2); });
}

void GameScreen::OnWinPopupButton(WinPopup& popup, int decision) {
    if (popup.IsClosing()) {
        return;
    }
    if (auto* controller = AdPackage::GameController::Instance) {
        controller->OpenRateUsPopUp(decision);
    } else {
        WinPopupAction(popup, decision);
    }
}

void GameScreen::WinPopupAction(WinPopup& popup, int decision) {
    switch (decision) {
        case 0:
            CloseEndGamePopup(popup);
            break;
        case 1:
            ReplayFromEndGamePopup(popup);
            break;
        default:
            NextLevel(popup);
            break;
    }
}

void GameScreen::FillEndGamePopup(EndGamePopup& popup) {
    popup.SetScore(gameState.Score);
    std::vector<EndGamePopup::GoalResult> results;
    for (std::size_t i = 0; i < goals.Count(); ++i) {
        results.push_back({GoalSprite(goals.Goal(i).Data(), goals.CountedColour(i)),
                           goals.Goal(i).IsCompleted()});
    }
    popup.SetGoalResults(results);
}

// --- End actions ---------------------------------------------------------

void GameScreen::CloseEndGamePopup(EndGamePopup& popup) {
    if (popup.gameObject().GetComponent<PlaySound>()) {
        SoundPlayer::StopSoundFx("Rain");
    }
    if (auto* transition = popup.gameObject().GetComponent<ScreenTransition>()) {
        transition->PerformTransition();
    } else {
        Scenes::Load(SceneIndex::LevelMap);
    }
}

void GameScreen::ReplayFromEndGamePopup(EndGamePopup& popup) {
    if (LivesSystem::Shared().Lives(GameConfig) <= 0) {
        OpenPopup<Popup>("Popups/BuyLivesPopup");
        return;
    }
    CloseTopCanvas();
    RestartGame();
    popup.Close();
}

void GameScreen::NextLevel(EndGamePopup& popup) {
    if (popup.gameObject().GetComponent<PlaySound>()) {
        SoundPlayer::StopSoundFx("Rain");
    }
    const int level = PlayerProgress::LastSelectedLevel();
    if (auto* progression = BoardSystem<GameProgressionSystem>()) {
        progression->IsPlayerComingFromLevelScreen = true;
    }
    if (level + 1 <= GameplayConstants::AlertNumberOfLevel) {
        PlayerProgress::SetLastSelectedLevel(level + 1);
        if (auto* transition = popup.gameObject().GetComponent<ScreenTransition>()) {
            transition->PerformTransitionNext();
        } else {
            Scenes::Load(SceneIndex::Game);
        }
    } else {
        OpenPopup<AlertPopup>("Popups/AlertPopup",
                              [](AlertPopup& alert) { alert.SetText(kNoSuchLevelText); });
    }
}

void GameScreen::LoseDecision(LosePopup& popup, int decision) {
    isOutOfTime = false;
    // Without the remote configuration the ads of what follows cannot be
    // decided: ask for it again.
    if (auto* api = AdPackage::APIManager::Instance; api && !api->isAdApiDataFetched) {
        api->FetchConfiguration();
    }
    if (decision == 1) {
        ReplayFromEndGamePopup(popup);
    } else {
        CloseEndGamePopup(popup);
    }
    AdRequests::ShowInterstitial();
}

// --- Loss ----------------------------------------------------------------

void GameScreen::OnPlayerLost() {
    if (playerLost) {
        return;
    }
    playerLost = true;
    Log::Info(fmt::format("Level {} lost with a score of {}", ShownLevelNumber(), gameState.Score));
    StartRoutine(OpenOutOfMovesPopupAsync(this), "OpenOutOfMovesPopupAsync");
}

Routine GameScreen::OpenOutOfMovesPopupAsync(GameScreen* screen) {
    co_await Wait(GameplayConstants::OutOfMovesPopupDelay);
    screen->OpenPopup<OutOfMovesPopup>("Popups/OutOfMovesPopup", [screen](OutOfMovesPopup& popup) {
        screen->OnOutOfMovesPopupOpened(popup);
    });
    screen->MoveBottomBarHome();
}

void GameScreen::OnOutOfMovesPopupOpened(OutOfMovesPopup& popup) {
    OpenTopCanvas();
    const bool timeLevel = levelData && levelData->limitType == LimitType::Time;
    popup.ShowOffer(timeLevel, timeLevel ? GameConfig.numExtraTime : GameConfig.NumExtraMoves,
                    timeLevel ? GameConfig.extraTimeCost : GameConfig.ExtraMovesCost);
    popup.onBuyButton.AddListener([this, &popup] { BuyMoreMoves(popup); });
    popup.onQuitButton.AddListener([this, &popup] { GiveUp(popup); });
}

void GameScreen::BuyMoreMoves(OutOfMovesPopup& popup) {
    if (popup.IsClosing()) {
        return;
    }
    isOutOfTime = false;
    const bool timeLevel = levelData && levelData->limitType == LimitType::Time;
    const int price = timeLevel ? GameConfig.extraTimeCost : GameConfig.ExtraMovesCost;
    CoinsSystem& coins = CoinsSystem::Shared();
    if (coins.Coins() < price) {
        OpenCoinsPopup();
        return;
    }
    coins.SpendCoins(price);
    popup.Close();
    ContinueGame();
    SetTimeLeft(kContinueSeconds);
    if (auto* input = BoardSystem<PlayerInputSystem>()) {
        input->OnMouseUp();
    }
}

void GameScreen::GiveUp(OutOfMovesPopup& popup) {
    if (popup.IsClosing()) {
        return;
    }
    isOutOfTime = false;
    PenalizePlayer();
    popup.Close();
    CloseTopCanvas();
    OpenLosePopup();
    AdRequests::ShowInterstitial();
}

void GameScreen::OpenLosePopup() {
    StartRoutine(OpenLosePopupAsync(this), "OpenLosePopupAsync");
}

Routine GameScreen::OpenLosePopupAsync(GameScreen* screen) {
    co_await Wait(GameplayConstants::LosePopupDelay);
    if (auto* input = BoardSystem<PlayerInputSystem>()) {
        input->_OnMouseUp();
    }
    screen->OpenPopup<LosePopup>("Popups/LosePopup",
                                 [screen](LosePopup& popup) { screen->OnLosePopupOpened(popup); });
}

void GameScreen::OnLosePopupOpened(LosePopup& popup) {
    FillEndGamePopup(popup);
    popup.onCloseButton.AddListener([this, &popup] { LoseDecision(popup, 0); });
    popup.onReplayButton.AddListener([this, &popup] { LoseDecision(popup, 1); });
}

// --- Continue and restart --------------------------------------------------

void GameScreen::ContinueGame() {
    CloseTopCanvas();
    if (auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>(); moves && levelData) {
        const int amount = levelData->limitType == LimitType::Move ? GameConfig.NumExtraMoves
                                                                   : GameConfig.numExtraTime;
        moves->Initialize(amount, static_cast<float>(levelData->limit), levelData->limitType);
    }
    playerWon = false;
    playerLost = false;
    StartRoutine(DelayAdShow(this), "DelayAdShow");
}

void GameScreen::OnGameRestarted() {
    CloseTopCanvas();
    RestartGame();
}

void GameScreen::RestartGame() {
    if (LivesSystem::Shared().Lives(GameConfig) <= 0) {
        OpenPopup<Popup>("Popups/BuyLivesPopup");
    }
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
    if (widgets) {
        for (std::size_t i = 0; i < goals.Count(); ++i) {
            widgets->SetGoalAmount(static_cast<int>(i), goals.Goal(i).Amount());
            widgets->SetGoalDone(static_cast<int>(i), false);
        }
    }
    StartRoutine(DelayAdShow(this), "DelayAdShow");
}

void GameScreen::PenalizePlayer() {
    if (freeLivesChecker) {
        freeLivesChecker->RemoveLife();
    } else {
        LivesSystem::Shared().RemoveLife(GameConfig);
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

// --- Popups and overlays -------------------------------------------------

void GameScreen::OnSettingsButtonPressed() {
    // Once the level is decided its own popups follow; a pause would sit among them.
    if (playerWon || playerLost || isPlayingEndGameSequence) {
        return;
    }
    OpenIfPresent<Popup>("Popups/PausePopup");
}

void GameScreen::OpenCoinsPopup() {
    OpenPopup<Popup>("Popups/BuyCoinsPopup");
}

void GameScreen::OpenTopCanvas() {
    if (topCanvas) {
        ShowCoins(CoinsSystem::Shared().Coins());
        topCanvas->SetActive(true);
    }
}

void GameScreen::ShowCoins(int coins) {
    if (GameObject* label = topCanvas ? FindDescendant(*topCanvas, "CoinsText") : nullptr) {
        if (auto* text = label->GetComponent<Text>()) {
            text->text = fmt::format("{}", coins);
        }
    }
}

void GameScreen::CloseTopCanvas() {
    if (topCanvas) {
        topCanvas->SetActive(false);
    }
}

void GameScreen::MoveBottomBarHome() {
    if (BottomBar) {
        BottomBar->localPosition = {0, 0, 0};
    }
}

// --- Widgets ---------------------------------------------------------------

void GameScreen::UpdateScore(int score) {
    shownScore = score;
    scoreWidget.UpdateScore(score);
}

void GameScreen::RestartScore() {
    shownScore = 0;
    scoreWidget.OnGameRestarted();
}

void GameScreen::SetLimit(std::string_view caption, std::string_view amount) {
    limitCaption = caption;
    limitAmount = amount;
    if (widgets) {
        widgets->SetLimit(caption == "Time", std::string(amount));
    }
}

void GameScreen::UpdateGoal(std::size_t index, const LevelGoal& goal) {
    if (widgets) {
        widgets->SetGoalAmount(static_cast<int>(index), goal.Amount());
    }
}

void GameScreen::OnGoalReached(std::size_t index) {
    SoundPlayer::PlaySoundFx("ReachedGoal");
    if (widgets) {
        widgets->SetGoalDone(static_cast<int>(index), true);
    }
}

void GameScreen::OnBoardShuffled() {
    StartRoutine(ShowShuffleBanner(this), "ShowShuffleBanner");
}

Routine GameScreen::ShowShuffleBanner(GameScreen* screen) {
    const int show = ++screen->shuffleBannerShows;
    if (screen->widgets) {
        screen->widgets->ShowBanner(kShuffleText);
    }
    co_await Wait(kShuffleBannerTime);
    // A later shuffle keeps the banner up for its own full time.
    if (show == screen->shuffleBannerShows && screen->widgets) {
        screen->widgets->HideBanner();
    }
}

// --- Frame, lifetime ---------------------------------------------------------

void GameScreen::Update() {
    // The Back key is taken by InGameControls, beside this screen.
    if (Pointer::WentDown()) {
        if (isPlayingEndGameSequence) {
            skipAwardWaits = true;
        }
        if (auto* win = dynamic_cast<WinPopup*>(TopPopup())) {
            win->FinishStars();
        }
    }
}

bool GameScreen::IsBoardStuck() const {
    const auto* board = BoardSystem<LevelCreationSystem>();
    return board && board->GetBoard().IsStuck();
}

void GameScreen::OnDestroy() {
    AdPackage::GameController::SetWinPopUpActions({});
    if (coinsSubscription) {
        CoinsSystem::Shared().Unsubscribe(*coinsSubscription);
    }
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

void GameScreen::ReleaseColourOrderKeys() {
    // The board has taken the level's colour order and keeps it for restarts;
    // the goals popup normally spends the hand-over keys. Without it they are
    // spent here: a level entered next must make its own order rather than
    // inherit this one.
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
