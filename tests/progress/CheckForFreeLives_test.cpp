/*
 * Exercises CheckForFreeLives, which hands back lost lives one at a time as the local clock passes
 * a stored due moment. Two clocks matter: game time, which drives Tick, and LocalClock, against
 * which the due moment in Prefs is judged. The direct tests make a keeper, call CatchUp to settle
 * what fell due, then step frames with Run; the others leave both to an engine. Results are read
 * back from Prefs as well, since the next scene or run starts from the stored life count and due
 * moment.
 */
#include "progress/CheckForFreeLives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "platform/core/GameObject.h"
#include "progress/EconomyKeys.h"
#include "progress/ProgressKeys.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using Seconds = CheckForFreeLives::Seconds;

class FreeLivesTest : public test::ProgressTest {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        coins_.GameConfig = config_;
    }

    CheckForFreeLives MakeKeeper() { return CheckForFreeLives(config_, lives_, coins_); }

    // Frames at 60 per second, the fixed clock moving with game time.
    static void Run(CheckForFreeLives& keeper, double seconds) {
        // Adding a half before the cast rounds to the nearest whole frame: 1.1 seconds make 66
        // frames, 3.05 make 183.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // Time moves first, so that Tick sees this frame's delta and a clock that already
            // includes it.
            GameTime::Advance(1.0f / 60.0f);
            keeper.Tick(GameTime::deltaTime());
        }
    }

    // Every notification, as "updated 1800 4" or "finished 5".
    void Record(CheckForFreeLives& keeper) {
        keeper.Subscribe(
            [this](Seconds left, int32_t lives) {
                told_.push_back("updated " + std::to_string(left.count()) + " " +
                                std::to_string(lives));
            },
            [this](int32_t lives) { told_.push_back("finished " + std::to_string(lives)); });
        // Subscribing reports the current state at once; that is dropped so that told_ holds only
        // what the test's later steps cause.
        told_.clear();
    }

    // The -1 stands for an absent key, so a count that was never stored cannot pass for an
    // expected one.
    static int32_t StoredLives() { return Prefs::GetInt(EconomyKeys::Lives, -1); }
    static long long StoredDue() {
        return std::stoll(Prefs::GetString(EconomyKeys::NextLifeTime, "-1"));
    }

    LivesSystem lives_;
    CoinsSystem coins_;
    std::vector<std::string> told_;
};

TEST_F(FreeLivesTest, AFreshInstallStartsWithMaxLivesAndNoCountdown) {
    CheckForFreeLives keeper = MakeKeeper();
    keeper.CatchUp();
    EXPECT_EQ(StoredLives(), 5);
    EXPECT_FALSE(keeper.isRunningCountdown);
    EXPECT_FALSE(Prefs::HasKey(EconomyKeys::NextLifeTime));
}

TEST_F(FreeLivesTest, LosingLivesCountsDownOneLifeEveryTimeToNextLife) {
    CheckForFreeLives keeper = MakeKeeper();
    keeper.CatchUp();
    keeper.RemoveLife();
    EXPECT_EQ(StoredLives(), 4);
    EXPECT_TRUE(keeper.isRunningCountdown);
    // The fixture's clock stands at 10:00:00, so a full period of 1800 seconds falls due at
    // 10:30:00.
    EXPECT_EQ(keeper.timeSpan, Seconds{1800});
    EXPECT_EQ(StoredDue(), At("2026-12-24T10:30:00"));

    Run(keeper, 600);
    keeper.RemoveLife();  // a running countdown goes on unchanged
    EXPECT_EQ(StoredLives(), 3);
    EXPECT_NEAR(keeper.timeSpan.count(), 1200, 1);
    EXPECT_NEAR(StoredDue(), At("2026-12-24T10:30:00"), 1);

    // 1798 of the 1800 seconds have now passed; three more go past the due moment and into the
    // next period.
    Run(keeper, 1198);
    EXPECT_EQ(StoredLives(), 3);
    Run(keeper, 3);
    EXPECT_EQ(StoredLives(), 4);
    EXPECT_TRUE(keeper.isRunningCountdown);
    EXPECT_GE(keeper.timeSpan.count(), 1797);
    EXPECT_LE(keeper.timeSpan.count(), 1800);

    Run(keeper, 1805);
    EXPECT_EQ(StoredLives(), 5);
    EXPECT_FALSE(keeper.isRunningCountdown);
    Run(keeper, 4000);
    EXPECT_EQ(StoredLives(), 5);
}

