#pragma once

namespace tb {

// What the win check reads of a timed level's countdown: whether it runs and
// how much time it has left. LevelCountdownSystem implements it, so the win
// check needs no header of the countdown (which calls the win check).
class ICountdownClock {
  public:
    virtual ~ICountdownClock() = default;
    virtual bool IsRunning() const = 0;
    virtual float TimeLeft() const = 0;
};

}  // namespace tb
