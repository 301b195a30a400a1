#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/SceneTable.h"
#include "board/BoardFraming.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"
#include "board/TileUtils.h"
#include "model/FileUtils.h"
#include "model/SceneIndex.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenInsets.h"
#include "platform/render/ScreenShape.h"
#include "platform/ui/RectTransform.h"
#include "play/GameScreen.h"
#include "play/StartLevel.h"
#include "support/LevelRecords.h"
#include "support/SurfacePixels.h"
#include "support/TempDir.h"

namespace tb::test {
namespace {

// Phone and tablet shapes, drawn offscreen at a fifth or so of their size
// (the layout depends on the shape, not on the pixel count).
struct Shape {
    const char* name;
    ScreenSize window;
};
const Shape kShapes[] = {
    {"16:9 (540 x 960)", {270, 480}},           {"19.5:9 (1170 x 2532)", {234, 506}},
    {"20:9 (1080 x 2400)", {216, 480}},         {"20:9 (1440 x 3200)", {288, 640}},
    {"21:9 (1080 x 2520)", {216, 504}},         {"3:4 tablet (1536 x 2048)", {384, 512}},
    {"10:16 tablet (1200 x 1920)", {300, 480}},
};

// The real scenes in an offscreen window of the given shape.
class ScreenShapesTest : public ::testing::Test {
  protected:
    ~ScreenShapesTest() override {
        if (shot) {
            SDL_FreeSurface(shot);
        }
        engine.reset();
        FileUtils::SetLevelsDirectory("");
    }

    void Open(ScreenSize window) {
        engine.reset();
        auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{window, true, 60});
        ASSERT_TRUE(backend->Ok());
        device = backend.get();
        engine = std::make_unique<Engine>(EngineOptions{7, 0}, std::move(backend));
        // An empty first scene, so that no start-up road runs; then the real ones.
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {});
        engine->RunFrame();
        RegisterScenes();
        size = window;
    }

    void Shoot() {
        const std::string path = (dir.Path() / "frame.png").string();
        ASSERT_TRUE(device->SaveScreenshot(engine->Graph(), path));
        if (shot) {
            SDL_FreeSurface(shot);
        }
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->w, size.width);
    }

    // Reference pixels to the window's pixels (the screen fills the window).
    float ToPixels(float reference) const {
        return reference * static_cast<float>(size.width) / ScreenShape::Width();
    }

    Pixel At(int x, int y) const { return test::At(shot, x, y); }

    // Starts a level of the levels folder and runs until its start popups are gone.
    GameScreen* PlayUntilNoPopup(int level) {
        Prefs::SetInt("next_level", 10);
        StartLevel(level);
        GameScreen* screen = nullptr;
        for (int frame = 0; frame < 900; ++frame) {
            engine->RunFrame();
            screen = SceneGraph::Current().FindObjectOfType<GameScreen>();
            if (frame > 60 && screen && screen->OpenPopupCount() == 0) {
                break;
            }
        }
        return screen;
    }

    // Whether row y is one colour across the window's whole width.
    bool FlatRow(int y) const {
        const Pixel first = At(0, y);
        for (int x = 1; x < size.width; ++x) {
            if (!Near(At(x, y), first, 3)) {
                return false;
            }
        }
        return true;
    }

    TempDir dir;
    std::unique_ptr<Engine> engine;
    SdlBackend* device = nullptr;
    ScreenSize size;
    SDL_Surface* shot = nullptr;
};

TEST_F(ScreenShapesTest, EveryShapeFillsTheWindowWithoutBars) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Open(shape.window);
        const float aspect = ScreenShape::Height() / ScreenShape::Width();
        EXPECT_NEAR(aspect, static_cast<float>(size.height) / static_cast<float>(size.width),
                    0.01f);
        EXPECT_TRUE(ScreenShape::Width() == 1080 || ScreenShape::Height() == 1920)
            << "the design size is kept one way";
    }
}

