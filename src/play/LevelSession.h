#pragma once

#include <optional>
#include <string>

#include "board/GameState.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "board/LevelGoals.h"
#include "model/GameConfiguration.h"
#include "model/LevelData.h"
#include "play/LevelHelpHost.h"
#include "play/LevelRequest.h"

namespace tb {

class BaseScreen;
class CheckForFreeLives;
class ILevelScreen;
class PowerupOverlay;

// One level from its start to the player leaving it: built from the request
// the road into the level handed to the game scene, owned by the game
// screen. It reads the level's record once (a number above the authored
// levels plays the authored level stored for it), holds the goals, the score
// and the outcome of the attempt, runs the move or time limit, and makes the
// level's economy calls (more moves or time for coins, a life for giving up).
//
// It is the board's level in play (ILevelInPlay), and what the popups and the
// script driver ask about the level. The win and the loss are decided here
// (the win recorded at once, the unlock step); the popups that follow belong
// to the end-of-level flow.
class LevelSession : public ILevelInPlay, public LevelHelpHost {
  public:
    // What the session uses of the screen that shows it; any may be missing in tests.
    struct Screen {
        ILevelWidgets* Widgets = nullptr;
        const BaseScreen* Popups = nullptr;
        PowerupOverlay* Overlay = nullptr;
        // Where the end of the level plays (the screen's end-of-level flow).
        ILevelScreen* EndFlow = nullptr;
        CheckForFreeLives* FreeLives = nullptr;
    };

    // What a purchase of more moves or time gives and costs (one level's offer).
    struct ExtraLimitOffer {
        bool Time = false;
        int Amount = 0;
        int Price = 0;
    };

    LevelSession(LevelRequest request, GameConfiguration config);

    void Attach(const Screen& screen) { parts = screen; }

    // The level starts: picks and reads the record (unless the request brought
    // one), prepares the pools and the goals, and asks the board for the level.
    // False when the level has no playable record.
    bool Begin();

    const LevelRequest& Request() const { return request; }
    // The level number the screen shows ("LEVEL N").
    int ShownLevelNumber() const { return shownLevelNumber; }
    bool IsTimeLevel() const;

    // --- The limit ---
    // The moves or time of the level, with the countdown started or waiting.
    void InitializeLimit(bool startCountdown);
    // Starts the countdown of a timed level (2.5 s after the level starts).
    void DeclareTime();
    // The countdown goes on with this many seconds (after buying time).
    void SetTimeLeft(float seconds);
    int RemainingMoves() const;

    // --- The economy calls ---
    ExtraLimitOffer ExtraLimit() const;
    // Pays for more moves or time and lets play go on with them; false, and
    // nothing changes, when the coins do not reach the price.
    bool BuyExtraLimit();
    // The level goes on with the goals, score and board as they are, with the
    // offer's moves (or time).
    void ContinueWithExtraLimit();
    bool HasLives() const;
    // Takes one life through the lives keeper.
    void TakeLife();

    // The same record starts over: the outcome cleared, the board rebuilt,
    // the limit and goals as at the start.
    void Restart();

    // --- The outcome ---
    bool Won() const { return playerWon; }
    bool Lost() const { return playerLost; }
    // Play goes on after a purchase: the level is neither won nor lost.
    void ClearOutcome();
    void SetPlayingEndGameSequence(bool playing) { isPlayingEndGameSequence = playing; }
    void ClearOutOfTime() { isOutOfTime = false; }
    // Popups held over the board by something other than the screen's stack
    // (board tests stand in for popups with it).
    void SetHeldPopupCount(int count) { heldPopups = count; }
    // What the first-time help asks of the level (LevelHelpHost).
    bool IsDecided() const override { return playerWon || playerLost || isPlayingEndGameSequence; }
    void SetTutorialHoldsBoard(bool holds) override { tutorialHoldsBoard = holds; }
    int OpenPopupCountBesideTutorial() const override {
        return OpenPopupCount() - (tutorialHoldsBoard ? 1 : 0);
    }
    // The vibration of a won level.
    static constexpr int kWinHapticMs = 80;
    const LevelGoals& Goals() const { return goals; }
    const tb::GameState& State() const { return gameState; }

    // --- ILevelInPlay ---
    const GameConfiguration& Configuration() const override { return config; }
    const std::optional<tb::LevelData>& LevelData() const override { return record; }
    LevelGoals& Goals() override { return goals; }
    tb::GameState& State() override { return gameState; }
    ILevelWidgets& Widgets() override;
    int OpenPopupCount() const override;
    bool IsPowerupArmed() const override;
    bool IsPlayingEndGameSequence() const override { return isPlayingEndGameSequence; }
    bool IsOutOfTime() const override { return isOutOfTime; }
    void SetOutOfTime() override { isOutOfTime = true; }
    bool IsBoardStuck() const override;
    void SetLastChainTile(Transform* tile) override { lastChainTile = tile; }
    Transform* LastChainTile() const override { return lastChainTile; }
    void OnPowerupResolved() override;
    void OnPlayerWon() override;
    void OnPlayerLost() override;
    void AdvanceEndGameSequence() override;

  private:
    // Reads the record of the played level; logs why when it cannot be played.
    bool ReadRecord(int playedNumber);

    LevelRequest request;
    GameConfiguration config;
    Screen parts;
    std::optional<tb::LevelData> record;
    int shownLevelNumber = 1;
    LevelGoals goals;
    tb::GameState gameState;
    Transform* lastChainTile = nullptr;
    bool playerWon = false;
    bool playerLost = false;
    bool isOutOfTime = false;
    bool isPlayingEndGameSequence = false;
    int heldPopups = 0;
    bool tutorialHoldsBoard = false;
};

}  // namespace tb
