/*
 * Checks how the two music sources, the effects and their stored switches act together. OpenMenu
 * builds a sound system, an app-wide manager and the background music; the tests then flip
 * switches or play clips and ask the fixture's audio record what can be heard. The switches live
 * in Prefs, so a value stored before the objects start decides how they start. The manager and the
 * music survive scene loads and tolerate no second copy, which also shapes how the tests clean up.
 */
#include <gtest/gtest.h>

#include "platform/core/Scenes.h"
#include "shell/PlaySound.h"
#include "shell/SoundManager.h"
#include "shell/SoundSwitches.h"
#include "sound/BackgroundMusic.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundSystem.h"
#include "support/SoundFixture.h"

namespace tb {
namespace {

class MusicTest : public test::SoundFixture {
  protected:
    // The menu scene: effects, the app-wide manager and the game's music.
    void OpenMenu() {
        GameObject::Create("SoundSystem")
            .AddComponent<SoundSystem>(
                std::vector<SoundCollection>{SoundCollection::Load({"Connect"})});
        manager = &GameObject::Create("SoundManager").AddComponent<SoundManager>();
        music = &GameObject::Create("BackgroundMusic").AddComponent<BackgroundMusic>();
        // The system has to start before SoundPlayer is initialized, so a frame runs between
        // creating the objects and the call below.
        engine.Frames(1);
        SoundPlayer::Initialize();
    }

