#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "support/TempDir.h"

namespace tb {
namespace {

// The real window on an X display (Xvfb in CI). ctest picks the dummy video
// driver for every test, so this one asks for X11 before SDL starts and puts
// the old choice back afterwards.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        }
        if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
            previousDriver_ = driver;
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // the window opens audio: keep off the sound card
        auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{{540, 960}, false, 60});
        if (!backend->Ok() || !backend->Window()) {
            GTEST_SKIP() << "the X display cannot be reached";
        }
        device_ = backend.get();
        engine_ = std::make_unique<Engine>(EngineOptions{1, 0}, std::move(backend));
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {
            GameObject::Create("Main Camera").AddComponent<Camera>().background = {0, 0.5f, 0, 1};
        });
        engine_->RunFrames(3);
    }

    void TearDown() override {
        SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
        engine_.reset();
        if (previousDriver_) {
            setenv("SDL_VIDEODRIVER", previousDriver_->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    // Resizes the window and runs frames until the backend has seen the new size.
    void Resize(int width, int height) {
        SDL_SetWindowSize(device_->Window(), width, height);
        for (int i = 0; i < 200; ++i) {
            engine_->RunFrame();
            if (device_->Screen().width == width && device_->Screen().height == height) {
                return;
            }
            SDL_Delay(5);
        }
        FAIL() << "the window never reported its new size";
    }

    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(device_->Window());
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    void PushFinger(Uint32 type, float x, float y, SDL_FingerID finger = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        Push(event);
    }

    std::optional<std::string> previousDriver_;
    SdlBackend* device_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

TEST_F(WindowTest, OpensAtTheRequestedSizeAndDrawsTheCameraBackground) {
    int width = 0, height = 0;
    SDL_GetWindowSize(device_->Window(), &width, &height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);

    test::TempDir dir;
    const std::string path = (dir.Path() / "window.png").string();
    ASSERT_TRUE(device_->SaveScreenshot(engine_->Graph(), path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    Uint32 value = 0;
    std::memcpy(&value, static_cast<Uint8*>(shot->pixels) + 480 * shot->pitch + 270 * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(value, shot->format, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_NEAR(g, 128, 2);
    EXPECT_EQ(b, 0);
    SDL_FreeSurface(shot);
}

// A square window is wider than the widest screen the layout fills (3:4):
// at 800 x 800 the 1440 x 1920 screen is scaled by 800 / 1920 and centred,
// 600 pixels wide with 100-pixel bars on both sides.
TEST_F(WindowTest, MouseAndFingerMapThroughTheLetterboxToReferencePixels) {
    Resize(800, 800);
    // The X server's own pointer moves (as the window resizes under it) would
    // land between the pushed events; only the pushed ones are wanted here.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    struct Case {
        const char* what;
        bool finger;
        float x, y;  // window pixels for the mouse, fractions for a finger
        Vec2 expected;
    };
    const Case cases[] = {
        {"mouse at the screen's top-left corner", false, 100, 0, {0, 0}},
        {"mouse inside the screen", false, 100 + 45, 80, {108, 192}},
        {"mouse at the right edge", false, 700, 800, {1440, 1920}},
        {"finger inside the screen", true, (100 + 405) / 800.0f, 720 / 800.0f, {972, 1728}},
        {"finger in the middle", true, 0.5f, 0.5f, {720, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.finger) {
            PushFinger(SDL_FINGERDOWN, c.x, c.y);
        } else {
            PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.x), static_cast<int>(c.y));
        }
        engine_->RunFrame();
        EXPECT_TRUE(Pointer::WentDown());
        EXPECT_NEAR(Pointer::Position().x, c.expected.x, 1.5f);
        EXPECT_NEAR(Pointer::Position().y, c.expected.y, 1.5f);
        if (c.finger) {
            PushFinger(SDL_FINGERUP, c.x, c.y);
        } else {
            PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(c.x), static_cast<int>(c.y));
        }
        engine_->RunFrame();
        EXPECT_TRUE(Pointer::WentUp());
    }
}

TEST_F(WindowTest, MouseEventsMadeFromTouchAreNotSeenASecondTime) {
    // The X server's own pointer moves would land between the pushed events
    // (now and then, under load); only the pushed ones are wanted here.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    // The finger and the mouse event the system makes of it arrive together.
    PushFinger(SDL_FINGERDOWN, 0.25f, 0.25f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 800, SDL_TOUCH_MOUSEID);
    engine_->RunFrame();
    EXPECT_TRUE(Pointer::WentDown());
    EXPECT_NEAR(Pointer::Position().x, 270, 1.5f);
    EXPECT_NEAR(Pointer::Position().y, 480, 1.5f);

    PushFinger(SDL_FINGERUP, 0.25f, 0.25f);
    PushMouse(SDL_MOUSEBUTTONUP, 400, 800, SDL_TOUCH_MOUSEID);
    engine_->RunFrame();
    EXPECT_TRUE(Pointer::WentUp());
    EXPECT_FALSE(Pointer::Held());

    // On their own, touch-made mouse events press nothing.
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    engine_->RunFrame();
    EXPECT_FALSE(Pointer::WentDown());
    EXPECT_FALSE(Pointer::Held());
    EXPECT_NEAR(Pointer::Position().x, 270, 1.5f);
}

TEST_F(WindowTest, TheFirstFingerDownIsThePointerUntilItLiftsAndOtherFingersAreIgnored) {
    // The X server's own pointer (over the window's middle) moves the mouse
    // now and then under load; only the pushed fingers are wanted here.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    // Fractions of the 540 x 960 window; reference pixels are twice window pixels.
    PushFinger(SDL_FINGERDOWN, 0.25f, 0.25f, 7);
    engine_->RunFrame();
    EXPECT_TRUE(Pointer::WentDown());
    EXPECT_NEAR(Pointer::Position().x, 270, 1.5f);

    // A second finger (or a palm) lands, moves and lifts: the first one's
    // drag goes on where it is, neither ended nor moved.
    PushFinger(SDL_FINGERDOWN, 0.75f, 0.75f, 8);
    PushFinger(SDL_FINGERMOTION, 0.8f, 0.8f, 8);
    engine_->RunFrame();
    EXPECT_FALSE(Pointer::WentDown());
    EXPECT_TRUE(Pointer::Held());
    EXPECT_NEAR(Pointer::Position().x, 270, 1.5f);
    PushFinger(SDL_FINGERUP, 0.8f, 0.8f, 8);
    PushFinger(SDL_FINGERMOTION, 0.3f, 0.25f, 7);
    engine_->RunFrame();
    EXPECT_FALSE(Pointer::WentUp());
    EXPECT_TRUE(Pointer::Held());
    EXPECT_NEAR(Pointer::Position().x, 324, 1.5f) << "the first finger still moves it";

    // The first finger lifts; the second, still down, does not take over.
    PushFinger(SDL_FINGERDOWN, 0.75f, 0.75f, 9);
    PushFinger(SDL_FINGERUP, 0.3f, 0.25f, 7);
    engine_->RunFrame();
    EXPECT_TRUE(Pointer::WentUp());
    EXPECT_FALSE(Pointer::Held());
    PushFinger(SDL_FINGERMOTION, 0.7f, 0.7f, 9);
    PushFinger(SDL_FINGERUP, 0.7f, 0.7f, 9);
    engine_->RunFrame();
    EXPECT_FALSE(Pointer::WentDown());
    EXPECT_FALSE(Pointer::WentUp());
    EXPECT_NEAR(Pointer::Position().x, 324, 1.5f);

    // With no finger down, the next one to land leads.
    PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f, 10);
    engine_->RunFrame();
    EXPECT_TRUE(Pointer::WentDown());
    EXPECT_NEAR(Pointer::Position().x, 540, 1.5f);
    PushFinger(SDL_FINGERUP, 0.5f, 0.5f, 10);
    engine_->RunFrame();
    EXPECT_TRUE(Pointer::WentUp());
}

// A button on a canvas over the world, and what the world below it sees of
// the pointer (the board reads Pointer::World()).
class WorldPresses : public Behaviour {
  public:
    std::vector<Vec2> downs;
    int ups = 0;
    void Update() override {
        for (const GestureEvent& item : Pointer::World().events) {
            if (item.event.kind == PointerEvent::Kind::Down) {
                downs.push_back(item.event.position);
            } else if (item.event.kind == PointerEvent::Kind::Up) {
                ++ups;
            }
        }
    }
};

class WindowGestureTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);  // only the pushed events
        UiInput::Reset();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>(RectTransform::Stretch());
        canvas.AddComponent<Canvas>();
        // Reference (540, 480) +- 100: window pixels (220..320, 190..290).
        GameObject& button = GameObject::Create("Button", &canvas.transform());
        button.AddComponent<RectTransform>(Vec2{0, 0}, Vec2{200, 200}, Vec2{540, 480},
                                           Vec2{0.5f, 0.5f});
        button.AddComponent<Image>(Image::Plain({1, 1, 1, 1}));
        button.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        world = &GameObject::Create("World").AddComponent<WorldPresses>();
        engine_->RunFrames(2);
    }

    int clicks = 0;
    WorldPresses* world = nullptr;
};

