#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "app/SceneTable.h"
#include "menu/LevelScreen.h"
#include "menu/MapTrail.h"
#include "menu/MenuParts.h"
#include "model/SceneIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/input/Pointer.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

// The authored trail: every level has a place inside the map, the trail
// climbs from level 1 at the bottom, and no two buttons overlap.
TEST(MapTrailTest, EveryLevelHasItsOwnPlaceOnTheMapClimbingFromTheBottom) {
    constexpr float kButton = 190;  // Items/LevelButton
    Vec2 previous = MapTrail::LevelPosition(1);
    for (int level = 1; level <= MapTrail::kLevels; ++level) {
        SCOPED_TRACE(level);
        const Vec2 at = MapTrail::LevelPosition(level);
        EXPECT_GE(at.x - kButton / 2, 0);
        EXPECT_LE(at.x + kButton / 2, MapTrail::kTileWidth);
        EXPECT_GT(at.y, MapTrail::kTopMargin) << "clear of the top bar at the far end";
        EXPECT_LT(at.y + kButton / 2, MapTrail::kHeight);
        if (level > 1) {
            EXPECT_LT(at.y, previous.y) << "each level lies higher than the one before";
            EXPECT_GE(std::hypot(at.x - previous.x, at.y - previous.y), kButton)
                << "neighbours do not overlap";
        }
        previous = at;
    }
}

TEST(MapTrailTest, TheAvatarWalksAlongTheTrailFromButtonToButton) {
    const auto near = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 0.5f; };
    // Within a tile, across a tile's edge (10 to 11) and over several stops.
    const std::pair<int, int> walks[] = {{1, 2}, {7, 8}, {10, 11}, {3, 6}, {12, 9}};
    for (const auto& [from, to] : walks) {
        SCOPED_TRACE(fmt::format("{} to {}", from, to));
        EXPECT_TRUE(near(LevelScreen::WalkSpot(from, to, 0), LevelScreen::AvatarSpot(from)));
        EXPECT_TRUE(near(LevelScreen::WalkSpot(from, to, 1), LevelScreen::AvatarSpot(to)));
        // Half way it stands on the trail between the two, not at either end.
        const Vec2 half = LevelScreen::WalkSpot(from, to, 0.5f);
        EXPECT_FALSE(near(half, LevelScreen::AvatarSpot(from)));
        EXPECT_FALSE(near(half, LevelScreen::AvatarSpot(to)));
        const float low = std::min(LevelScreen::AvatarSpot(from).y, LevelScreen::AvatarSpot(to).y);
        const float high = std::max(LevelScreen::AvatarSpot(from).y, LevelScreen::AvatarSpot(to).y);
        EXPECT_GT(half.y, low - 120);
        EXPECT_LT(half.y, high + 120);
    }
    // The trail runs on without a jump from one tile into the next.
    for (int level = 1; level < MapTrail::kLevels; ++level) {
        ASSERT_TRUE(near(MapTrail::PointOnTrail(level, 1), MapTrail::LevelPosition(level + 1)))
            << level;
        ASSERT_TRUE(near(MapTrail::PointOnTrail(level, 0), MapTrail::LevelPosition(level)))
            << level;
    }
}

TEST(FormatThousandsTest, GroupsTheDigitsByThree) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},          {7, "7"},          {999, "999"},
        {1000, "1,000"},   {12345, "12,345"}, {1000000, "1,000,000"},
        {-4200, "-4,200"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatThousands(value), text) << value;
    }
}

// The avatar bobs a few times once it stands on its level, then rests there
// exactly (a map left alone draws nothing); a press sets it bobbing again.
TEST(LevelAvatarTest, BobsAFewTimesThenRestsOnItsLevelUntilThePlayerTouches) {
    test::HeadlessEngine headless;
    GameObject& marker = GameObject::Create("Avatar");
    auto& rect = marker.AddComponent<RectTransform>();
    auto& avatar = marker.AddComponent<LevelAvatar>();
    avatar.basePosition = {300, 800};
    avatar.StartFloatingAnimation();
    const auto offsets = [&](int frames) {
        float lowest = 0;
        for (int i = 0; i < frames; ++i) {
            headless.Frames(1);
            lowest = std::max(lowest, std::abs(rect.anchoredPosition.y - 800));
        }
        return lowest;
    };
    EXPECT_GT(offsets(60), LevelAvatar::kBob * 0.9f) << "it bobs";
    // Each bob takes pi seconds (the phase runs at 2 a second, a bob is 2 pi).
    offsets(60 * 3 * LevelAvatar::kBobsBeforeRest);
    EXPECT_EQ(rect.anchoredPosition.x, 300);
    EXPECT_EQ(rect.anchoredPosition.y, 800) << "at rest on its level";
    EXPECT_EQ(offsets(120), 0) << "and stays there";

    Pointer::Queue({PointerEvent::Kind::Down, {500, 500}});
    EXPECT_GT(offsets(60), LevelAvatar::kBob * 0.9f) << "a press sets it bobbing";
}

