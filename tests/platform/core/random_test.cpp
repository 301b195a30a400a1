/*
 * Checks the seeded generator: pinned values for fixed seeds, the bounds and spread of ranges,
 * shuffles, and named streams derived from a root seed. Every generator here gets a fixed seed, so
 * even the statistical checks give the same result on each run. The root seed is shared by the
 * whole process, so tests that use streams set it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <vector>

#include "platform/core/Random.h"

namespace tb {
namespace {

// The values a seed gives are part of what a replay relies on: they must be
// the same with every standard library, so they are pinned here.
TEST(RandomTest, ASeedGivesTheSameDrawsOnEveryPlatform) {
    // One generator feeds all the draws below, so their order is part of the pinned result: a
    // change in how many raw values one kind of draw consumes would shift all the later ones.
    Random random(42);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) {
        ints.push_back(random.Range(0, 10));
    }
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) {
        floats.push_back(random.Range(-1.0f, 1.0f));
    }
    std::vector<int> shuffled(6);
    std::iota(shuffled.begin(), shuffled.end(), 0);
    random.Shuffle(shuffled);
    const std::uint64_t bits = random.Bits();

    Random::SetRootSeed(7);
    const int fromStream = Random::ForStream("pinned").Range(0, 1000);

    EXPECT_EQ(ints, (std::vector<int>{6, 4, 0, 2, 1, 8, 6, 4}));
    EXPECT_EQ(floats, (std::vector<float>{-0.452251852f, -0.219458282f, -0.975234509f}));
    EXPECT_EQ(shuffled, (std::vector<int>{1, 3, 5, 4, 2, 0}));
    EXPECT_EQ(bits, 13894429094723042358ull);
    EXPECT_EQ(fromStream, 632);
}

TEST(RandomTest, IntegersCoverTheRangeAndStayInIt) {
    struct Case {
        int min, maxExclusive;
    };
    for (const Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 4}, Case{5, 12},
                         Case{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}}) {
        Random random(1);
        // Widened before subtracting, since the last case spans 4294967295 values and would
        // overflow an int. Only small ranges can be expected to show every value in 2000 draws.
        const bool small = static_cast<long long>(c.maxExclusive) - c.min <= 16;
        std::vector<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.min, c.maxExclusive);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.maxExclusive);
            seen.push_back(value);
        }
        if (small) {
            std::sort(seen.begin(), seen.end());
            seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
            // Sorted and stripped of duplicates, the list holds each value once: for [-3, 4) that
            // makes 7.
            EXPECT_EQ(static_cast<int>(seen.size()), c.maxExclusive - c.min)
                << "every value of [" << c.min << ", " << c.maxExclusive << ") turns up";
        }
    }
    Random random(1);
    EXPECT_EQ(random.Range(4, 4), 4) << "an empty range gives its start";
    EXPECT_EQ(random.Range(4, 2), 4);
}

TEST(RandomTest, IntegersAreEvenlySpread) {
    Random random(99);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[static_cast<size_t>(random.Range(0, 6))];
    }
    for (int count : counts) {
        // Each face should come up about 10000 times; a tenth of that, 1000, is allowed either
        // way.
        EXPECT_NEAR(count, kDraws / 6, kDraws / 60);
    }
}

TEST(RandomTest, FloatsStayInTheClosedRange) {
    Random random(3);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        const float value = random.Range(0.25f, 0.75f);
        ASSERT_GE(value, 0.25f);
        ASSERT_LE(value, 0.75f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // Draws must also come close to both ends, within 0.01, not just stay between them.
    EXPECT_LT(lowest, 0.26f);
    EXPECT_GT(highest, 0.74f);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    // A reversed range gives its start, as the integer version does.
    EXPECT_EQ(random.Range(2.0f, 1.0f), 2.0f);
}

TEST(RandomTest, AShuffleIsAPermutationAndReachesEveryOrder) {
    Random random(5);
    std::vector<std::vector<int>> orders;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list{0, 1, 2};
        random.Shuffle(list);
        orders.push_back(list);
    }
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    // Three elements have 3! = 6 orders, and 600 shuffles leave about 100 for each.
    EXPECT_EQ(orders.size(), 6u);
    std::vector<int> one{9};
    random.Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
    std::vector<int> none;
    random.Shuffle(none);
    EXPECT_TRUE(none.empty());
}

TEST(RandomTest, NamedStreamsStartAgainWhenTheRootSeedIsSet) {
    Random::SetRootSeed(11);
    Random& stream = Random::Stream("test stream");
    const int first = stream.Range(0, 1 << 30);
    // Moves the stream on by one more draw, so the match below shows that setting the seed rewound
    // it.
    stream.Range(0, 10);
    Random::SetRootSeed(11);
    EXPECT_EQ(&Random::Stream("test stream"), &stream) << "a stream keeps its generator";
    EXPECT_EQ(stream.Range(0, 1 << 30), first);
    EXPECT_NE(Random::Stream("another stream").Range(0, 1 << 30), first)
        << "streams of other names draw other values";
    Random::SetRootSeed(12);
    // The reference taken before the reseeding stays usable and now follows the new seed.
    EXPECT_NE(stream.Range(0, 1 << 30), first);
}

}  // namespace
}  // namespace tb
