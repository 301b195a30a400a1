#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "model/GameConfiguration.h"
#include "platform/core/Component.h"
#include "progress/CoinsSystem.h"
#include "progress/Listeners.h"
#include "progress/LivesSystem.h"

namespace tb {

// The keeper of free lives, placed in every scene that shows or uses lives.
// While lives are below gameConfig.MaxLives it counts down to the next free
// life, one every TimeToNextLife seconds, and keeps the moment it is due in
// "next_life_time" (decimal local seconds), so that a later scene or a later
// run of the app catches up on the lives earned while no keeper was counting.
// That moment is stored once, when a countdown begins (each next one is a
// period after the last), and never re-based on the clock's "now".
//
// The local clock (LocalClock) is the judge: the countdown never outlasts the
// clock's due moment (a clock moved forward, or an app back from the
// background, grants what is due at the next one-second step), a clock moved
// back neither grants a life nor makes the wait longer than TimeToNextLife
// (counted in game time), moving it back and forth gains nothing, and no
// catch-up grants more than MaxLives. A stored due moment that cannot be read
// is logged and dropped: the lives stay and a fresh countdown starts; one
// stored as an integer is read as it is.
class CheckForFreeLives : public Behaviour {
  public:
    using Seconds = std::chrono::seconds;
    using UpdateCallback = Listeners<Seconds, int32_t>::Callback;
    using FinishCallback = Listeners<int32_t>::Callback;
    struct Subscription {
        Listeners<Seconds, int32_t>::Id updated = 0;
        Listeners<int32_t>::Id finished = 0;
    };

    explicit CheckForFreeLives(GameConfiguration config, LivesSystem& lives = LivesSystem::Shared(),
                               CoinsSystem& coins = CoinsSystem::Shared());

    GameConfiguration gameConfig;
    LivesSystem* livesSystem;
    CoinsSystem* coinsSystem;
    // Told every second while counting down: the time left and the lives.
    Listeners<Seconds, int32_t> onCountdownUpdated;
    // Told with the lives when the countdown stops.
    Listeners<int32_t> onCountdownFinished;
    bool isRunningCountdown = false;
    float accTime = 0;    // seconds towards the next one-second step
    Seconds timeSpan{0};  // left until the next life

    // Creation: the catch-up (CatchUp). Each frame: Tick with the frame's time.
    void Awake() override;
    void Update() override;

    // Stores MaxLives when no lives are stored yet, then grants the lives that
    // fell due while nothing was counting and starts the countdown to the next.
    void CatchUp();
    // One frame of the countdown: every whole second, one second off (or more
    // when the local clock says so); at 0 a life, and the next countdown.
    void Tick(float elapsedSeconds);

    // The lives operations with the countdown kept in step. RemoveLife is what
    // the game calls when a life is lost; RefillLives also pays
    // gameConfig.LivesRefillCost (callers check the balance first).
    void AddLife();
    void RemoveLife();
    void RefillLives();

    // The lives widget's hooks: subscribing tells the current state at once.
    Subscription Subscribe(UpdateCallback updated, FinishCallback finished);
    void Unsubscribe(const Subscription& subscription);

    void StartCountdown(int64_t timeToNextLife);
    void StopCountdown();
    // Stores now + seconds as the moment the next life is due.
    void SetTimeToNextLife(int64_t seconds);

    int32_t Lives() const { return livesSystem->Lives(gameConfig); }
    // The due moment stored under "next_life_time": nothing when absent, and
    // nothing (with a warning) when it is not a usable number.
    static std::optional<int64_t> StoredNextLifeTime();

  private:
    int64_t TimeToNextLife() const;
    // Counts down to a due moment already stored.
    void ContinueCountdownTo(int64_t dueAt);
    // Grants the life that fell due overdueSeconds ago and one for each whole
    // TimeToNextLife since, then counts down to the next one.
    void GrantDueLives(int64_t overdueSeconds);

    int64_t dueAt_ = 0;  // local seconds, as last stored
};

}  // namespace tb