// Several presses in one frame (a slow frame, or events batched by the
// system): each goes to its own owner, whichever comes first.
TEST_F(WindowGestureTest, TwoPressesInOneFrameEachReachOnlyTheirOwner) {
    for (const bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst ? "button, then world" : "world, then button");
        clicks = 0;
        world->downs.clear();
        world->ups = 0;
        auto onButton = [this] {
            PushMouse(SDL_MOUSEBUTTONDOWN, 270, 240);
            PushMouse(SDL_MOUSEBUTTONUP, 270, 240);
        };
        auto onWorld = [this] {
            PushMouse(SDL_MOUSEBUTTONDOWN, 100, 800);
            PushMouse(SDL_MOUSEBUTTONUP, 100, 800);
        };
        buttonFirst ? onButton() : onWorld();
        buttonFirst ? onWorld() : onButton();
        engine_->RunFrame();
        EXPECT_EQ(clicks, 1);
        ASSERT_EQ(world->downs.size(), 1u);
        EXPECT_NEAR(world->downs[0].x, 200, 1.5f);
        EXPECT_NEAR(world->downs[0].y, 1600, 1.5f);
        EXPECT_EQ(world->ups, 1);
    }
}

// One press reported twice, by a finger and by a mouse event the system did
// not mark as made from touch: one gesture, the button's alone.
TEST_F(WindowGestureTest, AFingerAndAMouseEventForOnePressAreOneGestureOfTheButton) {
    PushFinger(SDL_FINGERDOWN, 0.5f, 0.25f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 240);
    engine_->RunFrame();
    PushFinger(SDL_FINGERMOTION, 0.2f, 0.8f);  // dragged off the button, onto the world
    engine_->RunFrame();
    PushFinger(SDL_FINGERUP, 0.2f, 0.8f);
    PushMouse(SDL_MOUSEBUTTONUP, 108, 768);
    engine_->RunFrame();
    EXPECT_EQ(clicks, 0) << "released away from the button";
    EXPECT_TRUE(world->downs.empty());
    EXPECT_EQ(world->ups, 0);
    // The next press on the world is the world's.
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 800);
    engine_->RunFrame();
    EXPECT_EQ(world->downs.size(), 1u);
}

}  // namespace
}  // namespace tb
