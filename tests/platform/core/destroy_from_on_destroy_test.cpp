/*
 * Checks that an object's OnDestroy may itself destroy another object, and that one frame then
 * clears both. The owner's hook marks the partner while the owner is being removed, and a counter
 * outside both objects shows that the partner's own hook ran exactly once.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

// Destroys another object when its own goes, as a service destroys the
// backdrop it made.
class DestroysPartner : public Behaviour {
  public:
    GameObject* partner = nullptr;
    int* partnerHooks = nullptr;
    void OnDestroy() override { GameObject::Destroy(*partner); }
};

class CountsDestroy : public Behaviour {
  public:
    int* count = nullptr;
    void OnDestroy() override { ++*count; }
};

TEST(DestroyFromOnDestroyTest, AnObjectDestroyedByAnotherOnDestroyGoesInTheNextPassWithItsHooks) {
    test::HeadlessEngine engine;
    int partnerDestroyed = 0;
    GameObject& partner = GameObject::Create("Partner");
    partner.AddComponent<CountsDestroy>().count = &partnerDestroyed;
    GameObject& owner = GameObject::Create("Owner");
    owner.AddComponent<DestroysPartner>().partner = &partner;
    // Both objects live through a whole frame first, so the destroy acts on running objects.
    engine.Frames(1);
    GameObject::Destroy(owner);
    engine.Frames(1);
    EXPECT_EQ(partnerDestroyed, 1);
    EXPECT_EQ(SceneGraph::Current().Find("Partner"), nullptr);
    EXPECT_EQ(SceneGraph::Current().Find("Owner"), nullptr);
}

}  // namespace
}  // namespace tb
