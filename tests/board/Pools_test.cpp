/*
 * Checks how pooled objects are made, handed out, returned and reset, and that the list shuffle
 * gives real permutations. Two small prefabs are registered for each test, one bare and one that
 * returns itself after half a second; MakePool puts a pool for either into the scene, and the test
 * decides whether to call Initialize. Ready copies form a stack, which explains the order in which
 * they come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "board/ListShuffle.h"
#include "board/ObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "support/HeadlessEngine.h"

namespace tb::test {
namespace {

constexpr const char* kPiece = "Test/Piece";
constexpr const char* kEffect = "Test/Effect";

class PoolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::Register(kPiece, [](GameObject&) {});
        Resources::Register(
            kEffect, [](GameObject& root) { root.AddComponent<AutoKillPooled>().Delay = 0.5f; });
    }
    void TearDown() override { Resources::Clear(); }

    ObjectPool& MakePool(const char* prefab, int size, const char* name = "Pool") {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition({2, 3, 0});
        ObjectPool& pool = object.AddComponent<ObjectPool>();
        pool.Prefab = prefab;
        pool.InitialSize = size;
        return pool;
    }

    // The fixture builds the engine before SetUp and destroys it after TearDown, so the prefabs
    // are registered and cleared while it is alive.
    HeadlessEngine engine;
};

TEST_F(PoolsTest, CopiesAreMadeUpFrontAndReusedLastReturnedFirst) {
    ObjectPool& pool = MakePool(kPiece, 2);
    pool.Initialize();
    EXPECT_EQ(pool.ReadyCount(), 2);
    GameObject* a = pool.GetObject();
    GameObject* b = pool.GetObject();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    for (GameObject* copy : {a, b}) {
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &pool.transform());
        // The bare prefab adds no components, so the link back to the pool is attached when the
        // copy is made.
        ASSERT_NE(copy->GetComponent<PooledObject>(), nullptr);
        EXPECT_EQ(copy->GetComponent<PooledObject>()->Pool, &pool);
    }
    pool.ReturnObject(*a);
    pool.ReturnObject(*b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.GetObject(), b);
    EXPECT_EQ(pool.GetObject(), a);
    // An empty stack makes a new copy rather than failing.
    GameObject* c = pool.GetObject();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(PoolsTest, APoolWithoutCopiesMakesItsFirstOnTheFirstGet) {
    ObjectPool& pool = MakePool(kPiece, 0);
    pool.Initialize();
    EXPECT_EQ(pool.ReadyCount(), 0);
    EXPECT_NE(pool.GetObject(), nullptr);
}

// The second return must be ignored. If the stack held the copy twice, two callers would be given
// the same object. Initialize isn't called here, so the first get also works without it.
TEST_F(PoolsTest, ACopyReturnedTwiceIsHandedOutOnce) {
    ObjectPool& pool = MakePool(kPiece, 0);
    GameObject* copy = pool.GetObject();
    pool.ReturnObject(*copy);
    pool.ReturnObject(*copy);
    EXPECT_EQ(pool.ReadyCount(), 1);
    GameObject* first = pool.GetObject();
    GameObject* second = pool.GetObject();
    EXPECT_EQ(first, copy);
    EXPECT_NE(second, copy);
}

TEST_F(PoolsTest, ResetReturnsEveryHandedOutCopyOfItsOwn) {
    ObjectPool& pool = MakePool(kPiece, 3, "A");
    ObjectPool& other = MakePool(kPiece, 1, "B");
    pool.Initialize();
    other.Initialize();
    std::vector<GameObject*> out = {pool.GetObject(), pool.GetObject()};
    GameObject* foreign = other.GetObject();
    pool.Reset();
    for (GameObject* copy : out) {
        EXPECT_FALSE(copy->activeSelf());
    }
    // Three copies were made and two handed out, so one was still ready and the two returned make
    // three again.
    EXPECT_EQ(pool.ReadyCount(), 3);
    EXPECT_TRUE(foreign->activeSelf()) << "another pool's copy is left alone";
}

TEST_F(PoolsTest, AnEffectReturnsItselfAfterItsDelayEachTimeItIsTaken) {
    ObjectPool& pool = MakePool(kEffect, 1);
    pool.Initialize();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GameObject* effect = pool.GetObject();
        ASSERT_NE(effect, nullptr);
        engine.Frames(29);  // 0.483 s at 60 frames a second
        EXPECT_TRUE(effect->activeSelf());
        // Now 31 frames have passed, 31 / 60 = 0.517 s, just beyond the delay of 0.5. The second
        // round takes the same copy again, so its timer has to start afresh with each get.
        engine.Frames(2);
        EXPECT_FALSE(effect->activeSelf());
        EXPECT_EQ(pool.ReadyCount(), 1);
    }
}

TEST_F(PoolsTest, ShuffleGivesPermutationsAndLeavesShortListsAlone) {
    std::vector<int> empty;
    ListShuffle::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one = {7};
    ListShuffle::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> list = {0, 1, 2};
        ListShuffle::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2}));
        seen.insert(list);
    }
    // With equally likely orders, the chance that 200 shuffles miss one of the six is about 6 *
    // (5/6)^200, or one in 10^15, so the check doesn't fail by luck.
    EXPECT_EQ(seen.size(), 6u) << "every order of three can come out";
}

}  // namespace
}  // namespace tb::test
