/*
 * Plays clips through MixerAudio and checks the voices both by the device's own answers and by
 * asking SDL_mixer about its channels. The fixture installs the device as the one Audio uses and
 * records each start as "+clip" and each stop as "-clip". Tests are skipped where no audio device
 * opens.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/MixerAudio.h"

namespace tb {
namespace {

// SDL_mixer on the dummy audio driver: real channels and chunks, no sound card.
class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the device is made, since SDL reads the variable when audio is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // a driver chosen outside is kept
        device = std::make_unique<MixerAudio>();
        if (!device->Ok()) {
            GTEST_SKIP() << "no audio driver";
        }
        Audio::Use(device.get());
        Audio::SetObserver([this](bool started, const std::string& clip) {
            heard.push_back((started ? "+" : "-") + clip);
        });
    }
    void TearDown() override {
        // The observer captures this fixture, so it is removed before the fixture goes. Audio was
        // given a bare pointer and has to let go of the device before it is destroyed. A test may
        // have destroyed the device already, hence the check.
        Audio::SetObserver(nullptr);
        if (device) {
            Audio::Use(nullptr);
            device.reset();
        }
    }
    AudioClip Clip(const std::string& name) {
        auto clip = device->LoadClip(name);
        EXPECT_TRUE(clip) << name;
        // A failed load is reported but does not end the test; it goes on with a clip of length 0.
        return clip.value_or(AudioClip{name, 0});
    }

    std::unique_ptr<MixerAudio> device;
    std::vector<std::string> heard;
};

TEST_F(MixerAudioTest, AClipLoadsWithItsLengthAndPlaysOnAVoiceOfItsOwn) {
    const AudioClip clip = Clip("music_loop");
    EXPECT_GT(clip.length, 1.0f);
    const VoiceId voice = device->Play(clip, true, 1);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_EQ(heard, (std::vector<std::string>{"+music_loop", "-music_loop"}));
}

// Clips decode on the device's loader thread: the device may go while some
// are still decoding or waiting (the sanitizer build sees a leak or a use
// after it has gone), and a clip played at once waits for its samples.
TEST_F(MixerAudioTest, ClipsDecodeMeanwhileAndTheDeviceMayGoBeforeTheyAreDone) {
    const VoiceId first = device->Play(Clip("WinJingle"), false, 1);
    EXPECT_NE(first, 0u) << "played as soon as it is decoded";
    for (const char* name : {"music_loop", "Connect", "TileMatch", "LoseJingle", "Booster"}) {
        ASSERT_TRUE(device->LoadClip(name)) << name;
    }
    Audio::Use(nullptr);
    device.reset();
}

TEST_F(MixerAudioTest, EffectsOverlapOnSeparateVoicesEvenPastTheInitialChannels) {
    const AudioClip clip = Clip("Connect");
    std::vector<VoiceId> voices;
    // Twenty is more than the 8 channels SDL_mixer starts with by default.
    for (int i = 0; i < 20; ++i) {
        voices.push_back(device->Play(clip, true, 1));
    }
    for (size_t i = 0; i < voices.size(); ++i) {
        ASSERT_NE(voices[i], 0u);
        EXPECT_TRUE(device->IsPlaying(voices[i])) << i;
        for (size_t j = 0; j < i; ++j) {
            EXPECT_NE(voices[i], voices[j]);
        }
    }
    // Stopping one leaves the others sounding.
    device->Stop(voices[3]);
    EXPECT_FALSE(device->IsPlaying(voices[3]));
    EXPECT_TRUE(device->IsPlaying(voices[4]));
}

TEST_F(MixerAudioTest, MutingAVoiceKeepsItRunningSilently) {
    const VoiceId voice = device->Play(Clip("music_loop"), true, 1);
    device->SetVolume(voice, 0);
    EXPECT_TRUE(device->IsPlaying(voice));
    auto silentChannels = [] {
        int silent = 0;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            // A volume of -1 asks for the current one without changing it, as -1 does for the
            // channel count, so counting disturbs nothing.
            silent += Mix_Playing(channel) && Mix_Volume(channel, -1) == 0;
        }
        return silent;
    };
    EXPECT_EQ(silentChannels(), 1);
    device->SetVolume(voice, 1);
    EXPECT_EQ(silentChannels(), 0);
}

TEST_F(MixerAudioTest, PauseAllKeepsVoicesPausedOnTheirOwn) {
    const VoiceId music = device->Play(Clip("music_loop"), true, 1);
    const VoiceId effect = device->Play(Clip("Connect"), true, 1);
    device->Pause(music);
    device->PauseAll();
    // Mix_Paused(-1) counts paused channels: both at first, then only the music, which was paused
    // by itself and must outlast ResumeAll.
    EXPECT_EQ(Mix_Paused(-1), 2);
    device->ResumeAll();
    EXPECT_EQ(Mix_Paused(-1), 1);
    device->Resume(music);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(effect));
}

TEST_F(MixerAudioTest, AMissingClipIsNothingAndPlaysNothing) {
    EXPECT_FALSE(device->LoadClip("NoSuchSound"));
    // A clip made by hand skips LoadClip, so Play itself has to turn the unknown name down with
    // voice 0 and report no start.
    EXPECT_EQ(device->Play(AudioClip{"NoSuchSound", 1}, false, 1), 0u);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace tb
