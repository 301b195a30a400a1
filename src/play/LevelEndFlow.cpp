/*
 * Runs what the player sees once a level is decided. A win goes through the award, when one was
 * earned, to a delayed win popup; a loss goes to an offer of more moves or time, or towards the
 * lose popup when the board is stuck. The win, offer and lose popups are opened from routines, and
 * their buttons call back into the end actions here. The session's end-game flag decides whether
 * taps and advance calls go to the award, and its out-of-time flag can keep the win popup from
 * opening.
 */
#include "play/LevelEndFlow.h"

#include <algorithm>
#include "platform/strings/Strings.h"

#include <vector>

#include <fmt/format.h>

#include "board/BoardSystems.h"
#include "board/EndGameAward.h"
#include "board/PlayerInputSystem.h"
#include "model/GameplayConstants.h"
#include "model/LevelStars.h"
#include "model/SceneIndex.h"
#include "platform/core/Resources.h"
#include "platform/core/Scenes.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/ObjectRef.h"
#include "play/EndGamePopups.h"
#include "play/ILevelScreen.h"
#include "play/LevelPurchases.h"
#include "play/LevelSession.h"
#include "play/LevelWidgets.h"
#include "play/StartLevel.h"
#include "progress/PlayerProgress.h"
#include "services/APIManager.h"
#include "services/GameController.h"
#include "shell/AdRequests.h"
#include "shell/BaseScreen.h"
#include "shell/MessagePopups.h"
#include "shell/PlaySound.h"
#include "shell/ScreenTransition.h"
#include "sound/SoundPlayer.h"

