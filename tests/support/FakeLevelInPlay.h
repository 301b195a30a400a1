#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/GameState.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "board/LevelGoals.h"
#include "model/GameConfiguration.h"
#include "model/LevelData.h"

namespace tb::test {

// The level in play of a board test that has no game screen: it holds what
// the board reads (configuration, record, goals, score, the flags a test
// sets) and records what the board tells it (the outcome, the widgets'
// updates), so the board's systems are tested with the board library alone.
class FakeLevelInPlay : public ILevelInPlay, public ILevelWidgets {
  public:
    explicit FakeLevelInPlay(std::vector<LevelGoalData> goalRecords = {},
                             std::optional<tb::LevelData> level = std::nullopt,
                             GameConfiguration config = GameConfiguration::BuiltInDefaults())
        : record(std::move(level)), configuration(std::move(config)) {
        goals.Initialize(goalRecords, {});
    }

    // What a test sets.
    std::optional<tb::LevelData> record;
    GameConfiguration configuration;
    LevelGoals goals;
    tb::GameState state;
    int popupsOpen = 0;
    bool powerupArmed = false;
    bool endGameSequence = false;
    bool outOfTime = false;
    bool stuck = false;
    // When set, the board is stuck also when this board says so.
    const tb::Board* board = nullptr;

    // What the board told it.
    int wins = 0;
    int losses = 0;
    int endGameSteps = 0;
    int powerupsResolved = 0;
    int shownScore = 0;
    std::string limitCaption;
    std::string limitAmount;
    std::vector<std::size_t> updatedGoals;
    std::vector<std::size_t> reachedGoals;
    int shuffles = 0;

    const GameConfiguration& Configuration() const override { return configuration; }
    const std::optional<tb::LevelData>& LevelData() const override { return record; }
    LevelGoals& Goals() override { return goals; }
    GameState& State() override { return state; }
    ILevelWidgets& Widgets() override { return *this; }
    int OpenPopupCount() const override { return popupsOpen; }
    bool IsPowerupArmed() const override { return powerupArmed; }
    bool IsPlayingEndGameSequence() const override { return endGameSequence; }
    bool IsOutOfTime() const override { return outOfTime; }
    void SetOutOfTime() override { outOfTime = true; }
    bool IsBoardStuck() const override { return stuck || (board && board->IsStuck()); }
    void SetLastChainTile(Transform* tile) override { lastChainTile = tile; }
    Transform* LastChainTile() const override { return lastChainTile; }
    void OnPowerupResolved() override { ++powerupsResolved; }
    void OnPlayerWon() override { ++wins; }
    void OnPlayerLost() override { ++losses; }
    void AdvanceEndGameSequence() override { ++endGameSteps; }

    void UpdateScore(int score) override { shownScore = score; }
    void RestartScore() override { shownScore = 0; }
    void SetLimit(std::string_view caption, std::string_view amount) override {
        limitCaption = caption;
        limitAmount = amount;
    }
    void UpdateGoal(std::size_t index, const LevelGoal&) override { updatedGoals.push_back(index); }
    void OnGoalReached(std::size_t index) override { reachedGoals.push_back(index); }
    void OnBoardShuffled() override { ++shuffles; }

  private:
    Transform* lastChainTile = nullptr;
};

}  // namespace tb::test
