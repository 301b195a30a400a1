#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/audio/HeadlessAudio.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace tb {
namespace {

// The event pump's handling of the app going to the background and coming
// back, seen through a recording audio device.
class LifecycleTest : public ::testing::Test {
  protected:
    LifecycleTest() {
        Audio::Use(&audio);
        audio.AddClip("music_loop", 4);
        audio.AddClip("Rain", 1);
    }
    ~LifecycleTest() override {
        backend.reset();
        Audio::Use(nullptr);
    }

    void Send(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        backend->PollEvents();
    }

    HeadlessAudio audio;
    std::unique_ptr<SdlBackend> backend =
        std::make_unique<SdlBackend>(SdlBackendOptions{{108, 192}, true, 60});
};

TEST_F(LifecycleTest, MusicPausesInTheBackgroundAndResumesInTheForeground) {
    ASSERT_TRUE(backend->Ok());
    Audio::Current().Play(*audio.LoadClip("music_loop"), true, 1);
    ASSERT_EQ(audio.Audible("music_loop"), 1);

    Send(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_EQ(audio.Audible("music_loop"), 0);
    // A sound started while in the background stays silent too.
    Audio::Current().Play(*audio.LoadClip("Rain"), false, 1);
    EXPECT_EQ(audio.Audible("Rain"), 0);

    Send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(audio.Audible("music_loop"), 1);
    EXPECT_EQ(audio.Audible("Rain"), 1);
    EXPECT_FALSE(backend->QuitRequested());
}

TEST_F(LifecycleTest, AVoicePausedOnItsOwnStaysPausedAfterTheForeground) {
    ASSERT_TRUE(backend->Ok());
    const VoiceId music = Audio::Current().Play(*audio.LoadClip("music_loop"), true, 1);
    Audio::Current().Pause(music);

    Send(SDL_APP_WILLENTERBACKGROUND);
    Send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(audio.Audible("music_loop"), 0);
    Audio::Current().Resume(music);
    EXPECT_EQ(audio.Audible("music_loop"), 1);
}

TEST_F(LifecycleTest, QuitEventAsksTheEngineToStop) {
    ASSERT_TRUE(backend->Ok());
    Send(SDL_QUIT);
    EXPECT_TRUE(backend->QuitRequested());
}

}  // namespace
}  // namespace tb
