#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "model/GameConfiguration.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/GameTime.h"
#include "platform/time/LocalClock.h"

namespace tb::test {

// A fresh settings store in memory and a local clock fixed at a known moment
// for each test; Frames() advances game time (and so the fixed clock).
class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameTime::Reset();
        store_ = std::make_unique<PrefsStore>();
        Prefs::Use(store_.get());
        LocalClock::SetFixed(*LocalClock::ParseIso("2026-12-24T10:00:00"));
        config_ = GameConfiguration::BuiltInDefaults();
        config_.MaxLives = 5;
        config_.TimeToNextLife = 1800;
        config_.LivesRefillCost = 300;
        config_.InitialCoins = 500;
    }
    void TearDown() override {
        Prefs::Use(nullptr);
        LocalClock::UseRealTime();
        GameTime::Reset();
    }

    static long long At(const char* iso) { return *LocalClock::ParseIso(iso); }
    static void SetClock(const char* iso) { LocalClock::SetFixed(At(iso)); }

    std::unique_ptr<PrefsStore> store_;
    GameConfiguration config_;
};

}  // namespace tb::test
