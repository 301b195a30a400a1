#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/backend/sdl/HeapTrim.h"

namespace tb {
namespace {

constexpr size_t kMiB = 1u << 20;

// The heap is trimmed when the caches hold a good deal less than at their
// high mark since the last trim: not for small drops, nor twice for one drop,
// and a new high mark counts from there.
TEST(HeapTrimTest, TrimsOnceForEachGoodDealDroppedBelowTheMark) {
    struct Step {
        size_t held;
        bool trimmed;
    };
    const std::vector<Step> steps = {
        {8 * kMiB, false},              // the first mark
        {8 * kMiB - kMiB / 2, false},   // a small drop
        {7 * kMiB, true},               // a megabyte below the mark
        {7 * kMiB, false},              // nothing dropped since
        {6 * kMiB + kMiB / 2, false},   // half a megabyte below the new mark
        {12 * kMiB, false},             // a new high mark
        {11 * kMiB + kMiB / 2, false},  // a small drop below it
        {3 * kMiB, true},               // a scene's textures gone
        {3 * kMiB - HeapTrim::kLeastDropBytes + 1, false},
    };
    HeapTrim trim;
    for (size_t i = 0; i < steps.size(); ++i) {
#if defined(__GLIBC__)
        EXPECT_EQ(trim.Note(steps[i].held), steps[i].trimmed) << "step " << i;
#else
        EXPECT_FALSE(trim.Note(steps[i].held)) << "step " << i;
#endif
    }
}

}  // namespace
}  // namespace tb
