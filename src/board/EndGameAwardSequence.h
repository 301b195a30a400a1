#pragma once

#include "platform/routines/Routine.h"

namespace tb {

// The end-of-level award from the win on, in the order the level runs it:
// a short pause, the award shown, a wait, then, once the board is at rest,
// one award booster per move left (each in a frame of its own, all of them
// within EndGameAward::kPlacingTime, drawn from the award's own random
// stream), then the boosters set off a few at a time after every settle until
// none is left. A tap skips the waits and changes none of the boosters. The game screen runs it
// with its popups, sounds and waits; the level bot runs it unwatched, without the waits that only
// exist for the eye. Both drive this one sequence.
class EndGameAwardSequence {
  public:
    // What the level that runs the award does at its steps.
    class Host {
      public:
        virtual ~Host() = default;
        // The award starts: it is shown, and the level counts as playing it.
        virtual void OnAwardShown() = 0;
        virtual int MovesLeft() const = 0;
        // One award booster was placed.
        virtual void OnAwardBoosterPlaced() {}
        // The last booster has gone off (or there was none to place).
        virtual void OnAwardOver() = 0;
    };

    explicit EndGameAwardSequence(Host& host) : host(host) {}

    // The routine of the award; start it on a routine owner of the scene. An
    // unwatched award waits for nothing that only the eye needs.
    static Routine Play(EndGameAwardSequence* sequence, bool watched);

    // A tap: the waits still ahead are skipped (the boosters stay the same).
    void SkipWaits() { skipWaits = true; }
    bool IsPlacing() const { return placing; }

    // After a settle during the award: sets off the next boosters, or ends
    // the award when none is left (never while boosters are still placed).
    void Advance();

  private:
    Host& host;
    bool placing = false;
    bool skipWaits = false;
    int steps = 0;
};

}  // namespace tb