// A board seven wide and eight high (the shape that once slid under the
// goals) and one nine by nine: whole, between the top bar and the powerup
// strip, as large as fits there, and no widget drawn over it.
TEST_F(ScreenShapesTest, TheBoardLiesWholeBetweenTheWidgetsAtTheLargestZoomThatFits) {
    FileUtils::SetLevelsDirectory(dir.Path().string());
    struct Board {
        int level, width, height;
    };
    const Board boards[] = {{1, 7, 8}, {2, 9, 9}, {3, 5, 5}};
    for (const Board& b : boards) {
        // Stripes of two colours: a chain to make, nothing to shuffle.
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < b.height; ++row) {
            rows.push_back(
                std::vector<std::string>(static_cast<size_t>(b.width), row % 2 == 0 ? "C0" : "C1"));
        }
        std::ofstream(dir.Path() / fmt::format("{}.json", b.level))
            << LevelRecord(b.level, rows, {0, 1}).dump();
    }
    for (const Shape& shape : kShapes) {
        for (const Board& b : boards) {
            SCOPED_TRACE(fmt::format("{}, {} x {}", shape.name, b.width, b.height));
            Open(shape.window);
            GameScreen* screen = PlayUntilNoPopup(b.level);
            ASSERT_NE(screen, nullptr);
            ASSERT_EQ(screen->OpenPopupCount(), 0);
            auto* creation = engine->Systems().Get<LevelCreationSystem>();
            ASSERT_TRUE(creation && creation->HasBoard());
            const std::optional<Rect> world = BoardWorldBounds(creation->GetBoard());
            ASSERT_TRUE(world);
            const Camera* camera = Camera::Main();
            ASSERT_NE(camera, nullptr);
            const Vec2 topLeft = camera->WorldToScreen({world->x, world->y + world->height, 0});
            const Vec2 bottomRight = camera->WorldToScreen({world->x + world->width, world->y, 0});
            GameObject* topBar = engine->Graph().Find("GameScreen/GameWidgets/TopBar");
            GameObject* strip = engine->Graph().Find("GameScreen/GameWidgets/PowerupStrip");
            ASSERT_TRUE(topBar && strip);
            const Rect top = topBar->GetComponent<RectTransform>()->ScreenRect();
            const Rect bottom = strip->GetComponent<RectTransform>()->ScreenRect();

            EXPECT_GE(topLeft.y, top.y + top.height) << "below the top bar";
            EXPECT_LE(bottomRight.y, bottom.y) << "above the powerup strip";
            EXPECT_GE(topLeft.x, 0);
            EXPECT_LE(bottomRight.x, ScreenShape::Width());
            // As large as it may be: at the configured size, or touching the
            // room's sides or its top and bottom.
            const float ppu = camera->PixelsPerUnit();
            const float shownW = bottomRight.x - topLeft.x, shownH = bottomRight.y - topLeft.y;
            const float roomH = bottom.y - (top.y + top.height);
            const bool designSize =
                std::abs(ppu - creation->GetBoard().DesignPixelsPerUnit) < 0.01f * ppu;
            EXPECT_TRUE(designSize || shownW > ScreenShape::Width() - 60 || shownH > roomH - 60)
                << "drawn " << shownW << " x " << shownH << " in a room " << roomH << " high";

            // Drawn: what shows of the board is the same with and without
            // the widgets, so none lies over it.
            Shoot();
            std::vector<Pixel> withWidgets;
            const int x0 = static_cast<int>(std::ceil(ToPixels(topLeft.x))) + 1;
            const int x1 = static_cast<int>(ToPixels(bottomRight.x)) - 2;
            const int y0 = static_cast<int>(std::ceil(ToPixels(topLeft.y))) + 1;
            const int y1 = static_cast<int>(ToPixels(bottomRight.y)) - 2;
            ASSERT_LT(x0, x1);
            ASSERT_LT(y0, y1);
            ASSERT_GE(x0, 0);
            ASSERT_LT(y1, size.height);
            for (int y = y0; y <= y1; y += 3) {
                for (int x = x0; x <= x1; x += 3) {
                    withWidgets.push_back(At(x, y));
                }
            }
            GameObject* widgets = engine->Graph().Find("GameScreen/GameWidgets");
            ASSERT_NE(widgets, nullptr);
            widgets->SetActive(false);
            Shoot();
            widgets->SetActive(true);
            int covered = 0;
            size_t i = 0;
            for (int y = y0; y <= y1; y += 3) {
                for (int x = x0; x <= x1; x += 3) {
                    covered += Near(At(x, y), withWidgets[i++], 24) ? 0 : 1;
                }
            }
            EXPECT_EQ(covered, 0) << "samples of the board with a widget over them";
        }
    }
}

