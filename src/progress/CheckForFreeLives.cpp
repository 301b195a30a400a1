/*
 * Gives lives back over time, in real time as well as in play. CatchUp settles at Awake what fell
 * due while nothing was counting, and Tick, fed by Update, takes a running countdown down in
 * one-second steps. Both pass a due moment that has been reached to GrantDueLives, which adds the
 * lives and begins the next wait. The lives and the due moment live in the store, while timeSpan,
 * dueAt_ and isRunningCountdown mirror the running countdown and are set together by
 * StartCountdown.
 */
#include "progress/CheckForFreeLives.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/GameTime.h"
#include "platform/time/LocalClock.h"
#include "progress/EconomyKeys.h"
#include "progress/ProgressKeys.h"

namespace tb {
namespace {

// Local seconds of 0001-01-01 and 9999-12-31T23:59:59: a stored moment outside
// them is damage, and keeping to them keeps every difference within 64 bits.
constexpr int64_t EarliestMoment = -62135596800;
constexpr int64_t LatestMoment = 253402300799;

}  // namespace

CheckForFreeLives::CheckForFreeLives(GameConfiguration config, LivesSystem& lives,
                                     CoinsSystem& coins)
    : gameConfig(std::move(config)), livesSystem(&lives), coinsSystem(&coins) {}

void CheckForFreeLives::Awake() {
    CatchUp();
}

void CheckForFreeLives::Update() {
    Tick(GameTime::deltaTime());
}

// At least 1, because GrantDueLives divides by it and a configured 0 would be a division by zero.
int64_t CheckForFreeLives::TimeToNextLife() const {
    return std::max<int64_t>(1, gameConfig.TimeToNextLife);
}

std::optional<int64_t> CheckForFreeLives::StoredNextLifeTime() {
    if (!Prefs::HasKey(EconomyKeys::NextLifeTime)) {
        return std::nullopt;
    }
    const std::string text = Prefs::GetString(EconomyKeys::NextLifeTime, "");
    int64_t moment = 0;
    const char* end = text.data() + text.size();
    // A number too large for 64 bits comes back as an error, and comparing stop with end turns
    // down text with a tail, such as "123abc".
    const auto [stop, error] = std::from_chars(text.data(), end, moment);
    if (text.empty() || error != std::errc{} || stop != end || moment < EarliestMoment ||
        moment > LatestMoment) {
        Log::Warning(fmt::format("Stored \"{}\" is not a moment (\"{}\"); no life is pending",
                                 EconomyKeys::NextLifeTime, text));
        return std::nullopt;
    }
    return moment;
}

void CheckForFreeLives::CatchUp() {
    const int32_t maxLives = std::max(0, gameConfig.MaxLives);
    if (!Prefs::HasKey(EconomyKeys::Lives)) {
        Prefs::SetInt(EconomyKeys::Lives, maxLives);
    }
    const int32_t stored = Prefs::GetInt(EconomyKeys::Lives, 0);
    const int32_t lives = std::clamp(stored, 0, maxLives);
    if (lives != stored) {
        Log::Warning(
            fmt::format("Stored lives {} are outside 0..{}; keeping {}", stored, maxLives, lives));
        Prefs::SetInt(EconomyKeys::Lives, lives);
    }
    if (lives >= maxLives) {
        return;
    }
    const std::optional<int64_t> due = StoredNextLifeTime();
    if (!due) {
        // Without a due moment the lives would never come back: count anew.
        StartCountdown(TimeToNextLife());
        return;
    }
    const int64_t now = LocalClock::Now();
    if (*due > now) {
        // With a period of 1800, a moment 5000 seconds ahead (the clock was moved back) waits
        // 1800.
        StartCountdown(std::min(*due - now, TimeToNextLife()));
        return;
    }
    GrantDueLives(now - *due);
}

void CheckForFreeLives::GrantDueLives(int64_t overdueSeconds) {
    const int64_t period = TimeToNextLife();
    // With a period of 1800 and 4000 seconds overdue, 1 + 4000 / 1800 gives 3 lives, and the next
    // is due in 1800 - 400 = 1400 seconds.
    livesSystem->AddLives(gameConfig, 1 + std::min<int64_t>(overdueSeconds / period,
                                                            std::max(0, gameConfig.MaxLives)));
    if (Lives() >= gameConfig.MaxLives) {
        StopCountdown();
    } else if (!isRunningCountdown) {
        StartCountdown(period - overdueSeconds % period);
    }
}

void CheckForFreeLives::Tick(float elapsedSeconds) {
    if (!isRunningCountdown) {
        return;
    }
    accTime += elapsedSeconds;
    if (accTime < 1.0f) {
        return;
    }
    // Drops the fraction, and a frame of several seconds still counts as one step; byClock makes
    // up the difference.
    accTime = 0;
    const int64_t now = LocalClock::Now();
    const int64_t byClock = dueAt_ - now;
    // The shorter wait wins. With 100 left, a clock put forward 60 seconds gives min(99, 40) = 40;
    // a clock put back leaves 99, and SetTimeToNextLife then moves the due moment to match.
    const int64_t remaining = std::min<int64_t>(timeSpan.count() - 1, byClock);
    if (remaining > 0) {
        timeSpan = Seconds{remaining};
        SetTimeToNextLife(remaining);
        onCountdownUpdated.Notify(timeSpan, Lives());
        return;
    }
    timeSpan = Seconds{0};
    SetTimeToNextLife(0);
    onCountdownUpdated.Notify(timeSpan, Lives());
    // Has to come before GrantDueLives, which starts the next countdown only while none is
    // running.
    StopCountdown();
    // byClock is still positive when the count ran out before the clock got there; that is 0
    // seconds overdue and grants one life.
    GrantDueLives(std::max<int64_t>(0, -byClock));
}

void CheckForFreeLives::AddLife() {
    livesSystem->AddLife(gameConfig);
    if (Lives() >= gameConfig.MaxLives) {
        StopCountdown();
    } else if (!isRunningCountdown) {
        StartCountdown(TimeToNextLife());
    }
}

void CheckForFreeLives::RemoveLife() {
    livesSystem->RemoveLife(gameConfig);
    // A further life lost during a countdown leaves the wait already served untouched.
    if (Lives() < gameConfig.MaxLives && !isRunningCountdown) {
        StartCountdown(TimeToNextLife());
    }
}

void CheckForFreeLives::RefillLives() {
    livesSystem->Refill(gameConfig);
    coinsSystem->SpendCoins(gameConfig.LivesRefillCost);
    StopCountdown();
}

CheckForFreeLives::Subscription CheckForFreeLives::Subscribe(UpdateCallback updated,
                                                             FinishCallback finished) {
    Subscription subscription{onCountdownUpdated.Subscribe(std::move(updated)),
                              onCountdownFinished.Subscribe(std::move(finished))};
    const int32_t lives = Lives();
    if (lives < gameConfig.MaxLives) {
        // Notify reaches every subscriber, so earlier listeners hear the current state again
        // whenever a new one joins.
        onCountdownUpdated.Notify(timeSpan, lives);
    } else {
        onCountdownFinished.Notify(lives);
    }
    return subscription;
}

void CheckForFreeLives::Unsubscribe(const Subscription& subscription) {
    onCountdownUpdated.Unsubscribe(subscription.updated);
    onCountdownFinished.Unsubscribe(subscription.finished);
}

void CheckForFreeLives::StartCountdown(int64_t timeToNextLife) {
    SetTimeToNextLife(timeToNextLife);
    timeSpan = Seconds{timeToNextLife};
    // Set before the listeners run, so one that calls RemoveLife does not start a second
    // countdown.
    isRunningCountdown = true;
    onCountdownUpdated.Notify(timeSpan, Lives());
}

// The stored due moment stays behind; CatchUp reads it only below the maximum, and the next
// StartCountdown overwrites it.
void CheckForFreeLives::StopCountdown() {
    isRunningCountdown = false;
    onCountdownFinished.Notify(Lives());
}

void CheckForFreeLives::SetTimeToNextLife(int64_t seconds) {
    dueAt_ = LocalClock::Now() + seconds;
    Prefs::SetString(EconomyKeys::NextLifeTime, std::to_string(dueAt_));
}

}  // namespace tb
