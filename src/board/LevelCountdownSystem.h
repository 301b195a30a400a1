#pragma once

#include "board/ICountdownClock.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;

class CheckWinConditionSystem;

// The countdown of a timed level. Once started (DeclareTime) it takes each
// frame's time off the time left and shows it on the limit banner, and
// stands still while a powerup is armed, while a popup is open and while
// the app is in the background. With less than one second left it asks the
// win check every frame, which loses the level unless its goals are met.
// Levels limited by moves ignore it.
class LevelCountdownSystem : public ecs::System, public ICountdownClock {
  public:
    LevelCountdownSystem(Board& board, CheckWinConditionSystem& winCheck);

    // Starts (or restarts) the countdown with this many seconds left.
    void DeclareTime(float seconds);
    // The level was won: the time left is kept as it is.
    void Stop() { isTimer = false; }
    // Sets the time left without starting or stopping the countdown.
    void SetTimeLeft(float seconds);

    bool IsRunning() const override { return isTimer; }
    float TimeLeft() const override { return startTime; }

    void OnUpdate(ecs::SystemContext& context) override;

  private:
    Board& board;
    CheckWinConditionSystem& winCheck;
    bool isTimer = false;
    float startTime = 0.0f;
};

}  // namespace tb