TEST_F(FreeLivesTest, TheCountdownTellsItsListenersEverySecondAndWhenItStops) {
    config_.TimeToNextLife = 3;
    CheckForFreeLives keeper = MakeKeeper();
    keeper.CatchUp();
    // The count is written behind the keeper's back, which works because RemoveLife goes by the
    // stored number: 4 becomes 3.
    Prefs::SetInt(EconomyKeys::Lives, 4);
    Record(keeper);
    keeper.RemoveLife();
    // 183 frames pass the due moment by three frames, too few for the next countdown to report
    // another second.
    Run(keeper, 3.05);
    // At the end of a period "finished" still carries the old 3 lives; the added life first shows
    // in the update that opens the next countdown.
    const std::vector<std::string> expected = {
        "updated 3 3", "updated 2 3", "updated 1 3", "updated 0 3", "finished 3", "updated 3 4",
    };
    EXPECT_EQ(told_, expected);
}

TEST_F(FreeLivesTest, SubscribingTellsTheCurrentState) {
    CheckForFreeLives keeper = MakeKeeper();
    keeper.CatchUp();
    Record(keeper);  // clears what subscribing told
    std::vector<std::string> first;
    const auto subscription = keeper.Subscribe(
        [&first](Seconds left, int32_t lives) {
            first.push_back("updated " + std::to_string(left.count()) + " " +
                            std::to_string(lives));
        },
        [&first](int32_t lives) { first.push_back("finished " + std::to_string(lives)); });
    EXPECT_EQ(first, std::vector<std::string>{"finished 5"});
    keeper.Unsubscribe(subscription);
    keeper.RemoveLife();
    EXPECT_EQ(first, std::vector<std::string>{"finished 5"});
    // Subscribing tells every listener, the earlier ones too.
    EXPECT_EQ(told_, (std::vector<std::string>{"finished 5", "updated 1800 4"}));
}

TEST_F(FreeLivesTest, AddLifeStopsAtMaxLivesOrStartsTheNextCountdown) {
    CheckForFreeLives keeper = MakeKeeper();
    keeper.CatchUp();
    keeper.RemoveLife();
    Record(keeper);
    keeper.AddLife();
    EXPECT_EQ(StoredLives(), 5);
    EXPECT_FALSE(keeper.isRunningCountdown);
    EXPECT_EQ(told_, std::vector<std::string>{"finished 5"});

    // One life added to 1 leaves the count under the maximum, so a full new period starts instead
    // of the countdown ending.
    Prefs::SetInt(EconomyKeys::Lives, 1);
    keeper.AddLife();
    EXPECT_EQ(StoredLives(), 2);
    EXPECT_TRUE(keeper.isRunningCountdown);
    EXPECT_EQ(keeper.timeSpan, Seconds{1800});
}

TEST_F(FreeLivesTest, RefillingPaysStoresMaxLivesAndStopsTheCountdown) {
    CheckForFreeLives keeper = MakeKeeper();
    keeper.CatchUp();
    keeper.RemoveLife();
    keeper.RemoveLife();
    // Refilling costs 300 here, so 1000 coins leave 700.
    Prefs::SetInt(EconomyKeys::Coins, 1000);
    Record(keeper);
    keeper.RefillLives();
    EXPECT_EQ(StoredLives(), 5);
    EXPECT_EQ(Prefs::GetInt(EconomyKeys::Coins, -1), 700);
    EXPECT_FALSE(keeper.isRunningCountdown);
    EXPECT_EQ(told_, std::vector<std::string>{"finished 5"});
}

