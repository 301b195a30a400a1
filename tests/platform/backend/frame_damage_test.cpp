/*
 * Checks which part of the output must be redrawn when a new frame's steps are compared with those
 * of the frame drawn before. The tests hand the earlier frame to Drawn, then ask Find for a plan,
 * which is either the whole output or one rectangle around the changes. The second argument of
 * both calls is the index of the first step that counts, so steps hidden under a cover can be left
 * out. Frames are built by editing copies of one small scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/sdl/FrameDamage.h"

namespace tb {
namespace {

using Area = FrameDamage::Area;
using Step = FrameDamage::Step;

constexpr int kWidth = 100, kHeight = 200;

// A background over the whole output and three small sprites apart.
std::vector<Step> Frame() {
    // The tests edit this list by index, so the order matters: index 0 is the background and index
    // n holds the step with signature n + 1.
    return {
        {1, {0, 0, kWidth, kHeight}, true},
        {2, {10, 10, 20, 20}, true},
        {3, {40, 40, 50, 50}, true},
        {4, {70, 70, 80, 80}, true},
    };
}

bool Same(const Area& a, const Area& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

TEST(FrameDamageTest, ASteadyFrameRedrawsOnlyWhatItsChangedStepsCover) {
    struct Case {
        const char* what;
        std::vector<Step> now;
        Area damage;
    };
    std::vector<Step> moved = Frame();
    moved[2] = {30, {44, 40, 54, 50}, true};
    std::vector<Step> gone = Frame();
    gone.erase(gone.begin() + 2);
    std::vector<Step> added = Frame();
    // Steps 3 and 4 move up one index but keep their signature and area, so they must not count as
    // changed.
    added.insert(added.begin() + 2, {9, {20, 60, 30, 75}, true});
    std::vector<Step> recoloured = Frame();
    recoloured[3].signature = 40;
    std::vector<Step> two = Frame();
    two[1].signature = 20;
    two[3].signature = 40;
    const Case cases[] = {
        {"nothing changes", Frame(), {}},
        {"a sprite moves: where it was and where it is", moved, {40, 40, 54, 50}},
        {"a sprite goes", gone, {40, 40, 50, 50}},
        {"a sprite appears (the ones after it shift)", added, {20, 60, 30, 75}},
        {"a sprite is recoloured", recoloured, {70, 70, 80, 80}},
        {"two change: the rectangle around both", two, {10, 10, 80, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        damage.Drawn(Frame(), 0);
        // Of the 20,000 pixels of output, the widest damage here is 70 x 70 = 4,900, about a
        // quarter, so a partial plan is expected throughout.
        const FrameDamage::Plan plan = damage.Find(c.now, 0, kWidth, kHeight, 0.6);
        ASSERT_FALSE(plan.whole);
        EXPECT_TRUE(Same(plan.area, c.damage))
            << plan.area.x0 << "," << plan.area.y0 << " " << plan.area.x1 << "," << plan.area.y1;
    }
}

TEST(FrameDamageTest, AStretchedStepTheDamageCutsIsRedrawnWhole) {
    // A stretched panel under the second sprite, reaching past it; an exact
    // one beside it that the damage also cuts.
    std::vector<Step> before = Frame();
    before.insert(before.begin() + 1, {5, {0, 15, 60, 30}, false});
    // Both inserts go in at index 1, so the order becomes background, column 6, panel 5, then the
    // sprites: index 2 is the panel and index 3 the sprite at 10,10.
    before.insert(before.begin() + 1, {6, {15, 0, 25, 100}, true});
    std::vector<Step> now = before;
    now[3].signature = 22;  // the sprite at 10,10 - 20,20 changes
    FrameDamage damage;
    damage.Drawn(before, 0);
    FrameDamage::Plan plan = damage.Find(now, 0, kWidth, kHeight, 0.9);
    ASSERT_FALSE(plan.whole);
    // The sprite's 10,10 - 20,20 cuts the panel, which adds all of 0,15 - 60,30. Had the column
    // been added whole too, the rectangle would run from 0 to 100 down.
    EXPECT_TRUE(Same(plan.area, {0, 10, 60, 30})) << "the panel whole, the exact column cut";

    // A step that was settling (a sprite standing in for another size) is
    // redrawn even if nothing about it changed.
    std::vector<Step> settling = before;
    settling[2].settling = true;
    damage.Drawn(settling, 0);
    plan = damage.Find(before, 0, kWidth, kHeight, 0.9);
    ASSERT_FALSE(plan.whole);
    EXPECT_TRUE(Same(plan.area, {0, 15, 60, 30}));
}

TEST(FrameDamageTest, SomeFramesAreDrawnWhole) {
    std::vector<Step> background = Frame();
    background[0].signature = 10;
    std::vector<Step> big = Frame();
    // 90 x 150 is 13,500 of 20,000 pixels, or 0.675, which is over the 0.6 given to Find.
    big[1] = {12, {0, 0, 90, 150}, true};
    struct Case {
        const char* what;
        bool drawn;
        int firstBefore, firstNow;
        std::vector<Step> now;
    };
    const Case cases[] = {
        {"nothing was drawn yet", false, 0, 0, Frame()},
        {"the background changed", true, 0, 0, background},
        {"the damage is most of the output", true, 0, 0, big},
        {"a cover came or went", true, 0, 2, Frame()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        if (c.drawn) {
            damage.Drawn(Frame(), c.firstBefore);
        }
        EXPECT_TRUE(damage.Find(c.now, c.firstNow, kWidth, kHeight, 0.6).whole);
    }
    FrameDamage lost;
    lost.Drawn(Frame(), 0);
    // The same steps follow, so without Forget nothing would have changed and the plan would be
    // partial.
    lost.Forget();
    EXPECT_TRUE(lost.Find(Frame(), 0, kWidth, kHeight, 0.6).whole) << "the output was lost";
}

TEST(FrameDamageTest, StepsUnderTheCoverDoNotDamage) {
    std::vector<Step> now = Frame();
    now[1].signature = 20;  // under the cover (step 2)
    FrameDamage damage;
    damage.Drawn(Frame(), 2);
    // Both frames start at step 2, so the changed step 1 is compared in neither.
    const FrameDamage::Plan plan = damage.Find(now, 2, kWidth, kHeight, 0.6);
    ASSERT_FALSE(plan.whole);
    EXPECT_TRUE(plan.area.Empty());
}

}  // namespace
}  // namespace tb