// The hue of a pixel in degrees, or a negative value for a pale or grey one.
float HueOf(Pixel p) {
    const float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
    const float high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high - low < 0.25f * high || high < 0.15f) {
        return -1;
    }
    const float span = high - low;
    float hue = high == r ? (g - b) / span : high == g ? 2 + (b - r) / span : 4 + (r - g) / span;
    hue *= 60;
    return hue < 0 ? hue + 360 : hue;
}

bool SameFamily(float hue, float family) {
    if (hue < 0) {
        return false;
    }
    const float apart = std::abs(hue - family);
    return std::min(apart, 360 - apart) <= 25;
}

// A booster leaves its tile's fruit in view: of the cell's pixels that show
// the fruit's colour family before the booster, most still do after.
TEST_F(ScreenShapesTest, ABoosterTileShowsItsColourFamilyOnMostOfItsArea) {
    FileUtils::SetLevelsDirectory(dir.Path().string());
    // Three rows of the six colours: every column is a chain of one colour.
    const std::vector<std::string> row = {"C0", "C1", "C2", "C3", "C4", "C5"};
    std::ofstream(dir.Path() / "1.json")
        << LevelRecord(1, {row, row, row}, {0, 1, 2, 3, 4, 5}).dump();
    Open({540, 960});
    ASSERT_NE(PlayUntilNoPopup(1), nullptr);
    engine->RunFrames(120);  // every tile has fallen into place
    auto* creation = engine->Systems().Get<LevelCreationSystem>();
    ASSERT_TRUE(creation && creation->HasBoard());
    tb::Board& board = creation->GetBoard();
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    Shoot();
    // The cell's box in window pixels, a little inside its edges.
    struct Box {
        int x0, y0, x1, y1;
    };
    const auto boxOf = [&](int column) {
        const Vec3 centre = board.TilePositions[static_cast<size_t>(board.IndexOf(column, 1))];
        const Vec2 a = camera->WorldToScreen(
            {centre.x - board.SpriteWidth * 0.45f, centre.y + board.SpriteHeight * 0.45f, 0});
        const Vec2 b = camera->WorldToScreen(
            {centre.x + board.SpriteWidth * 0.45f, centre.y - board.SpriteHeight * 0.45f, 0});
        return Box{static_cast<int>(ToPixels(a.x)), static_cast<int>(ToPixels(a.y)),
                   static_cast<int>(ToPixels(b.x)), static_cast<int>(ToPixels(b.y))};
    };
    // Before: each fruit's family is the commonest hue of its cell.
    std::vector<float> families;
    std::vector<std::vector<bool>> inFamily;
    for (int column = 0; column < 6; ++column) {
        const Box box = boxOf(column);
        std::array<int, 36> bins{};
        for (int y = box.y0; y <= box.y1; ++y) {
            for (int x = box.x0; x <= box.x1; ++x) {
                if (const float hue = HueOf(At(x, y)); hue >= 0) {
                    ++bins[static_cast<size_t>(hue / 10) % 36];
                }
            }
        }
        const auto top = std::max_element(bins.begin(), bins.end()) - bins.begin();
        families.push_back(static_cast<float>(top) * 10 + 5);
        std::vector<bool> marks;
        for (int y = box.y0; y <= box.y1; ++y) {
            for (int x = box.x0; x <= box.x1; ++x) {
                marks.push_back(SameFamily(HueOf(At(x, y)), families.back()));
            }
        }
        inFamily.push_back(marks);
    }
    for (int column = 0; column < 6; ++column) {
        TileUtils::AddBoosterToTile(board.TileGos[static_cast<size_t>(board.IndexOf(column, 1))],
                                    static_cast<BoosterType>(column), ecs::World::App());
    }
    engine->RunFrames(90);  // the boosters pop in and rest
    Shoot();
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(fmt::format("booster {} on colour {}", column, column));
        const Box box = boxOf(column);
        int before = 0, kept = 0;
        size_t i = 0;
        for (int y = box.y0; y <= box.y1; ++y) {
            for (int x = box.x0; x <= box.x1; ++x) {
                if (inFamily[static_cast<size_t>(column)][i++]) {
                    ++before;
                    kept += SameFamily(HueOf(At(x, y)), families[static_cast<size_t>(column)]);
                }
            }
        }
        ASSERT_GT(before, (box.x1 - box.x0) * (box.y1 - box.y0) / 5) << "the fruit was drawn";
        EXPECT_GT(static_cast<float>(kept) / static_cast<float>(before), 0.7f)
            << kept << " of " << before << " pixels keep the fruit's colour";
    }
}