namespace tb {

namespace {

// Shown while the award's boosters go off (when its template is there).
constexpr const char* kEndGameAwardPopup = "Popups/EndGameAwardPopup";

}  // namespace

LevelSession& LevelEndFlow::Session() {
    return screen.Session();
}

// --- Win ---------------------------------------------------------------

void LevelEndFlow::OnLevelWon(bool withAward) {
    // Both ways lead to OpenWinPopupAsync: directly here without an award, or from OnAwardOver
    // once the award is done.
    if (withAward) {
        screen.Popups().StartRoutine(EndGameAwardSequence::Play(&award, true),
                                     "EndGameAwardSequence");
    } else {
        screen.Popups().StartRoutine(OpenWinPopupAsync(this), "OpenWinPopupAsync");
    }
}

void LevelEndFlow::OnAwardShown() {
    if (Resources::Exists(kEndGameAwardPopup)) {
        screen.Popups().OpenPopup<Popup>(kEndGameAwardPopup);
    }
    // Set whether or not the popup template exists: AdvanceEndGameSequence and OnPointerDown look
    // at this flag alone to find out whether the award is running.
    Session().SetPlayingEndGameSequence(true);
}

int LevelEndFlow::MovesLeft() const {
    return screen.Session().RemainingMoves();
}

void LevelEndFlow::OnAwardBoosterPlaced() {
    SoundPlayer::PlaySoundFx("AwardBoosterPop");
}

void LevelEndFlow::OnAwardOver() {
    // Lowered before the win popup is asked for, so a tap from here on no longer reaches the award
    // and can only finish the popup's stars.
    Session().SetPlayingEndGameSequence(false);
    screen.Popups().StartRoutine(OpenWinPopupAsync(this), "OpenWinPopupAsync");
}

void LevelEndFlow::AdvanceEndGameSequence() {
    // The session's flag tells which step is due: while it is up the award moves on, and once it
    // is down the call starts the win popup.
    if (Session().IsPlayingEndGameSequence()) {
        award.Advance();
    } else {
        OnAwardOver();
    }
}

void LevelEndFlow::OnPointerDown() {
    if (Session().IsPlayingEndGameSequence()) {
        award.SkipWaits();
    }
    // Only the top popup is looked at. With another popup over the win popup the cast gives null
    // and the tap leaves the stars alone.
    if (auto* win = dynamic_cast<WinPopup*>(screen.Popups().TopPopup())) {
        win->FinishStars();
    }
}

// The flow is read again after the wait, so it has to outlive this routine.
Routine LevelEndFlow::OpenWinPopupAsync(LevelEndFlow* flow) {
    co_await Wait(GameplayConstants::WinPopupDelay);
    // Tested after the wait, because the flag may have changed during it. When it is set, neither
    // the raised record nor the win popup follows.
    if (flow->Session().IsOutOfTime()) {
        co_return;
    }
    // Chains still falling when the win was decided, and the award, may
    // have raised the score since; stars and best score rise with it.
    if (const LevelData* level = flow->Session().PlayedLevel()) {
        const int score = flow->Session().State().Score;
        PlayerProgress::RaiseLevelRecord(flow->Session().ShownLevelNumber(), score,
                                         StarsForScore(*level, score));
    }
    flow->screen.Popups().OpenPopup<WinPopup>(
        "Popups/WinPopup", [flow](WinPopup& popup) { flow->OnWinPopupOpened(popup); });
    flow->MoveBottomBarHome();
}

void LevelEndFlow::OnWinPopupOpened(WinPopup& popup) {
    const LevelSession& session = Session();
    const LevelData& level = *session.PlayedLevel();
    // The popup shows the win; it was recorded when it was decided.
    if (const int stars = StarsForScore(level, session.State().Score); stars < 3) {
        // Reached below three stars only; with three the popup is left as it is.
        popup.SetStars(stars);
    }
    FillEndGamePopup(popup);
    // Each button goes through the rating prompt's counter first, which
    // then runs the end action (at once, or when its prompt is dismissed).
    const ObjectRef popupRef(&popup.gameObject());
    // The action may run long after the press, when the popup may be gone. It therefore keeps an
    // ObjectRef and resolves it again at that time; if that gives no object, or one without a
    // WinPopup, the decision is dropped.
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

void LevelEndFlow::OnWinPopupButton(WinPopup& popup, int decision) {
    // A press on a popup that is already closing is dropped. Without a GameController the action
    // below runs at once, so the buttons work without the rating prompt.
    if (popup.IsClosing()) {
        return;
    }
    if (auto* controller = AdPackage::GameController::Instance) {
        controller->OpenRateUsPopUp(decision);
    } else {
        WinPopupAction(popup, decision);
    }
}

void LevelEndFlow::WinPopupAction(WinPopup& popup, int decision) {
    switch (decision) {
        case 0:
            CloseEndGamePopup(popup);
            break;
        case 1:
            ReplayFromEndGamePopup(popup);
            break;
        // Any decision other than 0 and 1 counts as next.
        default:
            NextLevel(popup);
            break;
    }
}

// Serves the win and the lose popup alike. Result i belongs to goal i, and its picture uses the
// colour that goal counted during play, which comes from the goals' state and not from the goal's
// own data.
void LevelEndFlow::FillEndGamePopup(EndGamePopup& popup) {
    const LevelSession& session = Session();
    popup.SetScore(session.State().Score);
    std::vector<EndGamePopup::GoalResult> results;
    const LevelGoals& goals = session.Goals();
    for (std::size_t i = 0; i < goals.Count(); ++i) {
        results.push_back({GoalSprite(goals.Goal(i).Data(), goals.CountedColour(i)),
                           goals.Goal(i).IsCompleted()});
    }
    popup.SetGoalResults(results);
}

// --- End actions ---------------------------------------------------------

void LevelEndFlow::CloseEndGamePopup(EndGamePopup& popup) {
    if (popup.gameObject().GetComponent<PlaySound>()) {
        SoundPlayer::StopSoundFx("Rain");
    }
    // The popup's own transition is preferred; a popup without one still reaches the map through a
    // direct load.
    if (auto* transition = popup.gameObject().GetComponent<ScreenTransition>()) {
        transition->PerformTransition();
    } else {
        Scenes::Load(SceneIndex::LevelMap);
    }
}

void LevelEndFlow::ReplayFromEndGamePopup(EndGamePopup& popup) {
    // Without a life the end popup stays open under the offer of lives, so the player can press
    // replay again after getting one.
    if (!Session().HasLives()) {
        screen.Popups().OpenPopup<Popup>("Popups/BuyLivesPopup");
        return;
    }
    screen.Purchases().CloseTopCanvas();
    screen.RestartGame();
    popup.Close();
}

void LevelEndFlow::NextLevel(EndGamePopup& popup) {
    if (popup.gameObject().GetComponent<PlaySound>()) {
        SoundPlayer::StopSoundFx("Rain");
    }
    // The next level counts from the last selected one: with 7 selected, and 7 below
    // AlertNumberOfLevel, level 8 is requested. From that number on an alert opens instead and the
    // end popup stays where it is.
    const int level = PlayerProgress::LastSelectedLevel();
    if (level < GameplayConstants::AlertNumberOfLevel) {
        // Requested before either way of loading the scene, since the load takes its level from
        // this request.
        RequestLevel({level + 1, LevelEntry::NextLevel, std::nullopt});
        if (auto* transition = popup.gameObject().GetComponent<ScreenTransition>()) {
            transition->PerformTransitionNext();
        } else {
            Scenes::Load(SceneIndex::Game);
        }
    } else {
        screen.Popups().OpenPopup<AlertPopup>("Popups/AlertPopup", [](AlertPopup& alert) {
            alert.SetText(Strings::Get(GameplayConstants::NoSuchLevelTextKey));
        });
    }
}

void LevelEndFlow::LoseDecision(LosePopup& popup, int decision) {
    // Cleared before the action, so the replayed level does not start out of time.
    Session().ClearOutOfTime();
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
    // Asked for after either decision, also when a replay without lives ended at the offer of
    // lives.
    AdRequests::ShowInterstitial();
}

// --- Loss ----------------------------------------------------------------

void LevelEndFlow::OnLevelLost() {
    if (Session().IsBoardStuck()) {
        // No move or second can help a board without a chain: no offer to
        // buy them, the level ends lost at once.
        Log::Info("The board has no possible chain; the level ends without an offer");
        // This path skips GiveUp, which takes the life when an offer is turned down, so the life
        // is taken here.
        Session().TakeLife();
        OpenLosePopup();
        AdRequests::ShowInterstitial();
        return;
    }
    screen.Popups().StartRoutine(OpenOutOfMovesPopupAsync(this), "OpenOutOfMovesPopupAsync");
}

Routine LevelEndFlow::OpenOutOfMovesPopupAsync(LevelEndFlow* flow) {
    co_await Wait(GameplayConstants::OutOfMovesPopupDelay);
    flow->screen.Popups().OpenPopup<OutOfMovesPopup>(
        "Popups/OutOfMovesPopup",
        [flow](OutOfMovesPopup& popup) { flow->OnOutOfMovesPopupOpened(popup); });
    flow->MoveBottomBarHome();
}

void LevelEndFlow::OnOutOfMovesPopupOpened(OutOfMovesPopup& popup) {
    // The coin balance shows next to the price while the offer is up; GiveUp takes it down again.
    screen.Purchases().OpenTopCanvas();
    // BuyExtraLimit reads its price from the same call, so the price shown is the price charged.
    const LevelSession::ExtraLimitOffer offer = Session().ExtraLimit();
    popup.ShowOffer(offer.Time, offer.Amount, offer.Price);
    popup.onBuyButton.AddListener([this, &popup] { screen.Purchases().BuyMoreMoves(popup); });
    popup.onQuitButton.AddListener([this, &popup] { GiveUp(popup); });
}

void LevelEndFlow::GiveUp(OutOfMovesPopup& popup) {
    // Keeps a second press, made while the popup closes, from taking another life.
    if (popup.IsClosing()) {
        return;
    }
    Session().ClearOutOfTime();
    Session().TakeLife();
    popup.Close();
    screen.Purchases().CloseTopCanvas();
    OpenLosePopup();
    AdRequests::ShowInterstitial();
}

void LevelEndFlow::OpenLosePopup() {
    screen.Popups().StartRoutine(OpenLosePopupAsync(this), "OpenLosePopupAsync");
}

Routine LevelEndFlow::OpenLosePopupAsync(LevelEndFlow* flow) {
    // Over nothing else: a level lost at its start (a board no shuffle can
    // solve) waits for its goals popup, whose closing would take the top entry.
    co_await WaitUntil([flow] { return flow->screen.Popups().OpenPopupCount() == 0; });
    co_await Wait(GameplayConstants::LosePopupDelay);
    if (auto* input = BoardSystem<PlayerInputSystem>()) {
        // Ends a press still held on the board, as if the finger had been lifted, before the popup
        // covers it.
        input->OnMouseUp();
    }
    flow->screen.Popups().OpenPopup<LosePopup>(
        "Popups/LosePopup", [flow](LosePopup& popup) { flow->OnLosePopupOpened(popup); });
}

void LevelEndFlow::OnLosePopupOpened(LosePopup& popup) {
    FillEndGamePopup(popup);
    popup.onCloseButton.AddListener([this, &popup] { LoseDecision(popup, 0); });
    popup.onReplayButton.AddListener([this, &popup] { LoseDecision(popup, 1); });
}

// Home is the origin of the bar's parent, as the position is local. A screen without a bar is left
// alone.
void LevelEndFlow::MoveBottomBarHome() {
    if (Transform* bar = screen.BottomBar()) {
        bar->localPosition = {0, 0, 0};
    }
}

}  // namespace tb
