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

TEST(ParticleBudgetTest, ABurstThatFitsDrawsAllAndOneInACrowdEverySoManyFromTheFirst) {
    struct Case {
        const char* what;
        double room, heldBefore, pixels;
        int count;
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {"room for all", 1000, 0, 1000, 4, {0, 1, 2, 3}},
        {"a crowd twice the room", 1000, 1000, 1000, 4, {0, 2}},
        {"a crowd thrice the room", 1000, 2000, 1000, 10, {0, 3, 6, 9}},
        {"a crowd beyond all particles: the first only", 100, 0, 5000, 4, {0}},
        {"no room at all: the first only", 0, 0, 10, 3, {0}},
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
        EXPECT_DOUBLE_EQ(budget.Held(), c.heldBefore + c.pixels);
    }
}

TEST(ParticleBudgetTest, AStrideHoldsForABurstsLifeAndItsShareGoesWithIt) {
    ParticleBudget budget(1000);
    int early = 0, late = 0;
    budget.BeginFrame(1);
    EXPECT_EQ(budget.StrideOf(&early, 1, 4, 1000), 1);
    EXPECT_EQ(budget.StrideOf(&late, 1, 4, 1000), 2) << "a crowd twice the room thins the newcomer";
    // Asked again (the draw after the prepare, the frames after), each keeps
    // its stride: no particle comes and goes while it flies.
    for (std::uint64_t frame = 1; frame <= 3; ++frame) {
        budget.BeginFrame(frame);
        EXPECT_EQ(budget.StrideOf(&early, 1, 4, 10), 1);
        EXPECT_EQ(budget.StrideOf(&late, 1, 4, 10), 2);
    }
    // The early burst is no longer drawn: its share goes after a frame
    // without it, and the late one, played again, gets all it asks for.
    budget.BeginFrame(4);
    EXPECT_EQ(budget.StrideOf(&late, 1, 4, 1000), 2);
    budget.BeginFrame(5);
    EXPECT_EQ(budget.StrideOf(&late, 1, 4, 1000), 2);
    EXPECT_EQ(budget.StrideOf(&late, 2, 4, 1000), 1) << "a new play asks anew";
    EXPECT_DOUBLE_EQ(budget.Held(), 1000);
}

}  // namespace
}  // namespace tb
