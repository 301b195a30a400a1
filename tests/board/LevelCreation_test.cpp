/*
 * Writes level files, plays them and checks the board that comes out: its cells and entities, its
 * place in the world, the camera's zoom and the colours its random tiles take. The colour order
 * reaches a level through Prefs, as a count and one key per entry. Play takes up a stored order
 * and spends it; if there is none, or it is unusable, the level's own colours are shuffled
 * instead. A test therefore stores an order or sets the configuration before Play, and reads the
 * result afterwards.
 */
#include "BoardFixture.h"

#include <algorithm>

#include "model/BoardComponents.h"
#include "model/LevelJson.h"
#include "platform/core/SceneGraph.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/render/ScreenShape.h"

namespace tb::test {
namespace {

using LevelCreationTest = BoardFixture;

// The colour order the board's pools play with.
std::vector<int> ColourOrder() {
    // Stays empty when the scene has no pools, so a comparison fails instead of reading through a
    // null pointer.
    std::vector<int> order;
    if (const TilePools* pools = SceneGraph::Current().FindObjectOfType<TilePools>()) {
        for (const ColorTileType colour : pools->ColorOrder()) {
            order.push_back(ToInt(colour));
        }
    }
    return order;
}

TEST_F(LevelCreationTest, BuildsEveryKindOfCellWithItsSlot) {
    WriteLevel(1, {{"C0", "C1/1", "B1", "H/2"},  //
                   {"K2", "E/2", "C2", "B0"}});
    Play(1);
    const std::vector<std::vector<std::string>> expected = {{"C0", "C1/1", "B1", "H/2"},
                                                            {"K2", "E/2", "C2", "B0"}};
    EXPECT_EQ(Cells(), expected);
    ecs::World& world = ecs::World::App();
    // Cells are indexed row * width + column. On this board of width 4, index 3 is the hole at (3,
    // 0), 5 the empty cell at (1, 1) and 6 the tile at (2, 1). A hole has an entity but no
    // position and no visual; an empty cell has no entity at all.
    const ecs::Entity hole = Board().TileEntities[3];
    EXPECT_TRUE(world.Has<HoleSlotData>(hole));
    EXPECT_FALSE(world.Has<TilePosition>(hole));
    EXPECT_EQ(Board().TileGos[3], nullptr);
    EXPECT_TRUE(Board().TileEntities[5].IsNull());
    const TilePosition& cell = world.Get<TilePosition>(Board().TileEntities[6]);
    EXPECT_EQ(cell.X, 2);
    EXPECT_EQ(cell.Y, 1);
}

TEST_F(LevelCreationTest, CentresANineByNineBoard) {
    std::vector<std::vector<std::string>> rows(9, std::vector<std::string>(9, "C0"));
    WriteLevel(2, rows);
    Play(2);
    // Nine columns one unit apart span 8 units, from -4 to 4. The rows span 8 units too, but from
    // 3.83 to -4.17, so the board's middle lies at y = -0.17 rather than 0.
    const Vec3 topLeft = Board().TilePositions.front();
    const Vec3 bottomRight = Board().TilePositions.back();
    EXPECT_NEAR(topLeft.x, -4.0f, 1e-4);
    EXPECT_NEAR(topLeft.y, 3.83f, 1e-4);
    EXPECT_NEAR(bottomRight.x, 4.0f, 1e-4);
    EXPECT_NEAR(bottomRight.y, -4.17f, 1e-4);
    // The visual and the entity's translation sit at the cell too.
    EXPECT_NEAR(Board().TileGos.front()->transform().position().y, 3.83f, 1e-4);
}

TEST_F(LevelCreationTest, CameraZoomDependsOnBoardWidth) {
    struct Case {
        int width;
        float orthographicSize;  // shipped DefaultZoomLevel assumed 1.0 via the config below
    };
    GameConfiguration config;
    config.DefaultZoomLevel = 1.0f;
    configuration = config;
    // Screen 540 x 960 has the ratio of 1080 x 1920.
    for (const Case& c :
         {Case{6, 1.2f * 5 * (1920.0f / 1080) * 0.5f}, Case{5, 1.3f * 4 * (1920.0f / 1080) * 0.5f},
          Case{7, 6 * (1920.0f / 1080) * 0.5f}}) {
        WriteLevel(10 + c.width, {std::vector<std::string>(static_cast<size_t>(c.width), "C0")});
        Play(10 + c.width);
        // The size is (width - 1) * (1920 / 1080) * 0.5, with an extra factor of 1.2 for 6 columns
        // and 1.3 for 5. That gives 5.33 for both 7 and 6 columns and 4.62 for 5.
        EXPECT_NEAR(Camera::Main()->orthographicSize, c.orthographicSize, 1e-3)
            << "width " << c.width;
    }
}

// A desktop's landscape window is wider than any screen the layout fills:
// it shows the widest (3:4) with bars beside it, and the board keeps the
// size the configured zoom gives it on a phone.
class LandscapeWindowTest : public BoardFixture {
  protected:
    LandscapeWindowTest() : BoardFixture(ScreenSize{960, 540}) {}
};

TEST_F(LandscapeWindowTest, CameraZoomFollowsTheDrawnAreaAndOverridesTheWindowSize) {
    struct Case {
        const char* name;
        std::vector<ResolutionOverride> overrides;
        float zoom;
    };
    // An override applies only when its size equals the window's. The one for 960 x 540 raises the
    // size from 5.33 to 8, while the one for 540 x 960, the same numbers swapped, leaves the
    // default zoom in force.
    const std::vector<Case> cases = {
        {"no override", {}, 1.0f},
        {"an override for this window", {ResolutionOverride{"window", 960, 540, 1.5f}}, 1.5f},
        {"an override for another size", {ResolutionOverride{"phone", 540, 960, 1.5f}}, 1.0f},
    };
    int level = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConfiguration config;
        config.DefaultZoomLevel = 1.0f;
        config.ResolutionOverrides = c.overrides;
        configuration = config;
        WriteLevel(level, {std::vector<std::string>(7, "C0")});
        Play(level);
        ++level;
        EXPECT_NEAR(Camera::Main()->orthographicSize, c.zoom * 6 * (1920.0f / 1080) * 0.5f, 1e-3);
        // The outer columns' centres lie inside the drawn area.
        EXPECT_GE(ScreenOf(0, 0).x, 0.0f);
        EXPECT_LE(ScreenOf(6, 0).x, ScreenShape::Width());
    }
}

TEST_F(LevelCreationTest, RandomTilesTakeTheStoredOrderAndWrap) {
    StoreColourOrder({4, 0, 2});
    WriteLevel(3, {{"R0", "R1", "R2", "R3", "R4"}}, {0, 2, 4});
    Play(3);
    // Random tile i takes entry i modulo the order's length: R3 wraps to entry 0, colour 4, and R4
    // to entry 1, colour 0. The stored order wins over the level's own list {0, 2, 4}.
    const std::vector<std::vector<std::string>> expected = {{"C4", "C0", "C2", "C4", "C0"}};
    EXPECT_EQ(Cells(), expected);
    EXPECT_EQ(ColourOrder(), (std::vector<int>{4, 0, 2}));
}

TEST_F(LevelCreationTest, WithoutStoredOrderTheLevelsColoursAreShuffledAndStored) {
    WriteLevel(4, {{"R0", "R1", "R2"}}, {0, 2, 4});
    Play(4);
    const std::vector<int> order = ColourOrder();
    // The shuffle can give any order, so only the set of colours is fixed; the cells are then
    // compared with the order that was actually drawn.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 2, 4}));
    const std::vector<std::vector<std::string>> expected = {
        {fmt::format("C{}", order[0]), fmt::format("C{}", order[1]), fmt::format("C{}", order[2])}};
    EXPECT_EQ(Cells(), expected);
    // The hand-over keys are spent once the level has started.
    EXPECT_FALSE(Prefs::HasKey("num_available_colors"));
    EXPECT_FALSE(Prefs::HasKey("available_colors_0"));

    // The pools store the order they make, as the keys hand it over.
    TilePools* pools = SceneGraph::Current().FindObjectOfType<TilePools>();
    ASSERT_NE(pools, nullptr);
    LevelData record = *FileUtils::LoadLevel(4);
    // Play has already spent the keys, so the pools are initialised once more by hand to see what
    // they write. This draws a new order, which need not equal the one above.
    pools->Initialize(record);
    ASSERT_EQ(Prefs::GetInt("num_available_colors", 0), 3);
    std::vector<int> stored;
    for (int i = 0; i < 3; ++i) {
        // The default of -1 is no colour, so a missing key shows up as a mismatch.
        stored.push_back(Prefs::GetInt(fmt::format("available_colors_{}", i), -1));
    }
    std::vector<int> inOrder;
    for (const ColorTileType colour : pools->ColorOrder()) {
        inOrder.push_back(ToInt(colour));
    }
    EXPECT_EQ(stored, inOrder);
    std::vector<int> shuffled;
    for (const ColorTileType colour : record.AvailableColors) {
        shuffled.push_back(ToInt(colour));
    }
    EXPECT_EQ(shuffled, stored) << "the record's own list is shuffled in place";
}

TEST_F(LevelCreationTest, EachLevelStartedWithoutAStoredOrderMakesItsOwn) {
    // With a single colour per level the shuffle has one possible result. If the first level's
    // order were still in force, the second board would show C1 instead of C3.
    WriteLevel(5, {{"R0", "R1"}}, {1});
    WriteLevel(6, {{"R0", "R1"}}, {3});
    Play(5);
    EXPECT_EQ(ColourOrder(), std::vector<int>{1});
    Play(6);
    EXPECT_EQ(ColourOrder(), std::vector<int>{3});
    EXPECT_EQ(Cells(), (std::vector<std::vector<std::string>>{{"C3", "C3"}}));
}

TEST_F(LevelCreationTest, AStoredOrderWithoutUsableColoursIsReplacedByTheLevels) {
    struct Case {
        const char* name;
        std::vector<int> stored;  // entries of the stored order
        int count;                // the stored count; -1: the number of entries
        std::vector<int> order;   // the order the level then plays with
    };
    // A stored order is kept only if its count is between 1 and 6 and each counted entry exists
    // and is a colour from 0 to 5. One bad entry rejects the whole order: {9, 2} is not cut down
    // to {2}. The level's only colour is 3, so falling back gives {3}.
    const std::vector<Case> cases = {
        {"an entry that is no colour", {9, 2}, -1, {3}},
        {"only bad entries", {-1, 6}, -1, {3}},
        {"a count of zero", {}, -1, {3}},
        {"a negative count", {1}, -5, {3}},
        {"a count above the colours that exist", {0, 1, 2, 0, 1, 2, 0}, -1, {3}},
        {"the largest count", {0, 1}, 2147483647, {3}},
        {"a missing entry", {0, 1}, 3, {3}},
        {"a whole order is kept", {2, 0}, -1, {2, 0}},
    };
    int level = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreColourOrder(c.stored);
        // Overwrites the count after the entries are stored, so that the two disagree.
        if (c.count != -1) {
            Prefs::SetInt("num_available_colors", c.count);
        }
        std::vector<std::string> warnings;
        {
            // The sink lives only for this block, so it collects the warnings of this one level
            // start.
            ScopedLogSink sink([&](LogLevel logLevel, std::string_view text) {
                if (logLevel == LogLevel::Warning) {
                    warnings.emplace_back(text);
                }
            });
            WriteLevel(level, {{"R0", "R1"}}, {3});
            Play(level);
        }
        EXPECT_EQ(ColourOrder(), c.order);
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), 1u);
        for (size_t i = 0; i < cells[0].size(); ++i) {
            EXPECT_EQ(cells[0][i], fmt::format("C{}", c.order[i % c.order.size()]));
        }
        const bool fellBack = c.order != c.stored;
        const bool warned = std::any_of(warnings.begin(), warnings.end(), [](const auto& text) {
            return text.find("makes its own") != std::string::npos;
        });
        EXPECT_EQ(warned, fellBack);
        EXPECT_FALSE(Prefs::HasKey("num_available_colors"));
        // A damaged count may leave entries behind. They must not reach the next case: the one
        // with a missing entry stores two colours with a count of 3 and needs entry 2 to be
        // absent. Eight keys cover the longest list, which has seven.
        for (int i = 0; i < 8; ++i) {
            Prefs::DeleteKey(fmt::format("available_colors_{}", i));
        }
        ++level;
    }
}

