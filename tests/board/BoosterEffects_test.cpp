#include <gtest/gtest.h>

#include <vector>

#include "board/BoosterEffects.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/render/SpriteRenderer.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

class BoosterEffectsTest : public ::testing::Test {
  protected:
    BoosterEffectsTest() : effects(BoosterEffects::Create()) {
        effects.Initialize();
        headless.Frames(1);
    }

    // The beams drawn now, lit or fading.
    std::vector<SpriteRenderer*> Beams() {
        std::vector<SpriteRenderer*> beams;
        for (SpriteRenderer* sprite : SceneGraph::Current().FindObjectsOfType<SpriteRenderer>()) {
            if (sprite->sprite == "effect_beam" && sprite->gameObject().activeInHierarchy()) {
                beams.push_back(sprite);
            }
        }
        return beams;
    }

    test::HeadlessEngine headless;
    BoosterEffects& effects;
};

// A line booster's two rays, and boosters of one row going off together,
// light their line with one beam over all of it; beams beside it, across
// it, later or delayed keep their own.
TEST_F(BoosterEffectsTest, BeamsStartingTogetherAlongOneLineAreOneBeamOverAllOfIt) {
    const Color gold{1, 0.74f, 0.26f, 1};
    // A horizontal booster at (2, 3) on a row from 0 to 6: rays left and right.
    effects.PlayBeam({2, 3, 0}, {0, 3, 0}, 0.6f, gold);
    effects.PlayBeam({2, 3, 0}, {6, 3, 0}, 0.6f, gold);
    // Another booster of the row, its ray inside the lit line.
    effects.PlayBeam({5, 3, 0}, {3, 3, 0}, 0.6f, gold);
    ASSERT_EQ(Beams().size(), 1u);
    SpriteRenderer& row = *Beams()[0];
    EXPECT_FLOAT_EQ(row.size.x, 7.0f) << "the six cells' span and half a cell past both ends";
    EXPECT_FLOAT_EQ(row.transform().position().x, 3.0f);
    EXPECT_FLOAT_EQ(row.transform().position().y, 3.0f);

    // The row beside, a column across, another width, a delayed beam: their own.
    effects.PlayBeam({0, 4, 0}, {6, 4, 0}, 0.6f, gold);
    effects.PlayBeam({2, 0, 0}, {2, 6, 0}, 0.6f, gold);
    effects.PlayBeam({0, 3, 0}, {6, 3, 0}, 0.3f, gold);
    effects.PlayBeam({0, 3, 0}, {6, 3, 0}, 0.6f, gold, 0.1f);
    EXPECT_EQ(Beams().size(), 5u);
    // A beam along the lit row a while later is a beam of its own.
    headless.Frames(10);
    effects.PlayBeam({0, 3, 0}, {6, 3, 0}, 0.6f, gold);
    EXPECT_EQ(Beams().size(), 6u);
    EXPECT_EQ(effects.PlayedCount(), 8);
}

TEST_F(BoosterEffectsTest, AtMostThreeFlashesGlowAtOnce) {
    for (int i = 0; i < 5; ++i) {
        effects.PlayFlash({static_cast<float>(i), 0, 0}, 2.0f, {1, 1, 1, 1});
    }
    EXPECT_EQ(effects.PlayedCount(), 3);
    // Once they have faded, flashes show again.
    headless.Frames(30);
    effects.PlayFlash({0, 0, 0}, 2.0f, {1, 1, 1, 1});
    EXPECT_EQ(effects.PlayedCount(), 4);
}

}  // namespace
}  // namespace tb
