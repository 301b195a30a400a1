#include "platform/audio/HeadlessAudio.h"

#include <gtest/gtest.h>

#include "platform/time/GameTime.h"

namespace tb {
namespace {

// The recording device of headless runs, against game time.
class HeadlessAudioTest : public ::testing::Test {
  protected:
    HeadlessAudioTest() {
        GameTime::Reset();
        Audio::Use(&audio);
        audio.AddClip("Pop", 0.5f);
        audio.AddClip("Music", 4);
    }
    ~HeadlessAudioTest() override {
        Audio::Use(nullptr);
        GameTime::Reset();
    }
    static void Seconds(float seconds) { GameTime::Advance(seconds); }
    VoiceId Play(const char* clip, bool loop = false) {
        return Audio::Current().Play(*audio.LoadClip(clip), loop, 1);
    }

    HeadlessAudio audio;
};

TEST_F(HeadlessAudioTest, AVoiceEndsWhenItsClipHasPlayedUnlessItLoopsOrIsPaused) {
    const VoiceId pop = Play("Pop");
    const VoiceId music = Play("Music", true);
    const VoiceId paused = Play("Pop");
    audio.Pause(paused);
    Seconds(0.3f);
    EXPECT_TRUE(audio.IsPlaying(pop));
    Seconds(0.3f);
    EXPECT_FALSE(audio.IsPlaying(pop)) << "its half second is over";
    EXPECT_TRUE(audio.IsPlaying(music)) << "a loop goes on";
    EXPECT_TRUE(audio.IsPlaying(paused)) << "a paused voice keeps the rest of its clip";
    audio.Resume(paused);
    Seconds(0.4f);
    EXPECT_TRUE(audio.IsPlaying(paused));
    // While the app is away nothing plays on.
    audio.PauseAll();
    Seconds(10);
    audio.ResumeAll();
    EXPECT_TRUE(audio.IsPlaying(paused));
    Seconds(0.2f);
    EXPECT_FALSE(audio.IsPlaying(paused));
    EXPECT_EQ(audio.Voices().size(), 1u);
}

// A long headless run keeps neither the voices that have ended nor every
// start and stop it ever made.
TEST_F(HeadlessAudioTest, ALongRunKeepsOnlyWhatStillSoundsAndTheLatestRecord) {
    for (int move = 0; move < 30'000; ++move) {
        Play("Pop");
        Seconds(0.25f);
    }
    EXPECT_LE(audio.Voices().size(), 3u);
    EXPECT_LE(audio.Started().size(), HeadlessAudio::kRecordedEvents);
    EXPECT_GE(audio.Started().size(), HeadlessAudio::kRecordedEvents / 2);
}

}  // namespace
}  // namespace tb
