/*
 * Holds the state of a level in play: its record, goals, score and outcome flags, with the rules
 * that change them. Begin comes first, as it chooses and checks the record that the limit, the win
 * and the loss of a life depend on. A win is stored here once and then handed to the end flow,
 * which shows it; a loss is only handed on. Restart and ContinueWithExtraLimit clear the outcome
 * so the level can be decided again. Widgets, popups, overlay and end flow are optional, so a
 * session also works without a screen.
 */
#include "play/LevelSession.h"

#include "platform/haptics/Haptics.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "board/BoardSystems.h"
#include "board/EndGameAward.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelCreationSystem.h"
#include "board/LevelStart.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/FileUtils.h"
#include "model/LevelStars.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "play/ILevelScreen.h"
#include "play/PowerupOverlay.h"
#include "play/PowerupSelection.h"
#include "progress/CheckForFreeLives.h"
#include "progress/CoinsSystem.h"
#include "progress/LivesSystem.h"
#include "progress/PlayerProgress.h"
#include "shell/BaseScreen.h"

namespace tb {

namespace {

// Where no screen shows the level (some tests).
class NoWidgets : public ILevelWidgets {
  public:
    void UpdateScore(int) override {}
    void RestartScore() override {}
    void SetLimit(std::string_view, std::string_view) override {}
    void UpdateGoal(std::size_t, const LevelGoal&) override {}
    void OnGoalReached(std::size_t) override {}
};

}  // namespace

LevelSession::LevelSession(LevelRequest levelRequest, GameConfiguration configuration)
    : request(std::move(levelRequest)), config(std::move(configuration)) {}

bool LevelSession::Begin() {
    // A direct entry plays level 1 and leaves the shown number untouched. Otherwise the requested
    // number is shown, while PlayedLevelFor chooses the number whose record is read, so the two
    // can differ.
    int played = 1;
    if (request.From != LevelEntry::Direct) {
        shownLevelNumber = request.Number;
        played = PlayerProgress::PlayedLevelFor(shownLevelNumber, Random::Shared());
    }
    if (!ReadRecord(played)) {
        return false;
    }
    LevelStart::PrepareBoard(*record, goals, gameState);
    return true;
}

bool LevelSession::ReadRecord(int playedNumber) {
    if (request.Record) {
        record = std::move(request.Record);
        // A moved-from optional still counts as holding a value; without the reset a later read
        // would take the emptied record.
        request.Record.reset();
    } else {
        record = FileUtils::LoadLevel(playedNumber);
    }
    if (!record) {
        Log::Error(fmt::format("Level {} cannot be played: no valid record is stored as \"{}\"",
                               playedNumber, FileUtils::LevelResourcePath(playedNumber)));
        return false;
    }
    if (record->AvailableColors.empty()) {
        Log::Error(
            fmt::format("Level {} cannot be played: it lists no AvailableColors", playedNumber));
        // Dropped again, so that a record that is set is one with colours to play; the other
        // methods test only whether it is set.
        record.reset();
        return false;
    }
    return true;
}

bool LevelSession::IsTimeLevel() const {
    return record && record->LimitKind == LimitType::Time;
}

// --- The limit -----------------------------------------------------------------

void LevelSession::InitializeLimit(bool startCountdown) {
    if (record) {
        LevelStart::InitializeLimit(*record, startCountdown);
    }
}

void LevelSession::DeclareTime() {
    auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    auto* countdown = BoardSystem<LevelCountdownSystem>();
    // After a win the countdown gets no new time, so the stop made in OnPlayerWon stands.
    if (moves && countdown && !playerWon) {
        countdown->DeclareTime(moves->timeValue);
    }
}

void LevelSession::SetTimeLeft(float seconds) {
    if (auto* countdown = BoardSystem<LevelCountdownSystem>()) {
        // The countdown takes the time on any level, but the label below changes on a time level
        // only; a level of moves keeps its own text.
        countdown->DeclareTime(seconds);
        if (IsTimeLevel()) {
            Widgets().SetLimit("Time", UpdateRemainingMovesUiSystem::FormatTime(seconds));
        }
    }
}

int LevelSession::RemainingMoves() const {
    const auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    // Zero without the moves system, which also means OnPlayerWon then asks for the award with no
    // moves left.
    return moves ? moves->NumRemainingMoves() : 0;
}

// --- The economy calls -----------------------------------------------------------

LevelSession::ExtraLimitOffer LevelSession::ExtraLimit() const {
    const bool time = IsTimeLevel();
    return {time, time ? config.ExtraSeconds : config.ExtraMoves,
            time ? config.ExtraSecondsCost : config.ExtraMovesCost};
}

// Only pays. The bought moves or seconds are given by ContinueWithExtraLimit.
bool LevelSession::BuyExtraLimit() {
    const int price = ExtraLimit().Price;
    CoinsSystem& coins = CoinsSystem::Shared();
    // A balance equal to the price is enough: at a price of 100, 100 coins buy and 99 do not.
    if (coins.Coins() < price) {
        return false;
    }
    coins.SpendCoins(price);
    return true;
}

// Starts the limit again from the bought amount, with the level's own limit and kind passed along.
// Clearing the outcome lets OnPlayerLost act again when the extra runs out. The out-of-time flag
// is not touched here; BuyMoreMoves clears it before paying.
void LevelSession::ContinueWithExtraLimit() {
    if (auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>(); moves && record) {
        moves->Initialize(ExtraLimit().Amount, static_cast<float>(record->LimitAmount),
                          record->LimitKind);
    }
    ClearOutcome();
}

bool LevelSession::HasLives() const {
    return LivesSystem::Shared().Lives(config) > 0;
}

void LevelSession::TakeLife() {
    if (!record) {
        Log::Info("No level was played on this screen; no life is taken");
        return;
    }
    // Only one of the two takes the life, so a loss costs one and not two.
    if (parts.FreeLives) {
        parts.FreeLives->RemoveLife();
    } else {
        LivesSystem::Shared().RemoveLife(config);
    }
}

// --- Restart and outcome -----------------------------------------------------------

void LevelSession::ClearOutcome() {
    playerWon = false;
    playerLost = false;
}

void LevelSession::Restart() {
    ClearOutcome();
    // ClearOutcome covers only won and lost, so these two flags are lowered separately.
    isOutOfTime = false;
    isPlayingEndGameSequence = false;
    // An armed powerup goes back to the store unused; a booster sequence in
    // flight ends with the attempt, and the last chain's tile is no booster
    // target on the rebuilt board.
    DisarmPowerup(parts.Overlay);
    if (Engine::Exists()) {
        // The systems are reset before the board is rebuilt further down, so nothing left of the
        // old attempt works on the new tiles.
        ResetLevelSystems(Engine::Instance().Systems());
    }
    lastChainTile = nullptr;
    if (parts.Overlay) {
        parts.Overlay->HideNow();
    }
    if (Engine::Exists()) {
        RebuildLevelBoard(Engine::Instance().Systems());
    }
    // The countdown starts over at once, without the delay of a level start.
    InitializeLimit(true);
    goals.OnGameRestarted();
}

void LevelSession::OnPlayerWon() {
    // Comes before the early return, so the clock stops even when the win is already known or no
    // record is set.
    if (auto* countdown = BoardSystem<LevelCountdownSystem>()) {
        countdown->Stop();
    }
    // Keeps one win from being stored and shown twice; ClearOutcome opens the way for the next.
    if (playerWon || !record) {
        return;
    }
    Haptics::Vibrate("win", kWinHapticMs);
    playerWon = true;
    Log::Info(fmt::format("Level {} won with a score of {}", shownLevelNumber, gameState.Score));
    // The whole record of the win (unlock, stars, best score) is stored now,
    // in one transaction: a game killed before the popup opens keeps it.
    const WinUnlock unlock = PlayerProgress::OnLevelWon(shownLevelNumber, gameState.Score,
                                                        StarsForScore(*record, gameState.Score));
    // Zero or less means there is no number to carry over, and the record keeps its own.
    if (unlock.EditedNumber > 0) {
        record->EditedNumber = unlock.EditedNumber;
    }
    // On a level with the end-game award, the moves left turn into boosters.
    const bool award = EndGameAward::Applies(*record, RemainingMoves());
    if (parts.EndFlow) {
        parts.EndFlow->OnLevelWon(award);
    }
}

void LevelSession::OnPlayerLost() {
    // Keeps a second report of the same loss from opening another offer. No life is taken here:
    // the end flow does that when the offer is turned down, or at once on a stuck board.
    if (playerLost) {
        return;
    }
    playerLost = true;
    Log::Info(fmt::format("Level {} lost with a score of {}", shownLevelNumber, gameState.Score));
    if (parts.EndFlow) {
        parts.EndFlow->OnLevelLost();
    }
}

void LevelSession::AdvanceEndGameSequence() {
    if (parts.EndFlow) {
        parts.EndFlow->AdvanceEndGameSequence();
    } else {
        // Without an end flow there is no award to step through, so the sequence simply ends.
        isPlayingEndGameSequence = false;
    }
}

// --- What the board reads ------------------------------------------------------------

ILevelWidgets& LevelSession::Widgets() {
    static NoWidgets none;
    return parts.Widgets ? *parts.Widgets : none;
}

int LevelSession::OpenPopupCount() const {
    // Popups on screen, held ones and a tutorial card that holds the board add up: one open popup
    // and such a card give 2.
    return (parts.Popups ? parts.Popups->OpenPopupCount() : 0) + heldPopups +
           (tutorialHoldsBoard ? 1 : 0);
}

bool LevelSession::IsPowerupArmed() const {
    return parts.Overlay && parts.Overlay->IsArmed();
}

void LevelSession::OnPowerupResolved() {
    // The powerup has been used, so it is forgotten, not disarmed as in Restart, where it goes
    // back to the store.
    ForgetArmedPowerup(parts.Overlay);
    if (parts.Overlay) {
        parts.Overlay->Disable();
    }
}

bool LevelSession::IsBoardStuck() const {
    const auto* board = BoardSystem<LevelCreationSystem>();
    // Without a board system the answer is no, and a loss then takes the way of the offer.
    return board && board->GetBoard().IsStuck();
}

}  // namespace tb
