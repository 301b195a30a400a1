/*
 * Draws scenes on an offscreen SDL device, saves each frame as a PNG, reads it back and probes
 * single pixels. Most scenes use a window wider than the layout fills, to see what reaches the
 * bars beside the screen; the last test turns an image about its pivot instead. A test calls Open
 * to build a device and a bare scene, adds objects under the canvas, then calls Shoot before
 * reading pixels with At. The content root and the screen insets are global, so the fixture puts
 * them back when it goes.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenInsets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "support/SurfacePixels.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using test::Pixel;

// Covering scales the sprites a little: a wider tolerance than the default.
bool Matches(Pixel p, Pixel q) {
    return test::Near(p, q, 12);
}

constexpr Pixel kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
// The camera's blue of 0.5 comes out as 128 in an 8-bit channel.
constexpr Pixel kBackground{0, 0, 128};

// An offscreen device drawing from a content folder of the test's own, with
// a camera of a known background (10 world units high) and a canvas.
class LetterboxTest : public ::testing::Test {
  public:
    LetterboxTest() : previousRoot(Files::ContentRoot()) {
        std::filesystem::create_directories(dir.Path() / "sprites");
        Files::SetContentRoot(dir.Path().string());
        // The stream is a temporary, closed at the end of this statement, so the sprite is
        // complete on disk before a device looks for it.
        std::ofstream(dir.Path() / "sprites" / "quarters.svg") << test::kQuartersSvg;
    }
    ~LetterboxTest() override {
        if (shot) {
            SDL_FreeSurface(shot);
        }
        // The engine owns the backend, so device and canvas point to nothing valid after this. It
        // goes before the content root it draws from is switched back.
        engine.reset();
        ScreenInsets::Reset();
        Files::SetContentRoot(previousRoot);
    }

    void Open(ScreenSize size) {
        engine.reset();  // one device at a time
        auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{size, true, 60});
        // Taken before the backend is moved into the engine; the pointer stays good because only
        // ownership moves, not the object.
        device = backend.get();
        engine = std::make_unique<Engine>(EngineOptions{1, 0}, std::move(backend));
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {
            GameObject::Create("Main Camera").AddComponent<Camera>().background = {0, 0, 0.5f, 1};
            GameObject::Create("Canvas").AddComponent<Canvas>();
        });
        // The scene's objects are made by the builder registered above, so the canvas can be found
        // only once a frame has run.
        engine->RunFrames(1);
        canvas = &engine->Graph().Find("Canvas")->transform();
    }

    Image& AddImage(const char* name, RectTransform rect, Image image,
                    Transform* parent = nullptr) {
        // Without a parent the object goes under the canvas; scroll content passes its viewport
        // instead.
        GameObject& object = GameObject::Create(name, parent ? parent : canvas);
        object.AddComponent<RectTransform>(rect);
        return object.AddComponent<Image>(std::move(image));
    }

    void Shoot() {
        // The frame run first lets changes made since the last shot take effect. Each shot
        // replaces the one before, so a test may call this several times.
        engine->RunFrames(1);
        const std::string path = (dir.Path() / "frame.png").string();
        ASSERT_TRUE(device->SaveScreenshot(engine->Graph(), path));
        if (shot) {
            SDL_FreeSurface(shot);
        }
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr);
    }

    Pixel At(int x, int y) const { return test::At(shot, x, y); }

    test::TempDir dir;
    std::string previousRoot;
    SdlBackend* device = nullptr;
    std::unique_ptr<Engine> engine;
    Transform* canvas = nullptr;
    SDL_Surface* shot = nullptr;
};

// A square window of 512 x 512 is wider than the widest screen the layout
// fills (3:4): the screen is 1440 x 1920 reference pixels drawn at 4/15, 384 x
// 512, with bars of 64 pixels left and right. A covering backdrop is scaled
// by 16/45, to 512 x 682.7, from 85.3 pixels above the window's top.
constexpr ScreenSize kTablet{512, 512};
constexpr int kBarLeft = 0, kBarRight = 511, kScreenLeft = 64;
TEST_F(LetterboxTest, TheBarsShowTheBackdropAndDimWithTheScreen) {
    Open(kTablet);
    Shoot();
    EXPECT_TRUE(Matches(At(kBarLeft, 256), kBackground)) << "the camera's colour, not black";

    // From here the bars should show the backdrop's quarters: red and green above the middle, blue
    // and yellow below it.
    Image& backdrop = AddImage("Backdrop", RectTransform::Stretch(), Image("quarters"));
    // A widget at the screen's left edge stays there.
    AddImage("Widget", RectTransform({0, 0.5f}, {90, 180}, {45, -90}), Image::Plain({1, 1, 1, 1}));
    Shoot();
    // The window's edges at the middle: the backdrop's top and bottom
    // quarters meet at 0.5 of its height, 256 pixels down.
    EXPECT_TRUE(Matches(At(kBarLeft, 200), kRed)) << At(kBarLeft, 200);
    EXPECT_TRUE(Matches(At(kBarLeft, 320), kBlue)) << At(kBarLeft, 320);
    EXPECT_TRUE(Matches(At(kBarRight, 200), kGreen)) << At(kBarRight, 200);
    EXPECT_TRUE(Matches(At(kBarRight, 320), kYellow)) << At(kBarRight, 320);
    // The widget is 90 x 180 reference pixels, 24 x 48 on the window at 4/15. It spans x 64 to 88
    // and y 208 to 256, so the probe at 69, 240 falls inside it and the one at 59, 240 in the bar.
    EXPECT_TRUE(Matches(At(kScreenLeft + 5, 240), {255, 255, 255}));
    EXPECT_TRUE(Matches(At(kScreenLeft - 5, 240), kRed))
        << "the widget does not reach into the bar";

    // A popup's dimming panel darkens the bars with the screen.
    Image& dim = AddImage("Panel", RectTransform::Stretch(), Image::Plain({0, 0, 0, 0.5f}));
    Shoot();
    // Black at half opacity halves what lies beneath: red 255 becomes 128 in the bar, just as the
    // white widget does in the screen.
    EXPECT_TRUE(Matches(At(kBarLeft, 200), {128, 0, 0})) << At(kBarLeft, 200);
    EXPECT_TRUE(Matches(At(kScreenLeft + 5, 240), {128, 128, 128})) << At(kScreenLeft + 5, 240);

    // Partly filled, the backdrop is an ordinary image again.
    dim.gameObject().SetActive(false);
    // The dimming panel is switched off first, or it would still darken the bar and hide the
    // camera's plain colour.
    backdrop.fillAmount = 0.99f;
    Shoot();
    EXPECT_TRUE(Matches(At(kBarLeft, 200), kBackground)) << At(kBarLeft, 200);
}

TEST_F(LetterboxTest, OnlyScreenSizedImagesAndFlaggedSpritesReachIntoTheBars) {
    struct Case {
        const char* what;
        float insetBottom;
        bool reaches;
        // The builders reach the fixture through a LetterboxTest reference, which is why its
        // members are public: a test class derived from it could not use protected ones that way.
        std::function<void(LetterboxTest&)> build;
    };
    const Case cases[] = {
        {"a panel over the whole screen", 0, true,
         [](LetterboxTest& t) {
             t.AddImage("Panel", RectTransform::Stretch(), Image::Plain({1, 0, 0, 1}));
         }},
        {"a panel over the screen above the ad banner", 200, true,
         [](LetterboxTest& t) {
             t.AddImage("Panel", RectTransform::Stretch(), Image::Plain({1, 0, 0, 1}));
         }},
        {"a curtain taller than the screen, half lowered", 0, true,
         [](LetterboxTest& t) {
             // Hung by its top edge at -1000, the curtain covers reference rows -1000 to 1160. The
             // probed row 250 is 937.5 in reference pixels, so it is covered.
             t.AddImage("Curtain", RectTransform({0.5f, 0}, {1440, 2160}, {0, -1000}, {0.5f, 0}),
                        Image::Plain({1, 0, 0, 1}));
         }},
        {"a bar across the screen's whole width", 0, false,
         [](LetterboxTest& t) {
             // Centred, the bar covers reference rows 760 to 1160, so the probed row meets it
             // although its height falls short of the screen's.
             t.AddImage("Bar", RectTransform({0.5f, 0.5f}, {1440, 400}),
                        Image::Plain({1, 0, 0, 1}));
         }},
        {"scroll content of the screen's size", 0, false,
         [](LetterboxTest& t) {
             GameObject& viewport = GameObject::Create("Scroll", t.canvas);
             viewport.AddComponent<RectTransform>(RectTransform::Stretch());
             auto& view = viewport.AddComponent<ScrollView>();
             Image& content = t.AddImage("Content", RectTransform::Stretch(),
                                         Image::Plain({1, 0, 0, 1}), &viewport.transform());
             view.content = content.gameObject().GetComponent<RectTransform>();
         }},
        {"a world sprite flagged as backdrop", 0, true,
         [](LetterboxTest&) {
             // The camera shows 10 units over 1920 reference pixels, 192 a unit, so 7.5 x 10 units
             // is exactly the 1440 x 1920 screen. The unflagged sprite below has the same size,
             // leaving the flag as the only difference.
             GameObject::Create("Backdrop")
                 .AddComponent<SpriteRenderer>("quarters", Vec2{7.5f, 10})
                 .backdrop = true;
         }},
        {"a world sprite of the screen's size", 0, false,
         [](LetterboxTest&) {
             GameObject::Create("Tile").AddComponent<SpriteRenderer>("quarters", Vec2{7.5f, 10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenInsets::SetBottom(c.insetBottom);
        // A new device and scene for each case, so nothing built by an earlier one can colour the
        // bar.
        Open(kTablet);
        c.build(*this);
        Shoot();
        // The bar beside the screen's middle row, and the screen there.
        const Pixel bar = At(kBarLeft, 250), inside = At(kScreenLeft + 5, 250);
        // Guards the check after it: a case that should stay out of the bar would also pass if
        // nothing were drawn.
        EXPECT_FALSE(Matches(inside, kBackground)) << "drawn in the screen " << inside;
        EXPECT_EQ(Matches(bar, kBackground), !c.reaches) << bar;
        ScreenInsets::Reset();
    }
}

TEST_F(LetterboxTest, PointerPositionsMapThroughTheBarsAsBefore) {
    Open(kTablet);
    // The screen's top-left corner sits 64 pixels into the window and is the origin of reference
    // space, so positions in the left bar come out negative.
    const Vec2 corner = device->View().ToReference(kScreenLeft, 0);
    EXPECT_NEAR(corner.x, 0, 0.01f);
    EXPECT_NEAR(corner.y, 0, 0.01f);
    const Vec2 inBar = device->View().ToReference(0, 256);
    EXPECT_NEAR(inBar.x, -240, 0.01f) << "64 pixels at 4/15 a reference pixel";
    EXPECT_NEAR(inBar.y, 960, 0.01f);
}

// A 108 x 192 window (a tenth of the reference size): a 200 x 400 image of
// the quarters at the centre, 20 x 40 pixels, turned about its pivot.
TEST_F(LetterboxTest, ATurnedImageIsDrawnTurnedAboutItsPivot) {
    struct Probe {
        int dx, dy;  // pixels from the pivot
        Pixel colour;
    };
    struct Case {
        const char* what;
        float degrees;  // counter-clockwise
        Vec2 pivot;
        std::vector<Probe> probes;
    };
    // Probes sit in the middle of the 10 x 20 pixel quarters, clear of the seams. For the eighth
    // turn, 19, 19 is about 26.9 pixels from the centre, beyond the 22.4 of the image's corners,
    // yet inside the upright box around the turned image, which reaches 21.2 each way.
    const Case cases[] = {
        {"unturned", 0, {0.5f, 0.5f}, {{-5, -10, kRed}, {5, -10, kGreen}, {5, 10, kYellow}}},
        {"a quarter turn about the centre",
         90,
         {0.5f, 0.5f},
         {{-10, -5, kGreen},
          {10, -5, kYellow},
          {-10, 5, kRed},
          {10, 5, kBlue},
          {-5, -15, kBackground}}},
        {"a half turn about the top-left corner",
         180,
         {0, 0},
         {{-5, -10, kRed}, {-15, -30, kYellow}, {5, 10, kBackground}}},
        {"an eighth of a turn: the corners it leaves are not painted",
         45,
         {0.5f, 0.5f},
         {{-19, -19, kBackground}, {19, 19, kBackground}}},
    };
    Open({108, 192});
    Image& image = AddImage("Spinner", RectTransform({0.5f, 0.5f}, {200, 400}), Image("quarters"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rect = image.gameObject().GetComponent<RectTransform>();
        rect->pivot = c.pivot;
        image.gameObject().transform().localRotation = c.degrees;
        Shoot();
        for (const Probe& p : c.probes) {
            // The image is anchored at the window's centre with no offset, so its pivot lands on
            // 54, 96 whichever pivot the case sets.
            const Pixel seen = At(54 + p.dx, 96 + p.dy);
            EXPECT_TRUE(test::Near(seen, p.colour, 40)) << p.dx << ", " << p.dy << ": " << seen;
        }
    }
}

}  // namespace
}  // namespace tb
