#include "play/GameScreen.h"

#include "platform/strings/Strings.h"

#include <fmt/format.h>

#include "board/BoardSystems.h"
#include "board/LevelCreationSystem.h"
#include "board/LevelStart.h"
#include "board/PlayerInputSystem.h"
#include "board/TilePools.h"
#include "model/Enums.h"
#include "model/SceneIndex.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "play/GameConfigurationInUse.h"
#include "play/GameWidgetsLayout.h"
#include "play/LevelGoalsPopup.h"
#include "play/StartLevel.h"
#include "progress/PlayerProgress.h"
#include "progress/ProgressKeys.h"
#include "services/GameController.h"
#include "shell/AdRequests.h"
#include "shell/MessagePopups.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/TransitionServices.h"
#include "sound/SoundPlayer.h"

namespace tb {

namespace {

// The countdown of a timed level starts this long after the level opens.
constexpr float kDeclareTimeDelay = 2.5f;
// The banner is asked for this long after the level starts or goes on.
constexpr float kBannerDelay = 0.5f;

LevelCreationSystem* BoardCreation() {
    return Engine::Exists() ? Engine::Instance().Systems().Get<LevelCreationSystem>() : nullptr;
}

}  // namespace

GameScreen* GameScreen::InScene() {
    return SceneGraph::Current().FindObjectOfType<GameScreen>();
}

LevelSession* SessionInScene() {
    GameScreen* screen = GameScreen::InScene();
    return screen ? &screen->Session() : nullptr;
}

void GameScreen::Open(LevelRequest request, GameConfiguration config) {
    session = std::make_unique<LevelSession>(std::move(request), std::move(config));
    session->Attach({this, this, &overlay, this, freeLivesChecker});
    if (auto* board = BoardCreation()) {
        board->GetBoard().SetLevelInPlay(session.get());
    }
}

void GameScreen::Start() {
    if (!session) {
        Open(TakeLevelRequest(), CurrentGameConfiguration());
    }
    session->Attach({this, this, &overlay, this, freeLivesChecker});
    if (!widgets) {
        widgets = gameObject().GetComponentInChildren<GameWidgetsLayout>(true);
    }
    if (widgets) {
        widgets->onPauseButton.AddListener([this] { OnSettingsButtonPressed(); });
        for (int i = 0; i < EnumCount<PowerupType>(); ++i) {
            widgets->onPowerupButton[i].AddListener(
                [this, i] { purchases.OnPowerupButtonPressed(static_cast<PowerupType>(i)); });
        }
    }
    purchases.FollowCoins();
    // 1. Sound.
    SoundPlayer::Initialize();
    // 2. The level (its one reading of the record), its board and the widgets.
    const bool playable = session->Begin();
    if (widgets && session->Request().From != LevelEntry::Direct) {
        widgets->SetLevelText(Strings::Format("game.level", session->ShownLevelNumber()));
    }
    if (playable) {
        InitializeWidgets();
    }
    // 3. The goals popup of the level; it takes the colour order's hand-over
    // keys, which are released here when it cannot.
    const LevelData* level = session->PlayedLevel();
    const bool goalsShown =
        level && OpenIfPresent<Popup>("Popups/LevelGoalsPopup", [level](Popup& popup) {
            if (auto* goalsPopup = dynamic_cast<LevelGoalsPopup*>(&popup)) {
                goalsPopup->SetGoals(*level);
            } else {
                ReleaseColourOrderKeys();
            }
        });
    if (!goalsShown) {
        ReleaseColourOrderKeys();
    }
    if (!playable) {
        LeaveUnplayableLevel();
    }
    // 4, 5. The board systems.
    StartLevel();
    // 6. The banner.
    StartRoutine(DelayAdShow(this), "DelayAdShow");
    // 7. The countdown.
    Invoke("DeclareTime", kDeclareTimeDelay, [this] { session->DeclareTime(); });
}

void GameScreen::StartLevel() {
    LevelStart::StartBoardSystems();
    session->InitializeLimit(false);
}

void GameScreen::LeaveUnplayableLevel() {
    // A level with no playable record (not authored yet, or broken): the
    // player is told and goes back to the map; no life is taken.
    // The bars behind the alert show what the player holds, and no limit
    // of a level that is not there.
    purchases.OpenTopCanvas();
    purchases.RefreshPowerupCounts();
    if (widgets) {
        widgets->SetLimit(false, "");
    }
    OpenPopup<AlertPopup>("Popups/AlertPopup", [this](AlertPopup& alert) {
        alert.SetText(Strings::Get(kNoSuchLevelTextKey));
        alert.OnClose.AddListener([this] { LeaveForTheMap(); });
    });
}

void GameScreen::LeaveForTheMap() {
    if (!leavingForTheMap) {
        leavingForTheMap = true;
        StartRoutine(LeaveForTheMapAsync(this), "LeaveForTheMapAsync");
    }
}

Routine GameScreen::LeaveForTheMapAsync(GameScreen*) {
    // A change asked for while the drop into this scene still plays would be
    // refused, and the screen would stay without a way out.
    co_await WaitUntil([] {
        return !PopUpAndScreenTransition::isSceneChanging &&
               PopUpAndScreenTransition::RunningTransitions() == 0;
    });
    TransitionServices::ChangeSceneTo(SceneIndex::LevelMap);
}

void GameScreen::InitializeWidgets() {
    scoreWidget.Initialize(*session->PlayedLevel(), widgets);
    if (widgets) {
        const LevelGoals& goals = session->Goals();
        for (std::size_t i = 0; i < goals.Count(); ++i) {
            const LevelGoal& goal = goals.Goal(i);
            widgets->AddGoal(GoalSprite(goal.Data(), goals.CountedColour(i)), goal.Amount());
        }
    }
    purchases.GiveFreePowerupIfNone();
    purchases.CloseTopCanvas();
}

void GameScreen::ResetGoalWidgets() {
    if (widgets) {
        const LevelGoals& goals = session->Goals();
        for (std::size_t i = 0; i < goals.Count(); ++i) {
            widgets->SetGoalAmount(static_cast<int>(i), goals.Goal(i).Amount());
            widgets->SetGoalDone(static_cast<int>(i), false);
        }
    }
}

Routine GameScreen::DelayAdShow(GameScreen*) {
    co_await Wait(kBannerDelay);
    AdRequests::ShowBanner();
}

// --- Continue and restart --------------------------------------------------

void GameScreen::ContinueGame() {
    purchases.CloseTopCanvas();
    session->ContinueWithExtraLimit();
    StartRoutine(DelayAdShow(this), "DelayAdShow");
}

void GameScreen::OnGameRestarted() {
    purchases.CloseTopCanvas();
    RestartGame();
}

void GameScreen::RestartGame() {
    if (!session->HasLives()) {
        OpenPopup<Popup>("Popups/BuyLivesPopup");
    }
    session->Restart();
    ResetGoalWidgets();
    StartRoutine(DelayAdShow(this), "DelayAdShow");
}

void GameScreen::OnSettingsButtonPressed() {
    // Once the level is decided its own popups follow; a pause would sit among them.
    if (session->Won() || session->Lost() || session->IsPlayingEndGameSequence()) {
        return;
    }
    OpenIfPresent<Popup>("Popups/PausePopup");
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
    // Stored before the widget check, so the latest values are kept even when no widgets exist.
    limitCaption = caption;
    limitAmount = amount;
    if (widgets) {
        // The caption text itself selects the time display, so it has to be exactly "Time", as
        // SetTimeLeft passes it.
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
        screen->widgets->ShowBanner(Strings::Get(kShuffleTextKey));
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
        endFlow.OnPointerDown();
    }
}

void GameScreen::OnDestroy() {
    AdPackage::GameController::SetWinPopUpActions({});
    // A powerup armed when the level is left was never used: its unit stays the player's.
    if (const std::optional<PowerupType> armed = overlay.ArmedType()) {
        PlayerProgress::AddPowerupUnits(*armed, 1);
        overlay.SetArmedType(std::nullopt);
    }
    purchases.StopFollowingCoins();
    SetBoardSystemsEnabled(false);
    // The scene's visuals go with it; the board must not keep pointing at them.
    if (auto* board = BoardCreation()) {
        board->ClearBoard();
        if (session && board->GetBoard().LevelInPlay() == session.get()) {
            board->GetBoard().SetLevelInPlay(nullptr);
        }
    }
    if (auto* input =
            Engine::Exists() ? Engine::Instance().Systems().Get<PlayerInputSystem>() : nullptr) {
        input->selectedTiles.clear();
        input->PendingBoosterTiles.clear();
    }
}

void GameScreen::ReleaseColourOrderKeys() {
    // The board has taken the level's colour order and keeps it for restarts;
    // the goals popup normally spends the hand-over keys. Without it they are
    // spent here: a level entered next must make its own order rather than
    // inherit this one.
    ColorOrderKeys::DeleteStored();
}

void GameScreen::SetBoardSystemsEnabled(bool enabled) {
    if (Engine::Exists()) {
        SetLevelSystemsEnabled(Engine::Instance().Systems(), enabled);
    }
}

}  // namespace tb