// The keeper of a new scene or a new run catches up on what fell due.
TEST_F(FreeLivesTest, CreationCatchesUpOnLivesEarnedWhileAway) {
    struct Case {
        const char* name;
        int32_t lives;
        const char* due;  // stored "next_life_time", as a local moment; null: absent
        const char* now;
        int32_t expectedLives;
        long long expectedCountdown;  // 0: none
    };
    // A due moment passed by some seconds earns one life plus one for each full 1800 in them, and
    // the remainder shortens the next wait. Seventy minutes are 4200 seconds: 1 + 2 lives take 2
    // to 5, where counting stops. Twenty minutes are 1200: one life, with 600 left. A due moment
    // further off than one period is cut to 1800.
    const Case cases[] = {
        {"reopened 70 minutes after the due moment", 2, "2026-12-24T10:00:00",
         "2026-12-24T11:10:00", 5, 0},
        {"reopened 20 minutes after it", 2, "2026-12-24T10:00:00", "2026-12-24T10:20:00", 3, 600},
        {"reopened exactly at it", 2, "2026-12-24T10:00:00", "2026-12-24T10:00:00", 3, 1800},
        {"reopened before it", 2, "2026-12-24T10:00:00", "2026-12-24T09:50:00", 2, 600},
        {"clock moved back far before it", 2, "2026-12-24T10:00:00", "2026-12-20T08:00:00", 2,
         1800},
        {"clock moved years ahead", 0, "2026-12-24T10:00:00", "2036-12-24T10:00:00", 5, 0},
        {"full lives", 5, "2026-12-24T10:00:00", "2026-12-24T09:00:00", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt(EconomyKeys::Lives, c.lives);
        Prefs::SetString(EconomyKeys::NextLifeTime, std::to_string(At(c.due)));
        SetClock(c.now);
        CheckForFreeLives keeper = MakeKeeper();
        keeper.CatchUp();
        EXPECT_EQ(StoredLives(), c.expectedLives);
        EXPECT_EQ(keeper.isRunningCountdown, c.expectedCountdown != 0);
        if (c.expectedCountdown) {
            EXPECT_EQ(keeper.timeSpan, Seconds{c.expectedCountdown});
            // The stored moment follows the countdown: with the clock moved back to the 20th at
            // 08:00, it is rewritten to 08:30 that day.
            EXPECT_EQ(StoredDue(), At(c.now) + c.expectedCountdown);
        }
    }
}

TEST_F(FreeLivesTest, AnUnreadableDueMomentKeepsTheLivesAndCountsAnew) {
    // Blanks around the digits, a fraction and a number past 64 bits are refused, and so is the
    // last one, although it fits 64 bits. None of them may cost or give a life.
    const char* texts[] = {
        "abc", "", "1.5e3", " 12", "12 ", "99999999999999999999", "999999999999999"};
    for (const char* text : texts) {
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        test::LogCapture log;
        Prefs::SetInt(EconomyKeys::Lives, 2);
        Prefs::SetString(EconomyKeys::NextLifeTime, text);
        CheckForFreeLives keeper = MakeKeeper();
        keeper.CatchUp();
        EXPECT_EQ(StoredLives(), 2);
        EXPECT_TRUE(keeper.isRunningCountdown);
        EXPECT_EQ(keeper.timeSpan, Seconds{1800});
        EXPECT_EQ(StoredDue(), LocalClock::Now() + 1800);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"next_life_time"}), 1) << log.Dump();
    }
}

