/*
 * Checks Physics2D point queries against box and circle colliders placed in a headless engine.
 * Objects are created directly in the world and queried right away, with no simulation step in
 * between, so a query has to see the current position, scale and active state.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

// The engine is a member, so each test starts with a new one and sees no colliders from another
// test. MakeBox uses the layer name as object name too; its default box reaches 0.5 to each side
// of the centre.
class PhysicsTest : public ::testing::Test {
  protected:
    test::HeadlessEngine app;
    GameObject& MakeBox(const char* layer, Vec3 at, Vec2 size = {1, 1}) {
        GameObject& object = GameObject::Create(layer);
        object.SetLayer(Layers::NameToLayer(layer));
        object.transform().localPosition = at;
        object.AddComponent<BoxCollider2D>(size);
        return object;
    }
};

TEST_F(PhysicsTest, PointQueriesFilterByLayerAndCapTheHits) {
    MakeBox("Slot", {0, 0, 0});
    GameObject& tile = MakeBox("Tile", {0, 0, 0});
    MakeBox("Tile", {0.2f, 0, 0});
    // Two tiles cover the point, but the array has one slot, so its size limits the count to 1.
    std::array<Collider2D*, 1> one{};
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0.1f, 0.1f}, one, Layers::GetMask({"Tile"})), 1);
    std::array<Collider2D*, 8> many{};
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0.1f, 0.1f}, many, Layers::GetMask({"Tile"})), 2);
    EXPECT_EQ(
        Physics2D::OverlapPointNonAlloc({0.1f, 0.1f}, many, Layers::GetMask({"Tile", "Slot"})), 3);
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0.1f, 0.1f}, many, Layers::GetMask({"Blocker"})), 0);
    tile.SetActive(false);
    // x = -0.4 is inside the first tile (-0.5 to 0.5) but left of the second (-0.3 to 0.7), so
    // only the deactivated tile could have been hit.
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({-0.4f, 0}, many, Layers::GetMask({"Tile"})), 0)
        << "inactive colliders are not hit";
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsScaleAndShape) {
    GameObject& box = MakeBox("Tile", {5, 5, 0});
    // Scaled after the collider was added: the half size becomes 0.5 * 2 = 1 and the box spans 4
    // to 6, so 5.9 hits and 6.1 misses.
    box.transform().localScale = {2, 2, 1};
    EXPECT_NE(Physics2D::OverlapPoint({5.9f, 5.9f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({6.1f, 5}), nullptr);
    GameObject& round = GameObject::Create("Round");
    round.transform().localPosition = {-5, 0, 0};
    round.AddComponent<CircleCollider2D>(1.0f);
    // The offset (0.6, 0.6) is about 0.85 from the centre, within radius 1. The next one, (0.8,
    // 0.8), is about 1.13 away: outside the circle though still inside its bounding square.
    EXPECT_NE(Physics2D::OverlapPoint({-5.6f, 0.6f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-5.8f, 0.8f}), nullptr) << "outside the circle's corner";
}

}  // namespace
}  // namespace tb
