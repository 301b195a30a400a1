#include <gtest/gtest.h>

#include <vector>

#include "platform/render/ParticleBudget.h"

namespace tb {
namespace {

// The particles born at these places are drawn at `stride`.
std::vector<int> Drawn(int count, int stride) {
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i) {
        if (ParticleBudget::Draws(i, stride)) {
            drawn.push_back(i);
        }
    }
    return drawn;
}

TEST(ParticleBudgetTest, ABurstThatFitsDrawsAllAndACrowdedOneEverySoManyFromTheFirst) {
    struct Case {
        const char* what;
        double room, heldBefore, pixels;
        int count;
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {"room for all", 1000, 0, 1000, 4, {0, 1, 2, 3}},
        {"room for half", 1000, 500, 1000, 4, {0, 2}},
        {"room for a third of ten", 1000, 700, 1000, 10, {0, 4, 8}},
        {"no room left: the first only", 1000, 1000, 1000, 10, {0}},
        {"more than the whole room: the first only", 100, 0, 5000, 4, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleBudget budget(c.room);
        budget.BeginFrame(1);
        int other = 0;
        if (c.heldBefore > 0) {
            ASSERT_EQ(budget.StrideOf(&other, 1, 1, c.heldBefore), 1);
        }
        int burst = 0;
        const int stride = budget.StrideOf(&burst, 1, c.count, c.pixels);
        EXPECT_EQ(Drawn(c.count, stride), c.drawn);
        EXPECT_LE(budget.Held(), std::max(c.room, c.heldBefore + c.pixels / c.count) + 1e-9);
    }
}

TEST(ParticleBudgetTest, AStrideHoldsForABurstsLifeAndItsShareGoesWithIt) {
    ParticleBudget budget(1000);
    int early = 0, late = 0;
    budget.BeginFrame(1);
    EXPECT_EQ(budget.StrideOf(&early, 1, 4, 1000), 1);
    EXPECT_EQ(budget.StrideOf(&late, 1, 4, 1000), 4) << "a crowded frame thins the newcomer";
    // Asked again (the draw after the prepare, the frames after), each keeps
    // its stride: no particle comes and goes while it flies.
    for (std::uint64_t frame = 1; frame <= 3; ++frame) {
        budget.BeginFrame(frame);
        EXPECT_EQ(budget.StrideOf(&early, 1, 4, 10), 1);
        EXPECT_EQ(budget.StrideOf(&late, 1, 4, 10), 4);
    }
    // The early burst is no longer drawn: its share goes after a frame
    // without it, and the late one, played again, gets all it asks for.
    budget.BeginFrame(4);
    EXPECT_EQ(budget.StrideOf(&late, 1, 4, 1000), 4);
    budget.BeginFrame(5);
    EXPECT_EQ(budget.StrideOf(&late, 1, 4, 1000), 4);
    EXPECT_EQ(budget.StrideOf(&late, 2, 4, 1000), 1) << "a new play asks anew";
    EXPECT_DOUBLE_EQ(budget.Held(), 1000);
}

}  // namespace
}  // namespace tb
