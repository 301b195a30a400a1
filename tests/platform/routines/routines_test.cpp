/*
 * Runs coroutines and delayed calls on a headless engine and checks in which frame each goes on.
 * StartRoutine hands a coroutine to a component, the engine's loop resumes it when what it awaits
 * is due, and the coroutine notes the moment in a Record that the test reads. Both routines and
 * delayed calls depend on the component's object, and deactivating it cancels them. Frames have a
 * fixed length, so the resume times can be worked out in advance.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/routines/Routine.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

namespace tb {
namespace {

// Game time and frame number of each resume, at the same index in both vectors. Coroutines hold it
// by pointer, so it has to outlive the frames in which they can still resume.
struct Record {
    std::vector<double> times;
    std::vector<long long> frames;
    void Mark() {
        times.push_back(GameTime::time());
        frames.push_back(GameTime::frameCount());
    }
};

Routine WaitThenMark(Record* record, float seconds) {
    co_await Wait(seconds);
    record->Mark();
}

Routine MarkEachFrame(Record* record, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        record->Mark();
    }
}

// The flag is read through the pointer at each check, so a change the test makes between frames is
// seen.
Routine MarkWhen(Record* record, const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    record->Mark();
}

Routine Child(Record* record) {
    co_await Wait(0.1f);
    record->Mark();
}

// Each child runs to its end before the parent goes on, so the record gets two marks about 0.1 s
// apart and then the parent's own.
Routine Parent(Record* record) {
    co_await Child(record);
    co_await Child(record);
    record->Mark();
}

// Waits a frame first, so that the error arises in the engine's loop and not inside StartRoutine.
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
  protected:
    // Declared before the objects, because members are initialised in this order and the objects
    // need a running engine.
    test::HeadlessEngine app;
    GameObject& owner = GameObject::Create("Owner");
    Host& host = owner.AddComponent<Host>();
};

struct WaitCase {
    int fps;
    float seconds;
};

// Has no engine of its own, since each case sets another frame rate.
class WaitSecondsTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitSecondsTest, ResumesOnTheFirstFrameAtOrAfterTheWait) {
    const auto [fps, seconds] = GetParam();
    test::HeadlessEngine app(fps);
    GameObject& owner = GameObject::Create("Owner");
    Host& host = owner.AddComponent<Host>();
    Record record;
    const double start = GameTime::time();
    host.StartRoutine(WaitThenMark(&record, seconds));
    double previous = start;
    // Limited to three seconds of frames, so a routine that never resumes fails the test instead
    // of hanging it. At the end, previous holds the time of the frame before the resume.
    for (int i = 0; i < fps * 3 && record.times.empty(); ++i) {
        previous = GameTime::time();
        app.Frames(1);
    }
    ASSERT_EQ(record.times.size(), 1u);
    // Together the two bounds allow a single frame. At 7 fps a wait of 0.5 s lies between frame 3
    // (0.429 s) and frame 4 (0.571 s), so the mark must come in frame 4. The tolerance accepts a
    // frame that rounding puts just short of the end.
    EXPECT_GE(record.times[0], start + seconds - 1e-6);
    EXPECT_LT(previous, start + seconds - 1e-6) << "resumed a frame late";
}

// Four of the waits last a whole number of frames (30, 15, 18 and 1), where a rounding error could
// cost an extra frame; 7 fps gives 3.5.
INSTANTIATE_TEST_SUITE_P(Steps, WaitSecondsTest,
                         ::testing::Values(WaitCase{60, 0.5f}, WaitCase{30, 0.5f},
                                           WaitCase{7, 0.5f}, WaitCase{60, 0.3f},
                                           WaitCase{60, 1.0f / 60}));

TEST_F(RoutineTest, ZeroWaitResumesFromTheLoopNotInline) {
    Record record;
    host.StartRoutine(WaitThenMark(&record, 0));
    EXPECT_TRUE(record.times.empty());
    app.Frames(1);
    EXPECT_EQ(record.times.size(), 1u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Record record;
    const long long first = GameTime::frameCount();
    host.StartRoutine(MarkEachFrame(&record, 3));
    // Two frames more than the routine needs, to show that it stops after its third mark.
    app.Frames(5);
    EXPECT_EQ(record.frames, (std::vector<long long>{first + 1, first + 2, first + 3}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstStepWhereTheConditionHolds) {
    Record record;
    bool flag = false;
    host.StartRoutine(MarkWhen(&record, &flag));
    app.Frames(3);
    EXPECT_TRUE(record.times.empty());
    flag = true;
    app.Frames(1);
    EXPECT_EQ(record.frames.size(), 1u);
}

TEST_F(RoutineTest, AwaitedRoutinesRunInsideTheCaller) {
    Record record;
    host.StartRoutine(Parent(&record));
    app.Frames(30);
    ASSERT_EQ(record.times.size(), 3u);
    // A wait ends on a frame, so the gap may be off by up to one frame.
    EXPECT_NEAR(record.times[1] - record.times[0], 0.1, 1.0 / 60 + 1e-6);
    EXPECT_EQ(record.frames[2], record.frames[1]) << "the parent goes on in the same step";
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerCancelsForGood) {
    for (const bool destroy : {false, true}) {
        GameObject& object = GameObject::Create("Short-lived");
        Host& owned = object.AddComponent<Host>();
        Record record;
        owned.StartRoutine(WaitThenMark(&record, 0.5f));
        // About 0.17 s, well inside the 0.5 s wait.
        app.Frames(10);
        if (destroy) {
            GameObject::Destroy(object);
        } else {
            object.SetActive(false);
        }
        app.Frames(60);
        // Active again for a second, longer than the whole wait: a cancelled routine doesn't pick
        // up where it stopped.
        if (!destroy) {
            object.SetActive(true);
            app.Frames(60);
        }
        EXPECT_TRUE(record.times.empty()) << (destroy ? "destroyed" : "deactivated");
    }
    // Cancelled routines must leave the engine's count too, not just stay silent.
    EXPECT_EQ(app.engine().Routines().ActiveCount(), 0);
}

TEST_F(RoutineTest, ParentDeactivationCancelsRoutinesOfChildren) {
    GameObject& child = GameObject::Create("Child", &owner.transform());
    Host& childHost = child.AddComponent<Host>();
    Record record;
    childHost.StartRoutine(WaitThenMark(&record, 0.2f));
    // Only the parent is switched off; the child's own setting isn't touched.
    owner.SetActive(false);
    app.Frames(30);
    EXPECT_TRUE(record.times.empty());
}

TEST_F(RoutineTest, AnInactiveObjectStartsNoRoutine) {
    owner.SetActive(false);
    Record record;
    // The result tests as false when nothing was started.
    EXPECT_FALSE(host.StartRoutine(WaitThenMark(&record, 0)));
    app.Frames(3);
    EXPECT_TRUE(record.times.empty());
}

TEST_F(RoutineTest, AnErrorInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    test::LogCapture log;
    Record record;
    host.StartRoutine(Throws());
    // Runs beside the routine that throws and must still get both of its marks.
    host.StartRoutine(MarkEachFrame(&record, 2));
    app.Frames(3);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(record.times.size(), 2u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceAfterTheirDelayAndCanBeCancelled) {
    int once = 0, cancelled = 0, repeated = 0;
    const double start = GameTime::time();
    double calledAt = 0;
    host.Invoke("Once", 0.25f, [&] {
        ++once;
        calledAt = GameTime::time();
    });
    host.Invoke("Cancelled", 0.25f, [&] { ++cancelled; });
    host.InvokeRepeating("Repeat", 0.1f, 0.1f, [&] { ++repeated; });
    EXPECT_TRUE(host.IsInvoking("Cancelled"));
    host.CancelInvoke("Cancelled");
    EXPECT_FALSE(host.IsInvoking("Cancelled"));
    app.Frames(60);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_GE(calledAt, start + 0.25 - 1e-6);
    EXPECT_LT(calledAt, start + 0.25 + 1.0 / 60);
    // 60 frames are one second: calls at 0.1, 0.2 and so on up to 1.0 s make ten, the last on the
    // final frame.
    EXPECT_EQ(repeated, 10);
    owner.SetActive(false);
    app.Frames(60);
    EXPECT_EQ(repeated, 10) << "deactivation stops repeating calls";
}

}  // namespace
}  // namespace tb
