/*
 * Checks the pool of voices that plays sound effects, the static SoundPlayer in front of it and
 * the rules for reading the stored switches. A request goes from SoundPlayer to the live
 * SoundSystem, which finds the name in its collections and takes a voice that returns to the pool
 * shortly after the clip ends. The order of setup matters: the system must start and fill its pool
 * before SoundPlayer is initialized. The last test needs no system and works on the stored values
 * alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scenes.h"
#include "sound/SoundCollection.h"
#include "sound/SoundFx.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundSettings.h"
#include "sound/SoundSystem.h"
#include "support/LogCapture.h"
#include "support/SoundFixture.h"

namespace tb {
namespace {

class SoundSystemTest : public test::SoundFixture {
  protected:
    // Makes a system that knows only Connect, TileMatch and Rain, spread over two collections, so
    // other names count as unknown.
    SoundSystem& MakeSystem() {
        GameObject& object = GameObject::Create("SoundSystem");
        auto& system = object.AddComponent<SoundSystem>(std::vector<SoundCollection>{
            SoundCollection::Load({"Connect", "TileMatch"}), SoundCollection::Load({"Rain"})});
        engine.Frames(1);  // Start fills the pool
        SoundPlayer::Initialize();
        // Empties the record last, so the tests count only the sounds they ask for themselves.
        audio.ClearRecord();
        return system;
    }
};

// Starting the system fills in only what is absent: sound_enabled becomes 1, while the stored 0
// for music stays.
TEST_F(SoundSystemTest, FirstSceneStoresBothSettingsAsOnButKeepsStoredOnes) {
    Prefs::SetInt("music_enabled", 0);
    MakeSystem();
    EXPECT_EQ(Prefs::GetInt("sound_enabled", -1), 1);
    EXPECT_EQ(Prefs::GetInt("music_enabled", -1), 0);
}

TEST_F(SoundSystemTest, EffectsPlayOnlyWhenSoundIsExactlyOne) {
    struct Case {
        int stored;
        bool plays;
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        MakeSystem();
        // Written after the system has started, which shows that the switch is read when an effect
        // is played and not remembered from the start.
        Prefs::SetInt("sound_enabled", c.stored);
        SoundPlayer::PlaySoundFx("Connect");
        // Discards the Connect play, so the count below covers TileMatch alone: 1 if effects play,
        // otherwise 0.
        test::SoundFixture::audio.ClearRecord();
        SoundPlayer::PlaySoundFx("TileMatch");
        EXPECT_EQ(audio.Started().size(), c.plays ? 1u : 0u);
    }
}

TEST_F(SoundSystemTest, EffectsOverlapEachOnItsOwnVoice) {
    SoundSystem& system = MakeSystem();
    // Asks for two more voices than the pool starts with, so it has to grow. Reusing a busy voice
    // would show up as an entry in Stopped.
    for (int i = 0; i < SoundSystem::kInitialVoices + 2; ++i) {
        SoundPlayer::PlaySoundFx("Connect");
    }
    EXPECT_EQ(audio.Audible("Connect"), SoundSystem::kInitialVoices + 2);
    EXPECT_EQ(system.VoicesInUse(), SoundSystem::kInitialVoices + 2);
    EXPECT_TRUE(audio.Stopped().empty());
}

TEST_F(SoundSystemTest, VoiceReturnsToItsPoolATenthOfASecondAfterTheClipEnds) {
    SoundSystem& system = MakeSystem();
    const double start = engine.Time();
    SoundPlayer::PlaySoundFx("Connect");
    // The two loops stop on either side of the release, due at about 0.6 s: at 0.55 s the voice is
    // still taken, by 0.65 s it is free. They follow engine time, so the test does not depend on
    // the length of a frame.
    while (engine.Time() - start < 0.55) {
        engine.Frames(1);
    }
    EXPECT_EQ(system.VoicesInUse(), 1);
    while (engine.Time() - start < 0.65) {
        engine.Frames(1);
    }
    EXPECT_EQ(system.VoicesInUse(), 0);
    EXPECT_EQ(audio.Audible("Connect"), 0);
}

TEST_F(SoundSystemTest, StoppingANameStopsEveryVoiceOfItAndNothingElse) {
    SoundSystem& system = MakeSystem();
    SoundPlayer::PlaySoundFx("Rain");
    SoundPlayer::PlaySoundFx("Rain");
    SoundPlayer::PlaySoundFx("Connect");
    SoundPlayer::StopSoundFx("Rain");
    EXPECT_EQ(audio.Audible("Rain"), 0);
    EXPECT_EQ(audio.Audible("Connect"), 1);
    // The record holds one entry for each voice stopped, so two overlapping plays of Rain appear
    // as two entries.
    EXPECT_EQ(audio.Stopped(), (std::vector<std::string>{"Rain", "Rain"}));
    EXPECT_EQ(system.VoicesInUse(), 1);
    // The freed voices are taken again.
    SoundPlayer::PlaySoundFx("Rain");
    // An unchanged pool size shows that a freed voice was used and no new one was added.
    EXPECT_EQ(system.PoolSize(), SoundSystem::kInitialVoices);
}

TEST_F(SoundSystemTest, UnknownNamesPlayNothingAndAreLoggedOnce) {
    MakeSystem();
    test::LogCapture log;
    SoundPlayer::PlaySoundFx("NoSuchEffect");
    SoundPlayer::PlaySoundFx("Ice");  // a game effect missing from these collections
    SoundPlayer::PlaySoundFx("Ice");
    EXPECT_TRUE(audio.Started().empty());
    // Three plays but two names: NoSuchEffect gives one line, and the second Ice adds none.
    EXPECT_EQ(log.Warnings().size(), 2u) << "one line a name, not one a play";
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"Ice\"", "plays nothing"}), 1);
}

TEST_F(SoundSystemTest, TheMenusSystemHearsTheInterfaceAndTheShop) {
    // Buttons, popups, rewards, refills, coins and unlocks sound on the menu
    // and the map too, not only in the game; so does the shop.
    GameObject& object = GameObject::Create("SoundSystem");
    // Given no collections, the system falls back on its own default set, which is what this test
    // examines.
    object.AddComponent<SoundSystem>();
    engine.Frames(1);
    SoundPlayer::Initialize();
    audio.ClearRecord();
    const std::vector<std::string> names = {"ButtonClick",      "PopupOpen",     "PopupClose",
                                            "DailyReward",      "LivesRefill",   "Coin",
                                            "UnlockLevelSound", "BuyCoinsButton"};
    for (const std::string& name : names) {
        SoundPlayer::PlaySoundFx(name);
    }
    // Compares the order as well as the names, so each effect must have started exactly once, in
    // the order asked.
    EXPECT_EQ(audio.Started(), names);
}

TEST_F(SoundSystemTest, SwitchingSoundOffLetsSoundingEffectsPlayOn) {
    MakeSystem();
    SoundPlayer::PlaySoundFx("Rain");
    SoundPlayer::SetSoundEnabled(false);
    EXPECT_EQ(Prefs::GetInt("sound_enabled", -1), 0);
    EXPECT_EQ(audio.Audible("Rain"), 1);
    // The first Rain is still sounding, so the count stays at 1 only if this second request is
    // refused.
    SoundPlayer::PlaySoundFx("Rain");
    EXPECT_EQ(audio.Audible("Rain"), 1);
}

TEST_F(SoundSystemTest, WithoutALiveSystemRequestsDoNothingButSwitchesStillStore) {
    MakeSystem();
    // The system belongs to its scene and goes with it, unlike the app-wide SoundManager.
    // SoundPlayer must then report no system instead of keeping a pointer to the destroyed one.
    Scenes::Load(1);
    engine.Frames(2);
    EXPECT_EQ(SoundPlayer::InUse(), nullptr);
    SoundPlayer::PlaySoundFx("Connect");
    SoundPlayer::StopSoundFx("Connect");
    EXPECT_TRUE(audio.Started().empty());
    // The setters write to Prefs themselves, so a choice made while no system is alive is still
    // there for the next one.
    SoundPlayer::SetSoundEnabled(false);
    SoundPlayer::SetMusicEnabled(false);
    EXPECT_EQ(Prefs::GetInt("sound_enabled", -1), 0);
    EXPECT_EQ(Prefs::GetInt("music_enabled", -1), 0);
}

TEST_F(SoundSystemTest, DeactivatingTheSceneObjectCancelsPendingReleases) {
    // A voice whose object goes away mid-clip stops with it and never
    // returns to a pool that no longer exists.
    SoundSystem& system = MakeSystem();
    SoundPlayer::PlaySoundFx("Connect");
    system.gameObject().SetActive(false);
    EXPECT_EQ(audio.Audible("Connect"), 0);
    // Keeps the engine running so that a release left pending would have its chance to fire.
    engine.Frames(60);
}

// The two switches read the same way wherever they are read: absent is on,
// 1 on, anything else off; an old save's "Sound" text counts only while
// "sound_enabled" is absent, and storing the defaults keeps what it says.
TEST(SoundSettingsTest, OneReadingRuleForBothSwitchesAndAnOldSavesSoundText) {
    struct Case {
        const char* name;
        // An empty optional means that neither switch is stored, which is different from a stored
        // 0.
        std::optional<int> stored;
        const char* oldText;
        bool on;
    };
    for (const Case& c : {Case{"absent", std::nullopt, nullptr, true}, Case{"on", 1, nullptr, true},
                          Case{"off", 0, nullptr, false}, Case{"damaged", 7, nullptr, false},
                          Case{"old save, off", std::nullopt, "false", false},
                          Case{"old save, on", std::nullopt, "true", true},
                          Case{"the switch wins", 1, "false", true}}) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"sound_enabled", "music_enabled", "Sound"}) {
            Prefs::DeleteKey(key);
        }
        if (c.stored) {
            Prefs::SetInt("sound_enabled", *c.stored);
            Prefs::SetInt("music_enabled", *c.stored);
        }
        if (c.oldText) {
            Prefs::SetString("Sound", c.oldText);
        }
        EXPECT_EQ(SoundSettings::SoundOn(), c.on);
        // The old text concerns effects only. With "false" stored and both switches absent, sound
        // is off while music is still on, so c.on would be the wrong expectation for music in
        // those cases.
        if (!c.oldText) {
            EXPECT_EQ(SoundSettings::MusicOn(), c.on);
        }
        // Storing a plain 1 for an absent switch would turn sound back on for an old save that
        // says "false", so the default has to be taken from the old text when there is one.
        SoundSettings::StoreDefaults();
        EXPECT_EQ(SoundSettings::SoundOn(), c.on) << "storing the defaults keeps the switch";
        EXPECT_EQ(Prefs::GetString("Sound", "none"), c.oldText ? c.oldText : "none")
            << "the old text is never written";
    }
}

}  // namespace
}  // namespace tb
