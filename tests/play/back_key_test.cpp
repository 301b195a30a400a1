/*
 * Loads scene 3, the game, in a headless engine and checks that a queued back press leads to scene
 * 2, the level map, within three frames.
 */
#include <gtest/gtest.h>

#include "app/SceneTable.h"
#include "platform/core/Scenes.h"
#include "platform/input/Keys.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

TEST(BackKeyTest, BackInTheGameSceneOpensTheLevelMap) {
    test::HeadlessEngine headless;
    RegisterScenes();
    Scenes::Load(3);
    headless.Frames(3);
    ASSERT_EQ(Scenes::ActiveIndex(), 3);

    Keys::QueueBack();
    headless.Frames(3);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
}

}  // namespace
}  // namespace tb
