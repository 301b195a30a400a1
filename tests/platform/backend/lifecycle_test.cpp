/*
 * Pushes SDL events into the queue and checks what they do to the audio device, the background
 * flag, the quit request and the Back key. One fixture pumps a bare backend by hand, so an event
 * takes effect inside the helper that sends it. The other hands its backend to an engine, so a key
 * press waits for the next frame.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/audio/HeadlessAudio.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/input/Keys.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextInput.h"

namespace tb {
namespace {

// The event pump's handling of the app going to the background and coming
// back, seen through a recording audio device.
class LifecycleTest : public ::testing::Test {
  protected:
    // The member initialisers have built the backend before this body runs, so the recorder is
    // installed last and is the current device when the test starts.
    LifecycleTest() {
        Audio::Use(&audio);
        audio.AddClip("music_loop", 4);
        audio.AddClip("Rain", 1);
    }
    ~LifecycleTest() override {
        // The backend goes first, while the recorder is still the current device; then the static
        // pointer is cleared, as the recorder dies with the fixture.
        backend.reset();
        Audio::Use(nullptr);
    }

    // Pumps the queue at once, so callers can check the result on their next line. A failed ASSERT
    // leaves only this helper, not the calling test.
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
    // Rain was started in the background: its sound was held back, not dropped.
    EXPECT_EQ(audio.Audible("Rain"), 1);
    EXPECT_FALSE(backend->QuitRequested());
}

TEST_F(LifecycleTest, AVoicePausedOnItsOwnStaysPausedAfterTheForeground) {
    ASSERT_TRUE(backend->Ok());
    const VoiceId music = Audio::Current().Play(*audio.LoadClip("music_loop"), true, 1);
    Audio::Current().Pause(music);

    Send(SDL_APP_WILLENTERBACKGROUND);
    Send(SDL_APP_DIDENTERFOREGROUND);
    // Two pauses overlapped: the voice's own and the background's. Coming back lifts only the
    // second, so it takes the explicit Resume to bring the count from 0 to 1.
    EXPECT_EQ(audio.Audible("music_loop"), 0);
    Audio::Current().Resume(music);
    EXPECT_EQ(audio.Audible("music_loop"), 1);
}

TEST_F(LifecycleTest, TheAppCountsAsInTheBackgroundUntilItComesBack) {
    ASSERT_TRUE(backend->Ok());
    EXPECT_FALSE(AppLifecycle::InBackground());
    Send(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(AppLifecycle::InBackground());
    Send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_FALSE(AppLifecycle::InBackground());
}

TEST_F(LifecycleTest, QuitEventAsksTheEngineToStop) {
    ASSERT_TRUE(backend->Ok());
    Send(SDL_QUIT);
    EXPECT_TRUE(backend->QuitRequested());
}

// Back (the phone's button, Escape on a desktop) through a running engine.
class BackKeyTest : public ::testing::Test {
  protected:
    BackKeyTest() {
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {});
        engine.RunFrame();
    }

    // Only queues the event; the next RunFrame reads it. No key-up is sent, so a press has to end
    // by itself.
    static void PressKey(SDL_Keycode key, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    Engine engine{EngineOptions{1, 0},
                  std::make_unique<SdlBackend>(SdlBackendOptions{{108, 192}, true, 60})};
};

TEST_F(BackKeyTest, BackAndEscapeArePressedForOneFrameAndRepeatsAreIgnored) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        bool repeat;
        bool pressed;
    };
    const Case cases[] = {
        {"the phone's Back", SDLK_AC_BACK, false, true},
        {"Escape", SDLK_ESCAPE, false, true},
        {"Escape held down", SDLK_ESCAPE, true, false},
        {"another key", SDLK_a, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PressKey(c.key, c.repeat);
        engine.RunFrame();
        EXPECT_EQ(Keys::BackPressed(), c.pressed);
        // Nothing new is queued, so the press must be gone: for Escape the two frames give true,
        // then false.
        engine.RunFrame();
        EXPECT_FALSE(Keys::BackPressed());
    }
}

TEST_F(BackKeyTest, BackFirstClosesTheKeyboardOfAFocusedField) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& object = GameObject::Create("Field", &canvas.transform());
    object.AddComponent<RectTransform>();
    auto& field = object.AddComponent<TextInput>();
    engine.RunFrame();
    field.Focus();
    ASSERT_TRUE(field.isFocused());

    PressKey(SDLK_AC_BACK);
    engine.RunFrame();
    EXPECT_FALSE(field.isFocused());
    // The field used this press up, so the game must not see it as well; with no field focused,
    // the second press gets through.
    EXPECT_FALSE(Keys::BackPressed());

    PressKey(SDLK_AC_BACK);
    engine.RunFrame();
    EXPECT_TRUE(Keys::BackPressed());
}

}  // namespace
}  // namespace tb
