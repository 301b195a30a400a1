#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

// Notes its Start and Update calls; an optional action runs in its Update
// (once) or its Start.
class Step : public Behaviour {
  public:
    Step(std::string label, std::vector<std::string>& log) : label_(std::move(label)), log_(log) {}
    void Start() override {
        log_.push_back(label_ + ".Start");
        if (onStart) {
            std::exchange(onStart, nullptr)();
        }
    }
    void Update() override {
        log_.push_back(label_ + ".Update");
        if (onUpdate) {
            std::exchange(onUpdate, nullptr)();
        }
    }
    std::function<void()> onStart, onUpdate;

  private:
    std::string label_;
    std::vector<std::string>& log_;
};

// The frame's first-run and update steps walk only enabled behaviours of
// active objects, in creation order, and keep the order rules while the
// walk itself turns objects on and off.
class FrameWalkTest : public ::testing::Test {
  protected:
    Step& Add(const std::string& label, bool active = true) {
        GameObject& object = GameObject::Create(label);
        object.SetActive(active);
        object.AddComponent<SpriteRenderer>("tile_color1");  // a plain component before it
        return object.AddComponent<Step>(label, log);
    }
    std::vector<std::string> Frame() {
        log.clear();
        engine.Frames(1);
        return log;
    }

    test::HeadlessEngine engine;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(FrameWalkTest, BehavioursRunInCreationOrderAndInactiveOnesNotAtAll) {
    Add("a");
    Add("sleeping", false);
    Step& b = Add("b");
    Add("c");
    EXPECT_EQ(Frame(),
              (Lines{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update"}));
    b.SetEnabled(false);
    EXPECT_EQ(Frame(), (Lines{"a.Update", "c.Update"}));
    b.SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"a.Update", "b.Update", "c.Update"})) << "started once only";
}

TEST_F(FrameWalkTest, ABehaviourTurnedOnAheadOfTheWalkRunsInTheSamePassOneBehindItWaits) {
    Step& early = Add("early");
    Step& first = Add("first");
    Step& late = Add("late");
    Frame();
    early.gameObject().SetActive(false);
    late.gameObject().SetActive(false);
    Frame();
    first.onUpdate = [&] {
        early.gameObject().SetActive(true);
        late.gameObject().SetActive(true);
    };
    EXPECT_EQ(Frame(), (Lines{"first.Update", "late.Update"}));
    EXPECT_EQ(Frame(), (Lines{"early.Update", "first.Update", "late.Update"}));
    // Turned off during the walk, ahead of it: skipped at once.
    first.onUpdate = [&] { late.gameObject().SetActive(false); };
    EXPECT_EQ(Frame(), (Lines{"early.Update", "first.Update"}));
}

TEST_F(FrameWalkTest, StartWaitsForTheFirstActiveFrameAndObjectsMadeByAStartStartAtOnce) {
    Step& dormant = Add("dormant", false);
    Step& maker = Add("maker");
    maker.onStart = [&] { Add("made"); };
    EXPECT_EQ(Frame(), (Lines{"maker.Start", "made.Start", "maker.Update", "made.Update"}));
    // Made during the updates: its Start comes in the next frame.
    maker.onUpdate = [&] { Add("later"); };
    EXPECT_EQ(Frame(), (Lines{"maker.Update", "made.Update"}));
    EXPECT_EQ(Frame(), (Lines{"later.Start", "maker.Update", "made.Update", "later.Update"}));
    dormant.gameObject().SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"dormant.Start", "dormant.Update", "maker.Update", "made.Update",
                              "later.Update"}));
}

TEST_F(FrameWalkTest, ADestroyedObjectIsNoLongerWalked) {
    Step& a = Add("a");
    Add("b");
    Frame();
    a.onUpdate = [&] { GameObject::Destroy(a.gameObject()); };
    EXPECT_EQ(Frame(), (Lines{"a.Update", "b.Update"}));
    EXPECT_EQ(Frame(), (Lines{"b.Update"}));
}

}  // namespace
}  // namespace tb
