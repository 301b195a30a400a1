#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/backend/sdl/HeapTrim.h"

namespace tb {
namespace {

constexpr size_t kMiB = 1u << 20;
constexpr int kApart = HeapTrim::kLeastFramesApart;

// The heap is trimmed when the caches hold a good deal less than at their
// high mark since the last trim: not for small drops, nor twice for one drop,
// a new high mark counts from there, and a drop soon after a trim waits for
// its turn instead of being forgotten.
TEST(HeapTrimTest, TrimsOnceForEachGoodDealDroppedBelowTheMark) {
    struct Step {
        int framesAfter;  // frames since the step before, holding what it held
        size_t held;
        bool trimmed;
    };
    const std::vector<Step> steps = {
        {0, 8 * kMiB, false},                   // the first mark
        {1, 8 * kMiB - kMiB / 2, false},        // a small drop
        {1, 7 * kMiB, true},                    // a megabyte below the mark
        {kApart, 7 * kMiB, false},              // nothing dropped since
        {1, 6 * kMiB + kMiB / 2, false},        // half a megabyte below the new mark
        {1, 12 * kMiB, false},                  // a new high mark
        {kApart, 11 * kMiB + kMiB / 2, false},  // a small drop below it
        {1, 3 * kMiB, true},                    // a scene's textures gone
        {1, 9 * kMiB, false},                   // the next scene's made
        {1, 2 * kMiB, false},                   // and gone again at once: too soon
        {kApart - 3, 2 * kMiB, false},          // still waiting
        {1, 2 * kMiB, true},                    // its turn
        {kApart, 2 * kMiB - HeapTrim::kLeastDropBytes + 1, false},
    };
    HeapTrim trim;
    size_t held = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        for (int frame = 1; frame < steps[i].framesAfter; ++frame) {
            ASSERT_FALSE(trim.Note(held)) << "waiting before step " << i;
        }
        held = steps[i].held;
#if defined(__GLIBC__)
        EXPECT_EQ(trim.Note(held), steps[i].trimmed) << "step " << i;
#else
        EXPECT_FALSE(trim.Note(held)) << "step " << i;
#endif
    }
}

}  // namespace
}  // namespace tb