// The map in a headless engine: buttons exist only in and near the viewport,
// and every level that can be seen has its button, wherever the map is.
class LevelMapTest : public ::testing::Test {
  protected:
    LevelScreen& OpenMap(int nextLevel) {
        Prefs::SetInt("next_level", nextLevel);
        RegisterScenes();
        Scenes::Load(SceneIndex::LevelMap);
        headless.Frames(3);
        LevelScreen* map = SceneGraph::Current().FindObjectOfType<LevelScreen>();
        EXPECT_NE(map, nullptr);
        return *map;
    }
    static std::vector<int> Levels(const LevelScreen& map) {
        std::vector<int> levels;
        for (const auto& button : map.ShownButtons()) {
            levels.push_back(button.level);
        }
        return levels;
    }
    // The levels whose button centre lies in the viewport when the content
    // is at y (the content hangs from the viewport's top).
    static std::vector<int> VisibleAt(float contentY) {
        std::vector<int> levels;
        for (int level = 1; level <= MapTrail::kLevels; ++level) {
            const float onScreen = MapTrail::LevelPosition(level).y + contentY;
            if (onScreen >= 0 && onScreen <= 1920) {
                levels.push_back(level);
            }
        }
        return levels;
    }

    test::HeadlessEngine headless;
};

TEST_F(LevelMapTest, TheMapOpensOnTheCurrentLevelWithButtonsOnlyAroundIt) {
    LevelScreen& map = OpenMap(250);
    const std::vector<int> shown = Levels(map);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::find(shown.begin(), shown.end(), 250), shown.end());
    EXPECT_LE(static_cast<int>(shown.size()), LevelScreen::kButtonPool);
    EXPECT_GT(shown.front(), 240);
    EXPECT_LT(shown.back(), 260);
    EXPECT_EQ(map.AvatarLevel(), 250);
}

TEST_F(LevelMapTest, EveryVisibleLevelHasItsButtonAllAlongTheMap) {
    LevelScreen& map = OpenMap(1);
    RectTransform& content = *map.scrollView;
    const float lowest = 1920 - MapTrail::kHeight;
    int checked = 0;
    // A fling's worth of steps from the bottom of the map to its top.
    for (float y = lowest; y <= 0; y += 337) {
        content.anchoredPosition.y = y;
        headless.Frames(1);
        const std::vector<int> shown = Levels(map);
        for (int level : VisibleAt(y)) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), level), shown.end())
                << "level " << level << " is in view without a button (content at " << y << ")";
            ++checked;
        }
        EXPECT_LE(static_cast<int>(shown.size()), LevelScreen::kButtonPool);
    }
    EXPECT_GT(checked, MapTrail::kLevels) << "the walk saw every level at least once";
}

TEST_F(LevelMapTest, ButtonsHandedOnByScrollingShowTheirNewLevelsState) {
    Prefs::SetInt("level_stars_3", 2);
    LevelScreen& map = OpenMap(5);
    map.ScrollToLevel(400);
    headless.Frames(1);
    map.ScrollToLevel(3);
    headless.Frames(1);
    for (const auto& button : map.ShownButtons()) {
        SCOPED_TRACE(button.level);
        const char* expected = button.level < 5    ? "played"
                               : button.level == 5 ? "current"
                                                   : "locked";
        EXPECT_EQ(button.state, expected);
        EXPECT_EQ(button.stars, button.level == 3 ? 2 : 0);
        GameObject* object = SceneGraph::Current().Find(fmt::format("LevelButton{}", button.level));
        EXPECT_NE(object, nullptr) << "the button carries its level's name";
    }
}

}  // namespace
}  // namespace tb