    // Both pointers are null until OpenMenu or a test sets them. The objects belong to the scene
    // graph, so these must not be deleted here.
    SoundManager* manager = nullptr;
    BackgroundMusic* music = nullptr;
};

TEST_F(MusicTest, MusicPlaysOnStartWhenOn) {
    OpenMenu();
    EXPECT_TRUE(manager->audioForMusic->isPlaying());
    EXPECT_TRUE(music->audioSource->isPlaying());
    EXPECT_FALSE(music->audioSource->mute());
}

TEST_F(MusicTest, StoredOffKeepsBothMusicSourcesSilentFromTheStart) {
    // Stored before OpenMenu because the sources read it as they start.
    Prefs::SetInt("music_enabled", 0);
    OpenMenu();
    EXPECT_FALSE(manager->audioForMusic->isPlaying());
    EXPECT_TRUE(music->audioSource->mute());
    EXPECT_EQ(audio.Audible("music_loop"), 0);
}

// The two sources go silent in different ways: the background music is muted, while the manager's
// source is stopped and has to be played again. Both loop a clip named music_loop, so 2 audible
// means one on each source.
TEST_F(MusicTest, MusicSwitchMutesAndStopsThenUnmutesAndRestarts) {
    OpenMenu();
    EXPECT_FALSE(SoundSwitches::ToggleMusic());
    // The default of -1 tells an absent key from a stored 0.
    EXPECT_EQ(Prefs::GetInt("music_enabled", -1), 0);
    EXPECT_TRUE(music->audioSource->mute());
    EXPECT_FALSE(manager->audioForMusic->isPlaying());
    EXPECT_EQ(audio.Audible("music_loop"), 0);

    EXPECT_TRUE(SoundSwitches::ToggleMusic());
    EXPECT_EQ(Prefs::GetInt("music_enabled", -1), 1);
    EXPECT_FALSE(music->audioSource->mute());
    EXPECT_TRUE(manager->audioForMusic->isPlaying());
    EXPECT_EQ(audio.Audible("music_loop"), 2);
}

TEST_F(MusicTest, SoundSwitchStoresAndTouchesNoSource) {
    OpenMenu();
    EXPECT_FALSE(SoundSwitches::ToggleSound());
    EXPECT_EQ(Prefs::GetInt("sound_enabled", -1), 0);
    EXPECT_TRUE(manager->audioForMusic->isPlaying());
    // The switch is tried on both routes an effect can take, through SoundPlayer and through the
    // manager; the sum is 0 only if neither gave a sound.
    SoundPlayer::PlaySoundFx("Connect");
    manager->OnButtonClickSound();
    EXPECT_EQ(audio.Audible("Connect") + audio.Audible("ButtonClick"), 0);
    EXPECT_TRUE(SoundSwitches::ToggleSound());
    manager->OnButtonClickSound();
    EXPECT_EQ(audio.Audible("ButtonClick"), 1);
}

// PlaySound uses one source for its clips, so the hammer replaces the result panel. The button
// click has a source of its own and cuts off nothing, which leaves the counts at 0, 1 and 1.
TEST_F(MusicTest, ANewEffectOnTheSameSourceCutsOffThePreviousOne) {
    OpenMenu();
    manager->PlaySound(manager->resultPanel);
    manager->PlaySound(manager->hammerSound);
    manager->OnButtonClickSound();
    EXPECT_EQ(audio.Audible("ResultPanel"), 0);
    EXPECT_EQ(audio.Audible("HammerSound"), 1);
    EXPECT_EQ(audio.Audible("ButtonClick"), 1);
}

// The effects switch is "sound_enabled"; an old save's "Sound" text is read
// only while that is absent.
TEST_F(MusicTest, EffectsFollowTheSoundSwitchAndAnOldSavesSoundText) {
    struct Case {
        const char* name;
        int stored;  // -1: absent
        const char* oldText;
        bool plays;
    };
    for (Case c : {Case{"switched on", 1, nullptr, true}, Case{"switched off", 0, nullptr, false},
                   Case{"the switch wins over an old text", 1, "false", true},
                   Case{"an old save with sound off", -1, "false", false},
                   Case{"an old save with sound on", -1, "true", true},
                   Case{"a fresh install", -1, nullptr, true}}) {
        SCOPED_TRACE(c.name);
        // Prefs keep their values from one case to the next, so both keys are removed before this
        // case stores its own.
        Prefs::DeleteKey("sound_enabled");
        Prefs::DeleteKey("Sound");
        if (c.stored >= 0) {
            Prefs::SetInt("sound_enabled", c.stored);
        }
        if (c.oldText) {
            Prefs::SetString("Sound", c.oldText);
        }
        manager = &GameObject::Create("SoundManager").AddComponent<SoundManager>();
        engine.Frames(1);
        manager->PlaySound(manager->hammerSound);
        EXPECT_EQ(audio.Audible("HammerSound"), c.plays ? 1 : 0);
        manager->PauseSound(std::nullopt);
        EXPECT_EQ(audio.Audible("HammerSound"), 0);
        // Resuming brings back only what was paused: with the effect switched off nothing had been
        // playing, and the count stays 0.
        manager->ResumeSound();
        EXPECT_EQ(audio.Audible("HammerSound"), c.plays ? 1 : 0);
        manager->StopSound();
        // The manager has to be gone before the next case creates one, or the new one would count
        // as a duplicate and be dropped. The frame lets the destruction take effect.
        GameObject::Destroy(manager->gameObject());
        engine.Frames(1);
    }
}

TEST_F(MusicTest, OneManagerAndOneMusicLiveAcrossScenes) {
    OpenMenu();
    Scenes::Load(1);
    engine.Frames(2);
    ASSERT_EQ(SoundManager::Instance, manager);
    // These are second copies beside the surviving ones. They must remove themselves, leave
    // Instance pointing to the first manager and add no music, so 2 loops stay audible and not 4.
    GameObject::Create("SoundManager").AddComponent<SoundManager>();
    GameObject::Create("BackgroundMusic").AddComponent<BackgroundMusic>();
    engine.Frames(2);
    auto& graph = SceneGraph::Current();
    EXPECT_EQ(graph.FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(graph.FindObjectsOfType<BackgroundMusic>().size(), 1u);
    EXPECT_EQ(SoundManager::Instance, manager);
    EXPECT_EQ(audio.Audible("music_loop"), 2);
}

TEST_F(MusicTest, PlaySoundForwardsAuthoredEvents) {
    // Builds its own system because the one in OpenMenu loads only Connect, and this test needs
    // Rain.
    GameObject::Create("SoundSystem")
        .AddComponent<SoundSystem>(std::vector<SoundCollection>{SoundCollection::Load({"Rain"})});
    engine.Frames(1);
    SoundPlayer::Initialize();
    auto& events = GameObject::Create("Button").AddComponent<PlaySound>();
    events.Play("Rain");
    EXPECT_EQ(audio.Audible("Rain"), 1);
    events.Stop("Rain");
    EXPECT_EQ(audio.Audible("Rain"), 0);
}

}  // namespace
}  // namespace tb
