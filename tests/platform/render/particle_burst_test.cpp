/*
 * Drives ParticleBurst through a headless engine and compares its particles with the ranges set on
 * the component. Enabling it only marks it as playing, and the particles are born on the next
 * update, at the object's position by then; Play makes them at once, without a frame. The burst
 * ends when its particles have outlived their lifetimes. Their velocities follow from the root
 * seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleBurst.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

class ParticleBurstTest : public ::testing::Test {
  protected:
    // Adding the component enables it, so the burst already plays when count and lifetime are set.
    // Both still take effect, because no particle is born before the next update.
    ParticleBurst& MakeBurst(Vec3 at = {}) {
        GameObject& object = GameObject::Create("Burst");
        object.transform().localPosition = at;
        auto& burst = object.AddComponent<ParticleBurst>();
        burst.count = 16;
        burst.lifetime = 0.5f;
        return burst;
    }

    test::HeadlessEngine headless;
};

TEST_F(ParticleBurstTest, EnablingStartsABurstAtWhereTheObjectIsOnItsNextUpdate) {
    ParticleBurst& burst = MakeBurst({5, 5, 0});
    EXPECT_TRUE(burst.IsPlaying());
    EXPECT_TRUE(burst.Particles().empty());
    // A pool activates the effect first and places it afterwards.
    burst.transform().localPosition = {2, -3, 0};
    headless.Frames(1);
    ASSERT_EQ(burst.Particles().size(), 16u);
    for (const auto& p : burst.Particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 2);
        EXPECT_FLOAT_EQ(p.position.y, -3);
        const float speed = std::hypot(p.velocity.x, p.velocity.y);
        EXPECT_GE(speed, burst.minSpeed - 1e-4f);
        EXPECT_LE(speed, burst.maxSpeed + 1e-4f);
        EXPECT_GE(p.size, burst.minSize);
        EXPECT_LE(p.size, burst.maxSize);
        // Variation only shortens a lifetime: at 0.2, for example, 0.5 s would become anything
        // from 0.4 to 0.5 s.
        EXPECT_LE(p.lifetime, burst.lifetime);
        EXPECT_GE(p.lifetime, burst.lifetime * (1 - burst.lifetimeVariation) - 1e-4f);
    }
    // Directions cover the circle: particles leave on every side.
    const auto [left, right] = std::minmax_element(
        burst.Particles().begin(), burst.Particles().end(),
        [](const auto& a, const auto& b) { return a.velocity.x < b.velocity.x; });
    EXPECT_LT(left->velocity.x, 0);
    EXPECT_GT(right->velocity.x, 0);
}

TEST_F(ParticleBurstTest, ParticlesFallSpinShrinkAndFadeThenTheBurstEnds) {
    ParticleBurst& burst = MakeBurst();
    headless.Frames(1);
    // A copy to compare with, since the burst's own particles change with each frame. Pairing them
    // by index relies on none having died, which the size check confirms.
    const std::vector<ParticleBurst::Particle> born = burst.Particles();
    headless.Frames(12);  // 0.2 s, younger than any particle's lifetime
    ASSERT_EQ(burst.Particles().size(), born.size());
    for (size_t i = 0; i < born.size(); ++i) {
        const auto& before = born[i];
        const auto& now = burst.Particles()[i];
        EXPECT_LT(now.velocity.y, before.velocity.y) << "gravity pulls down";
        EXPECT_NE(now.rotation, before.rotation);
        EXPECT_LT(burst.SizeOf(now), burst.SizeOf(before));
        // Alpha need not have dropped yet, it just must not rise.
        EXPECT_LT(burst.AlphaOf(now), burst.AlphaOf(before) + 1e-6f);
    }
    // 12 + 20 frames are about 0.53 s since birth, against a lifetime of at most 0.5 s.
    headless.Frames(20);  // past the longest lifetime
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_TRUE(burst.Particles().empty());
}

TEST_F(ParticleBurstTest, APooledBurstStopsWhenPutAwayAndRestartsWhereItIsTakenNext) {
    ParticleBurst& burst = MakeBurst({1, 1, 0});
    headless.Frames(3);
    ASSERT_TRUE(burst.IsPlaying());
    // Deactivation ends the burst within the call, with no frame in between.
    burst.gameObject().SetActive(false);
    EXPECT_FALSE(burst.IsPlaying());
    burst.gameObject().SetActive(true);
    burst.transform().localPosition = {-4, 0, 0};
    headless.Frames(1);
    ASSERT_EQ(burst.Particles().size(), 16u);
    EXPECT_FLOAT_EQ(burst.Particles()[0].position.x, -4);
    // The particles from before had aged for two frames, so age 0 shows that these are new. It
    // also shows that a particle isn't aged in the update that makes it.
    EXPECT_FLOAT_EQ(burst.Particles()[0].age, 0);
}

TEST_F(ParticleBurstTest, BurstsRepeatUnderTheSameSeedAndDifferFromEachOther) {
    auto velocities = [](const ParticleBurst& burst) {
        std::vector<float> values;
        for (const auto& p : burst.Particles()) {
            values.push_back(p.velocity.x);
        }
        return values;
    };
    Random::SetRootSeed(77);
    ParticleBurst& first = MakeBurst();
    first.Play();
    ParticleBurst& second = MakeBurst();
    second.Play();
    // One seed, yet the second burst doesn't repeat the first.
    EXPECT_NE(velocities(first), velocities(second));

    Random::SetRootSeed(78);
    MakeBurst().Play();  // another seed: the stream starts afresh
    Random::SetRootSeed(77);
    ParticleBurst& again = MakeBurst();
    again.Play();
    EXPECT_EQ(velocities(again), velocities(first));
}

}  // namespace
}  // namespace tb