TEST_F(ScreenShapesTest, TheMapsSceneryReachesTheTopAndBottomWithNoFlatBand) {
    for (const Shape& shape : kShapes) {
        for (const int level : {1, 120}) {
            SCOPED_TRACE(fmt::format("{}, at level {}", shape.name, level));
            Open(shape.window);
            Prefs::SetInt("next_level", level);
            Scenes::Load(SceneIndex::LevelMap);
            engine->RunFrames(5);
            Shoot();
            const int band = size.height / 8;
            for (int y = 0; y < band; ++y) {
                EXPECT_FALSE(FlatRow(y)) << "row " << y << " from the top: " << At(0, y);
                EXPECT_FALSE(FlatRow(size.height - 1 - y))
                    << "row " << y << " from the bottom: " << At(0, size.height - 1 - y);
            }
        }
    }
}

// On a tall phone a small board leaves room above it: the tiles that drop in
// after a chain appear at the board's top edge, not in that room.
TEST_F(ScreenShapesTest, TilesDroppingInShowOnlyInsideTheBoard) {
    FileUtils::SetLevelsDirectory(dir.Path().string());
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < 5; ++row) {
        rows.push_back(std::vector<std::string>(5, row % 2 == 0 ? "C0" : "C1"));
    }
    std::ofstream(dir.Path() / "1.json") << LevelRecord(1, rows, {0, 1}).dump();
    Open({216, 504});  // 21:9
    GameScreen* screen = PlayUntilNoPopup(1);
    ASSERT_NE(screen, nullptr);
    engine->RunFrames(60);  // the goals popup's closing is over
    auto* creation = engine->Systems().Get<LevelCreationSystem>();
    ASSERT_TRUE(creation && creation->HasBoard());
    const Board& board = creation->GetBoard();
    const std::optional<Rect> world = BoardWorldBounds(board);
    const Camera* camera = Camera::Main();
    ASSERT_TRUE(world && camera);
    const float margin = kPieceClipMargin * board.SpriteHeight;
    const float boardTop = camera->WorldToScreen({0, world->y + world->height + margin, 0}).y;
    GameObject* topBar = engine->Graph().Find("GameScreen/GameWidgets/TopBar");
    ASSERT_NE(topBar, nullptr);
    const Rect bar = topBar->GetComponent<RectTransform>()->ScreenRect();
    // The room above the board, a pixel in from its edges.
    const int y0 = static_cast<int>(std::ceil(ToPixels(bar.y + bar.height))) + 1;
    const int y1 = static_cast<int>(ToPixels(boardTop)) - 2;
    ASSERT_LT(y0 + 4, y1) << "the board leaves room above it on this shape";
    const auto room = [&] {
        std::vector<Pixel> pixels;
        for (int y = y0; y <= y1; y += 2) {
            for (int x = 0; x < size.width; x += 2) {
                pixels.push_back(At(x, y));
            }
        }
        return pixels;
    };
    Shoot();
    const std::vector<Pixel> atRest = room();

    // A chain along the bottom row: every column above it falls a row and
    // three new tiles drop in from above the board.
    const auto screenOf = [&](int column) {
        return camera->WorldToScreen(
            board.TilePositions[static_cast<size_t>(board.IndexOf(column, 4))]);
    };
    Pointer::Queue({PointerEvent::Kind::Down, screenOf(0)});
    engine->RunFrame();
    Pointer::Queue({PointerEvent::Kind::Move, screenOf(1)});
    engine->RunFrame();
    Pointer::Queue({PointerEvent::Kind::Move, screenOf(2)});
    engine->RunFrame();
    Pointer::Queue({PointerEvent::Kind::Up, screenOf(2)});
    for (int frame = 0; frame < 40; ++frame) {
        engine->RunFrame();
        if (frame % 4 != 0) {
            continue;
        }
        SCOPED_TRACE(fmt::format("frame {} after the chain", frame));
        Shoot();
        const std::vector<Pixel> now = room();
        int changed = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            changed += Near(now[i], atRest[i], 24) ? 0 : 1;
        }
        EXPECT_EQ(changed, 0) << "samples of the room above the board that a tile drew over";
    }
    const PlayerInputSystem* input = board.Input();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->AcceptedChainCount(), 1) << "the chain was taken";
}