TEST_F(LevelCreationTest, DeletingADamagedStoredOrderStopsAtTheColoursThatExist) {
    for (const int count : {2147483647, -3, 7}) {
        SCOPED_TRACE(count);
        StoreColourOrder({0, 1, 2, 3, 4, 5});
        // The counts 7 and 2147483647 both exceed the six entries stored. All six must go, and the
        // loop must end there rather than run on to the count.
        Prefs::SetInt("num_available_colors", count);
        ColorOrderKeys::DeleteStored();
        EXPECT_FALSE(Prefs::HasKey("num_available_colors"));
        for (int i = 0; i < 6; ++i) {
            // A negative count names no entry, so its entries stay.
            EXPECT_EQ(Prefs::HasKey(fmt::format("available_colors_{}", i)), count < 0) << i;
            Prefs::DeleteKey(fmt::format("available_colors_{}", i));
        }
    }
}

TEST_F(LevelCreationTest, RestartRebuildsTheSameBoardWithNewEntities) {
    StoreColourOrder({3, 1});
    WriteLevel(5, {{"R0", "C5/1", "H"}, {"R1", "B2", "E"}}, {1, 3});
    Play(5);
    const auto before = Cells();
    const ecs::Entity oldEntity = Board().TileEntities[0];
    Creation().OnGameRestarted();
    // The colours match although starting the level has spent the stored keys, so a restart must
    // not draw a new order. The entities, however, are replaced and the old ones destroyed.
    EXPECT_EQ(Cells(), before);
    EXPECT_NE(Board().TileEntities[0], oldEntity);
    EXPECT_FALSE(ecs::World::App().IsAlive(oldEntity));
}

TEST_F(LevelCreationTest, BadLevelsLeaveNoBoardAndSayWhy) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Play
    // reads it.
    std::ofstream(levels / "7.json") << "{ not json";
    Play(7);
    EXPECT_FALSE(Board().HasBoard());
    Play(8);  // no file at all
    EXPECT_FALSE(Board().HasBoard());
    // The scene can still be left and a good level played.
    WriteLevel(9, {{"C0", "C1"}});
    Play(9);
    EXPECT_EQ(Cells().size(), 1u);
}

}  // namespace
}  // namespace tb::test
