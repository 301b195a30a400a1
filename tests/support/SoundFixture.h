#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/HeadlessAudio.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/prefs/Prefs.h"
#include "support/HeadlessEngine.h"

namespace tb::test {

// A headless engine with a recording audio device whose clips need no files,
// and (as every test) an empty settings store.
class SoundFixture : public ::testing::Test {
  protected:
    SoundFixture() {
        Audio::Use(&audio);
        for (const char* name : {"Connect", "TileMatch", "Rain", "music_loop", "ButtonClick",
                                 "ResultPanel", "HammerSound"}) {
            audio.AddClip(name, 0.5f);
        }
    }
    ~SoundFixture() override { Audio::Use(nullptr); }

    HeadlessAudio audio;
    HeadlessEngine engine;
};

}  // namespace tb::test