// A phone that reports room taken at its top (a cutout, the status bar): the
// top widgets of every screen stand below it, the board below them; a value
// that is no number of pixels keeps no room.
TEST_F(ScreenShapesTest, TheTopWidgetsStandBelowTheRoomThePlatformReportsAtTheTop) {
    struct Case {
        const char* value;
        float inset;  // in reference pixels, on a window a fifth of 1080 wide
    };
    const Case cases[] = {{"24", 120}, {"12.5", 62.5f}, {"lots", 0}, {"-8", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv(ScreenInsets::kTopEnvironment, c.value, 1);
        Open({216, 480});  // 20:9
        unsetenv(ScreenInsets::kTopEnvironment);
        EXPECT_FLOAT_EQ(ScreenInsets::Top(), c.inset);
        struct Widget {
            int scene;
            const char* path;
        };
        const Widget widgets[] = {{SceneIndex::MainMenu, "MainMenu/BackButton"},
                                  {SceneIndex::MainMenu, "MainMenu/SoundButton"},
                                  {SceneIndex::LevelMap, "LevelScreen/TopBar/LivesWidget"},
                                  {SceneIndex::LevelMap, "LevelScreen/TopBar/CoinsWidget"}};
        for (const Widget& w : widgets) {
            SCOPED_TRACE(w.path);
            Scenes::Load(w.scene);
            engine->RunFrames(3);
            GameObject* object = nullptr;
            for (GameObject* root : engine->Graph().Roots()) {
                object = object ? object
                                : engine->Graph().Find(fmt::format("{}/{}", root->name(), w.path));
            }
            ASSERT_NE(object, nullptr);
            const Rect rect = object->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(rect.y, c.inset);
            EXPECT_LT(rect.y, c.inset + 120) << "and still at the top";
        }
        GameScreen* screen = PlayUntilNoPopup(1);
        ASSERT_NE(screen, nullptr);
        GameObject* topBar = engine->Graph().Find("GameScreen/GameWidgets/TopBar");
        ASSERT_NE(topBar, nullptr);
        const Rect bar = topBar->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(bar.y, c.inset);
        auto* creation = engine->Systems().Get<LevelCreationSystem>();
        ASSERT_TRUE(creation && creation->HasBoard());
        const std::optional<Rect> world = BoardWorldBounds(creation->GetBoard());
        ASSERT_TRUE(world);
        const float boardTop = Camera::Main()->WorldToScreen({0, world->y + world->height, 0}).y;
        EXPECT_GE(boardTop, bar.y + bar.height) << "the board below the top bar";
    }
}

// The menu's berries at the bottom corners stand clear of its round buttons
// and whole on the screen, at every shape.
TEST_F(ScreenShapesTest, TheMenusSideBerriesStandClearOfItsRoundButtons) {
    constexpr float kClearance = 24;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Open(shape.window);
        Scenes::Load(SceneIndex::MainMenu);
        engine->RunFrames(3);
        const auto rectOf = [&](const char* name) -> std::optional<Rect> {
            for (GameObject* object : engine->Graph().FindAll(name, false)) {
                if (auto* rect = object->GetComponent<RectTransform>()) {
                    return rect->ScreenRect();
                }
            }
            return std::nullopt;
        };
        for (const char* berry : {"BerryLeft", "BerryRight"}) {
            const std::optional<Rect> b = rectOf(berry);
            ASSERT_TRUE(b) << berry;
            EXPECT_GE(b->x, 0) << berry;
            EXPECT_LE(b->x + b->width, ScreenShape::Width()) << berry;
            EXPECT_LE(b->y + b->height, ScreenShape::Height()) << berry;
            for (const char* button : {"RateButton", "ShareButton", "PolicyButton", "PlayButton"}) {
                const std::optional<Rect> r = rectOf(button);
                ASSERT_TRUE(r) << button;
                const bool apart =
                    b->x + b->width + kClearance <= r->x || r->x + r->width + kClearance <= b->x ||
                    b->y + b->height + kClearance <= r->y || r->y + r->height + kClearance <= b->y;
                EXPECT_TRUE(apart) << berry << " beside " << button;
            }
        }
    }
}

}  // namespace
}  // namespace tb::test
