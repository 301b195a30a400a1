#pragma once

#include "model/GameConfiguration.h"
#include "model/LevelData.h"

namespace tb {

class GameState;
class ILevelWidgets;
class LevelGoals;

// The level being played, as the board's goal, score and limit systems see
// it: its record and configuration, its goals and score, the widgets that
// show them, the flags that hold the game, and the win and loss calls. The
// game screen implements it and publishes itself as Current() while its
// scene is open; the systems look it up each time, so none keeps a screen
// that is gone.
class ILevelSession {
  public:
    virtual ~ILevelSession() = default;

    // The session of the open game scene, or nullptr.
    static ILevelSession* Current();
    static void SetCurrent(ILevelSession* session);

    virtual const GameConfiguration& Configuration() const = 0;
    // The record being played; nullptr when the level could not be loaded.
    virtual const LevelData* PlayedLevel() const = 0;
    virtual LevelGoals& Goals() = 0;
    virtual GameState& State() = 0;
    virtual ILevelWidgets& Widgets() = 0;

    // A popup is open on the game screen.
    virtual bool IsPopupOpen() const = 0;
    // A powerup is armed and waits for its target.
    virtual bool IsPowerupArmed() const = 0;
    // The end-of-level award is turning the moves left into boosters.
    virtual bool IsPlayingEndGameSequence() const = 0;
    // The time of a timed level ran out with goals open.
    virtual bool IsOutOfTime() const = 0;
    virtual void SetOutOfTime() = 0;
    // The board has no chain left and no shuffle can make one: the level
    // cannot go on and counts as lost.
    virtual bool IsBoardStuck() const { return false; }

    // Each acts once per attempt; repeated calls do nothing more.
    virtual void OnPlayerWon() = 0;
    virtual void OnPlayerLost() = 0;
    // Sets off the next award booster, or ends the award and shows the win.
    virtual void AdvanceEndGameSequence() = 0;
};

}  // namespace tb