TEST_F(FreeLivesTest, StoredLivesOutsideTheirRangeAreBroughtBack) {
    Prefs::SetInt(EconomyKeys::Lives, 12);
    test::LogCapture log;
    CheckForFreeLives keeper = MakeKeeper();
    keeper.CatchUp();
    EXPECT_EQ(StoredLives(), 5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
}

TEST_F(FreeLivesTest, AClockMovedForwardWhileCountingGrantsWhatFellDueAtTheNextSecond) {
    CheckForFreeLives keeper = MakeKeeper();
    keeper.CatchUp();
    keeper.RemoveLife();
    keeper.RemoveLife();
    keeper.RemoveLife();  // 2 lives, next one due in 1800 s

    // Only the local clock jumps. The 1.1 seconds of frames after it take in at least one
    // whole-second check, which leaves 1800 - 1000 - 1.1, about 799.
    LocalClock::Advance(1000);
    Run(keeper, 1.1);
    EXPECT_NEAR(keeper.timeSpan.count(), 799, 1);
    EXPECT_EQ(StoredLives(), 2);

    LocalClock::Advance(800 + 1800 + 100);  // one life due, one more period, 100 s on
    Run(keeper, 1.1);
    // About 799 seconds were left, so the jump of 2700 ends roughly 1902 past the due moment: one
    // life, one more for a full period, and 102 seconds of the next wait gone.
    EXPECT_EQ(StoredLives(), 4);
    EXPECT_NEAR(keeper.timeSpan.count(), 1700, 4);

    LocalClock::Advance(100.0 * 24 * 3600);
    Run(keeper, 1.1);
    EXPECT_EQ(StoredLives(), 5);
    EXPECT_FALSE(keeper.isRunningCountdown);
}

TEST_F(FreeLivesTest, AClockMovedBackNeverLengthensTheWait) {
    CheckForFreeLives keeper = MakeKeeper();
    keeper.CatchUp();
    keeper.RemoveLife();
    Run(keeper, 100);
    const long long before = keeper.timeSpan.count();

    // Seen from three days earlier, the old due moment lies days away. The wait must keep to what
    // was left, and the stored moment moves to fit the new clock.
    LocalClock::Advance(-3.0 * 24 * 3600);
    Run(keeper, 1.1);
    EXPECT_LE(keeper.timeSpan.count(), before);
    EXPECT_LE(StoredDue(), LocalClock::Now() + 1800);
    Run(keeper, 1700);
    EXPECT_EQ(StoredLives(), 5);

    // The same for a keeper of a later scene reading the stored moment.
    keeper.RemoveLife();
    LocalClock::Advance(-7200);
    // The stored moment is now 1800 + 7200 seconds ahead; the new keeper cuts that to one period
    // without granting a life.
    CheckForFreeLives next = MakeKeeper();
    next.CatchUp();
    EXPECT_EQ(next.timeSpan, Seconds{1800});
    EXPECT_EQ(StoredLives(), 4);
}

// One run of the app: an engine, the settings store on the data folder, a
// scene object carrying the keeper, the local clock starting at `clock`.
class AppRun {
  public:
    AppRun(const std::filesystem::path& dataDir, const char* clock, const GameConfiguration& config,
           LivesSystem& lives, CoinsSystem& coins) {
        // The store is open and in use, and the clock set, before the keeper is created, because
        // it reads both; the frame at the end lets it settle what fell due.
        EXPECT_TRUE(store_.Open(dataDir));
        Prefs::Use(&store_);
        LocalClock::SetFixed(*LocalClock::ParseIso(clock));
        keeper_ =
            &GameObject::Create("FreeLives").AddComponent<CheckForFreeLives>(config, lives, coins);
        engine_.Frames(1);
    }
    // This body runs before the members are destroyed, so Prefs lets go of store_ while it still
    // exists.
    ~AppRun() { Prefs::Use(nullptr); }

    CheckForFreeLives& keeper() { return *keeper_; }
    void Seconds(int seconds) { engine_.Frames(seconds * 60); }

  private:
    PrefsStore store_;  // outlives the engine and its objects
    test::HeadlessEngine engine_;
    CheckForFreeLives* keeper_ = nullptr;
};

TEST_F(FreeLivesTest, LivesRegenerateAcrossARestartOfTheApp) {
    // The runs below share this folder, and each block closes its run before the next one opens
    // the same store.
    test::TempDir dataDir;
    {
        AppRun run(dataDir.Path(), "2026-12-24T10:00:00", config_, lives_, coins_);
        EXPECT_EQ(StoredLives(), 5);
        run.keeper().RemoveLife();
        run.keeper().RemoveLife();
        run.keeper().RemoveLife();  // 2 lives, next due at 10:30
        run.Seconds(100);
        EXPECT_EQ(StoredLives(), 2);
    }
    {
        // Closed for an hour and a little more: due at 10:30, 4300 s late,
        // that life and two more periods.
        AppRun run(dataDir.Path(), "2026-12-24T11:41:40", config_, lives_, coins_);
        EXPECT_EQ(StoredLives(), 5);
        EXPECT_FALSE(run.keeper().isRunningCountdown);
        run.keeper().RemoveLife();  // next due at 12:11:40
        run.Seconds(10);
    }
    {
        AppRun run(dataDir.Path(), "2026-12-24T12:00:00", config_, lives_, coins_);
        EXPECT_EQ(StoredLives(), 4);
        // 12:00:00 is 700 seconds before 12:11:40. After 698 the life is still missing; three more
        // pass the due moment.
        EXPECT_EQ(run.keeper().timeSpan, Seconds{700});
        run.Seconds(698);
        EXPECT_EQ(StoredLives(), 4);
        run.Seconds(3);
        EXPECT_EQ(StoredLives(), 5);
    }
    {
        AppRun run(dataDir.Path(), "2026-12-25T12:00:00", config_, lives_, coins_);
        EXPECT_EQ(StoredLives(), 5);
    }
}

// In a scene, the engine runs the keeper: created with its object, counting each frame.
TEST_F(FreeLivesTest, TheEngineRunsTheKeeperOfAScene) {
    test::HeadlessEngine engine;
    LocalClock::SetFixed(At("2026-12-24T10:00:00"));
    Prefs::SetInt(EconomyKeys::Lives, 3);
    Prefs::SetString(EconomyKeys::NextLifeTime, std::to_string(At("2026-12-24T10:00:10")));
    GameObject& object = GameObject::Create("FreeLives");
    auto& keeper = object.AddComponent<CheckForFreeLives>(config_, lives_, coins_);
    // CatchUp is not called here: the first frame is enough for the keeper to read the stored
    // moment and start counting.
    engine.Frames(1);
    EXPECT_TRUE(keeper.isRunningCountdown);
    EXPECT_EQ(StoredLives(), 3);
    // Twelve seconds pass the due moment by about two: one life arrives, and the next period has
    // lost only those two of its 1800.
    engine.Frames(60 * 12);
    EXPECT_EQ(StoredLives(), 4);
    EXPECT_GE(keeper.timeSpan.count(), 1797);
}

}  // namespace
}  // namespace tb
