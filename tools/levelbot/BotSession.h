#pragma once

#include <optional>

#include "board/EndGameAwardSequence.h"
#include "board/GameState.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "board/LevelGoals.h"
#include "model/GameConfiguration.h"
#include "model/LevelData.h"
#include "platform/routines/Scheduler.h"

namespace tb {

class Board;

namespace levelbot {

// The level the bot plays, as the board sees it: the same interface the game
// screen implements, with no popups and no widgets to draw. It starts the
// level as the game screen does (colour order, goals, limit, board systems)
// and keeps what the report needs: won or lost, the shuffles, and whether the
// end-of-level award is due.
class BotSession : public ILevelInPlay, public ILevelWidgets, private EndGameAwardSequence::Host {
  public:
    BotSession(GameConfiguration config, tb::LevelData level);
    ~BotSession() override;
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    // Starts the level on the board of the current scene (built by
    // BuildBoardSceneObjects), as the game screen's start does. False when
    // the scene has no board.
    bool Begin();

    bool Won() const { return won; }
    bool Lost() const { return lost; }
    bool Over() const { return won || lost; }
    // The award (when the win earned one; it starts with the win and runs
    // in the engine's frames) has set off its last booster.
    bool Finished() const { return finished; }
    int Shuffles() const { return shuffles; }
    // The moves left when the goals were met (0 on a timed level).
    int MovesLeftAtWin() const { return movesLeftAtWin; }
    // The time left when the goals were met (timed levels).
    float TimeLeftAtWin() const { return timeLeftAtWin; }

    // ILevelInPlay
    const GameConfiguration& Configuration() const override { return config; }
    const std::optional<tb::LevelData>& LevelData() const override { return level; }
    LevelGoals& Goals() override { return goals; }
    GameState& State() override { return state; }
    ILevelWidgets& Widgets() override { return *this; }
    int OpenPopupCount() const override { return 0; }
    bool IsPowerupArmed() const override { return false; }
    bool IsPlayingEndGameSequence() const override { return playingEndGame; }
    bool IsOutOfTime() const override { return outOfTime; }
    void SetOutOfTime() override { outOfTime = true; }
    bool IsBoardStuck() const override;
    void SetLastChainTile(Transform* tile) override { lastChainTile = tile; }
    Transform* LastChainTile() const override { return lastChainTile; }
    void OnPowerupResolved() override {}
    void OnPlayerWon() override;
    void OnPlayerLost() override;
    void AdvanceEndGameSequence() override;

    // ILevelWidgets: nothing is drawn; shuffles are counted.
    void UpdateScore(int) override {}
    void RestartScore() override {}
    void SetLimit(std::string_view, std::string_view) override {}
    void UpdateGoal(std::size_t, const LevelGoal&) override {}
    void OnGoalReached(std::size_t) override {}
    void OnBoardShuffled() override { ++shuffles; }

  private:
    // The award's steps: nothing shown, nothing heard.
    void OnAwardShown() override { playingEndGame = true; }
    int MovesLeft() const override;
    void OnAwardOver() override;

    GameConfiguration config;
    std::optional<tb::LevelData> level;
    LevelGoals goals;
    GameState state;
    Transform* lastChainTile = nullptr;
    bool won = false;
    bool lost = false;
    bool outOfTime = false;
    bool playingEndGame = false;
    bool finished = false;
    EndGameAwardSequence award{*this};
    ScheduleHandle awardRun;
    int shuffles = 0;
    int movesLeftAtWin = 0;
    float timeLeftAtWin = 0.0f;
};

}  // namespace levelbot
}  // namespace tb
