#pragma once

#include <optional>

#include "model/GameConfiguration.h"
#include "model/LevelData.h"

namespace tb {

class GameState;
class ILevelWidgets;
class LevelGoals;
class Transform;

// What the board needs from the level being played, implemented by the
// screen that plays it. The board never sees that screen itself: it reaches
// the level only through this interface, set on the board while the level is
// open (Board::SetLevelInPlay). The board's systems look it up each time, so
// none keeps a screen that is gone.
class ILevelInPlay {
  public:
    virtual ~ILevelInPlay() = default;

    // The game configuration the level is played with (camera zoom, scores).
    virtual const GameConfiguration& Configuration() const = 0;
    // The record being played; empty when the level could not be loaded.
    virtual const std::optional<tb::LevelData>& LevelData() const = 0;
    const tb::LevelData* PlayedLevel() const {
        const std::optional<tb::LevelData>& level = LevelData();
        return level ? &*level : nullptr;
    }
    // The goals and score of this attempt, and the widgets that show them.
    virtual LevelGoals& Goals() = 0;
    virtual GameState& State() = 0;
    virtual ILevelWidgets& Widgets() = 0;

    // Popups open over the board; the board ignores the pointer while any is.
    virtual int OpenPopupCount() const = 0;
    bool IsPopupOpen() const { return OpenPopupCount() > 0; }
    // A powerup is armed and waits for its target.
    virtual bool IsPowerupArmed() const = 0;
    // The level is over and its end-game sequence plays: no chains, and the
    // remaining falls run at the sequence's speed.
    virtual bool IsPlayingEndGameSequence() const = 0;
    // The time of a timed level ran out with goals open.
    virtual bool IsOutOfTime() const = 0;
    virtual void SetOutOfTime() = 0;
    // The board has no chain left and no shuffle can make one: the level
    // cannot go on and counts as lost.
    virtual bool IsBoardStuck() const { return false; }
    // The last tile of the chain just released: where a booster it earns is
    // put (null once that tile has left the board).
    virtual void SetLastChainTile(Transform* tile) = 0;
    virtual Transform* LastChainTile() const = 0;
    // An armed powerup has acted: the powerup overlay lifts.
    virtual void OnPowerupResolved() = 0;

    // Each acts once per attempt; repeated calls do nothing more.
    virtual void OnPlayerWon() = 0;
    virtual void OnPlayerLost() = 0;
    // Sets off the next award booster, or ends the award and shows the win.
    virtual void AdvanceEndGameSequence() = 0;
};

}  // namespace tb
