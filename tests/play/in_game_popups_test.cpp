/*
 * Runs the real game scene on a headless engine and checks how popups, input lock, lives, coins
 * and scene changes answer to buttons, the Back key and the app going away. A typical test writes
 * a level record into a temporary folder, starts the level, steps a fixed number of frames, then
 * taps a named part of the top popup or calls the screen directly. Results are read back from the
 * popup list, the systems and the stored preferences. Preferences and global run state outlive a
 * single call, so the fixture sets them up before each test. Helpers that go through the game
 * screen need its scene to be active.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/SceneTable.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/FileUtils.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/input/Keys.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "play/GameConfigurationInUse.h"
#include "play/GameScreen.h"
#include "play/GameWidgetsLayout.h"
#include "play/LevelGoalsPopup.h"
#include "play/PausePopup.h"
#include "play/PowerupNames.h"
#include "play/PowerupPopups.h"
#include "play/PowerupSelection.h"
#include "play/StartLevel.h"
#include "progress/CoinsSystem.h"
#include "progress/LivesSystem.h"
#include "services/GlobalVariables.h"
#include "shell/MessagePopups.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/PopupTemplates.h"
#include "shell/ScreenTransition.h"
#include "shell/SpriteSwapper.h"
#include "support/GoalRecords.h"
#include "support/HeadlessEngine.h"
#include "support/LevelRecords.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// One chain of three in the middle row, blockers and a collectible around it.
const Rows kBoard = {{"C1", "C2", "C1", "B1"},
                     {"C0", "C0", "C0", "C2/1"},
                     {"C2", "C1", "C2", "K2"},
                     {"C1", "C2", "C1", "C2"}};

// The game scene of the real app on a headless engine, playing levels
// written into a folder of their own; the player holds one unit of each
// powerup (so no free one is handed out) and five lives.
class InGameTest : public ::testing::Test {
  protected:
    // The engine and the folder are members, so both exist by the time gtest calls this. Values
    // set here are defaults for a test to overwrite, before the level starts if the start reads
    // them.
    void SetUp() override {
        RegisterScenes();
        FileUtils::SetLevelsDirectory(levels.Path().string());
        Prefs::SetInt("num_lives", 5);
        // Writes num_boosters_0 to num_boosters_3. Tests that need an empty stock set the key back
        // to 0 themselves.
        for (int i = 0; i < 4; ++i) {
            Prefs::SetInt(fmt::format("num_boosters_{}", i), 1);
        }
        AdPackage::GlobalVariables::ResetRunState();
        PopUpAndScreenTransition::Reset();
    }
    // gtest calls this before the fixture's members are destroyed, so the levels directory is
    // changed while the temporary folder still exists.
    void TearDown() override {
        FileUtils::SetLevelsDirectory("");
        PopUpAndScreenTransition::Reset();
    }

    // Starts from the shared record and replaces only its goals and its limit. The default limit
    // of 20 is what the restart test expects to get back. The stream is a temporary that closes at
    // the end of its statement, so the file is complete before a level start reads it.
    void Write(int number, const std::vector<nlohmann::json>& goals, int limit = 20) {
        nlohmann::json record = test::LevelRecord(number, kBoard, {0, 1, 2});
        record["Goals"] = goals;
        record["limit"] = limit;
        std::ofstream(levels / fmt::format("{}.json", number)) << record.dump(1);
    }
    // Three frames are enough for the scene to come up and the goals popup to open, which tests
    // reading that popup straight afterwards depend on. The default goal asks for nine tiles of
    // colour 0 while the board starts with three, so one chain cannot meet it.
    void Play(int number, const std::vector<nlohmann::json>& goals = {
                              test::GoalRecord(GoalType::CollectTiles, 0, 9)}) {
        Write(number, goals);
        StartLevel(number);
        headless.Frames(3);
    }
    // Plays past the goals popup (it closes itself after 2.2 s).
    void PlayPastGoals(int number = 1) {
        // With Play's three frames this makes 153 frames, about 2.55 s at 60 frames a second. A
        // failed assertion here returns from the helper only; the calling test runs on.
        Play(number);
        headless.Frames(150);
        ASSERT_EQ(Popups(), std::vector<std::string>{});
    }

    // Dereferences without a check, so it may be called only while the game scene is up. After a
    // scene change a test has to read its values another way.
    GameScreen& Screen() { return *GameScreen::InScene(); }
    // Lists class names from the bottom of the stack to the top: a question asked over the pause
    // reads PausePopup, ConfirmationPopup. An entry whose object is gone is skipped, so the list
    // holds living popups only.
    std::vector<std::string> Popups() {
        std::vector<std::string> names;
        for (const ObjectRef& entry : Screen().CurrentPopups) {
            if (GameObject* object = entry.Get()) {
                names.push_back(object->GetComponent<Popup>()->ClassName());
            }
        }
        return names;
    }
    // Gives null when there is no game screen, when no popup is open and when the top popup is of
    // another class. A non-null result therefore proves the type as well as the presence.
    template <class T>
    T* Top() {
        return GameScreen::InScene() ? dynamic_cast<T*>(Screen().TopPopup()) : nullptr;
    }
    // A player's tap on a part of the top popup, then the button's handler delay.
    void Tap(const std::string& name) {
        // The part is searched for below the top popup only, so a button of the same name in a
        // popup underneath cannot be hit by mistake. The name is streamed into both assertions
        // because a failure here does not say which tap of the test it was.
        Popup* top = Screen().TopPopup();
        ASSERT_NE(top, nullptr) << name;
        GameObject* part = FindDescendant(top->gameObject(), name);
        ASSERT_NE(part, nullptr) << name;
        UiInput::Click(*part);
        // Eight frames are about 0.13 s. Checks made right after a tap count on the handler having
        // run within them.
        headless.Frames(8);
    }
    // Goes through the same call as the settings button and insists that the pause came up, so
    // later taps do not land on some other popup.
    void Pause() {
        Screen().OnSettingsButtonPressed();
        headless.Frames(2);
        ASSERT_NE(Top<PausePopup>(), nullptr);
    }
    // The return type is qualified because inside the class the plain name means this method.
    tb::Board& Board() {
        return Engine::Instance().Systems().Get<LevelCreationSystem>()->GetBoard();
    }
    PlayerInputSystem& Input() { return *Engine::Instance().Systems().Get<PlayerInputSystem>(); }
    // Reads the count kept by the system that shows the moves, the same one the restart test sets
    // by hand.
    int MovesLeft() {
        return Engine::Instance()
            .Systems()
            .Get<UpdateRemainingMovesUiSystem>()
            ->NumRemainingMoves();
    }
    // Takes the configuration from the running session, so it needs the game scene like the other
    // screen helpers.
    int Lives() { return LivesSystem::Shared().Lives(Screen().Session().Configuration()); }
    // Runs frames until the scene with the index is active, at most `seconds`.
    bool WaitForScene(int index, float seconds) {
        // The scene is checked before each step, so one that is already active costs no frame.
        // Half a second gives 30 frames; the check after the loop catches a change made by the
        // last of them.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (Scenes::ActiveIndex() == index) {
                return true;
            }
            headless.Frames(1);
        }
        return Scenes::ActiveIndex() == index;
    }

    // Both are rebuilt for each test, since gtest constructs a new fixture object every time.
    test::HeadlessEngine headless;
    test::TempDir levels;
};

// --- Goals popup ---------------------------------------------------------------

TEST_F(InGameTest, TheGoalsPopupShowsEachGoalKindAndTakesTheColourOrder) {
    // The order the board keeps: entry 2 is colour 1 (the third colour).
    Prefs::SetInt("num_available_colors", 3);
    // Stores entry 0 as colour 2, entry 1 as colour 0 and entry 2 as colour 1. An order equal to
    // 0, 1, 2 would hide a popup that ignored it.
    for (int i = 0; i < 3; ++i) {
        Prefs::SetInt(fmt::format("available_colors_{}", i), std::vector<int>{2, 0, 1}[i]);
    }
    // One goal of each kind, so each way of choosing a picture is taken once. The order has to be
    // stored before this call, because the popup reads it while the level starts.
    Play(1, {test::GoalRecord(GoalType::CollectTiles, 2, 7),
             test::GoalRecord(GoalType::CollectRandomTiles, 2, 6),
             test::GoalRecord(GoalType::CollectSlots, 1, 1),
             test::GoalRecord(GoalType::CollectBlockers, 1, 1),
             test::GoalRecord(GoalType::CollectCollectibles, 2, 1)});
    auto* goals = Top<LevelGoalsPopup>();
    ASSERT_NE(goals, nullptr);
    // Both colour goals carry the number 2 yet differ in picture. The plain one names colour 2
    // itself, shown as tile_color3; the random one looks up entry 2 of the order, finds colour 1
    // and shows tile_color2.
    const std::vector<std::pair<std::string, int>> expected = {{"tile_color3", 7},
                                                               {"tile_color2", 6},
                                                               {"slot_ice", 1},
                                                               {"blocker_stone", 1},
                                                               {"collectible_donut", 1}};
    ASSERT_EQ(goals->ShownGoals().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(goals->ShownGoals()[i].sprite, expected[i].first);
        EXPECT_EQ(goals->ShownGoals()[i].amount, expected[i].second);
    }
    ASSERT_NE(goals->goalGroup, nullptr);
    EXPECT_EQ(goals->goalGroup->transform().childCount(), 5);
    // The order is used up by being read: its count and every entry are removed, so it cannot leak
    // into the next level.
    EXPECT_FALSE(Prefs::HasKey("num_available_colors"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Prefs::HasKey(fmt::format("available_colors_{}", i))) << i;
    }
    EXPECT_EQ(Screen().Session().Goals().CountedColour(1), ColorTileType::Color2)
        << "the board counts the colour the popup shows";

    // 135 frames are 2.25 s, which leaves a small margin over the popup's life even if it opened
    // in the last of Play's three frames.
    headless.Frames(135);  // 2.2 s after it opened
    EXPECT_EQ(Popups(), std::vector<std::string>{});
}

TEST_F(InGameTest, ARandomGoalBeyondTheStoredOrderWrapsAndAnEmptyOrderShowsNoPicture) {
    Prefs::SetInt("num_available_colors", 2);
    Prefs::SetInt("available_colors_0", 1);
    Prefs::SetInt("available_colors_1", 2);
    LevelData level;
    level.Goals = {{.Type = GoalType::CollectRandomTiles,
                    .RandomColorTileType = RandomColorTileType::RandomColor5,
                    .Amount = 3}};
    // The popup is built alone, without a level or a screen, so the stored order is the only input
    // besides the goal. RandomColor5 is entry 4 counting from 0; with two entries stored, 4 modulo
    // 2 is 0, and entry 0 holds colour 1, hence tile_color2.
    LevelGoalsPopup& popup = GameObject::Create("Goals").AddComponent<LevelGoalsPopup>();
    popup.SetGoals(level);
    ASSERT_EQ(popup.ShownGoals().size(), 1u);
    EXPECT_EQ(popup.ShownGoals()[0].sprite, "tile_color2") << "entry 4 of 2 is entry 0";
    EXPECT_FALSE(Prefs::HasKey("available_colors_1"));

    // The first popup has removed the order, so this one finds no entries at all. Wrapping by a
    // count of zero would be a division by zero, which makes the empty order a case of its own.
    LevelGoalsPopup& again = GameObject::Create("Goals").AddComponent<LevelGoalsPopup>();
    again.SetGoals(level);
    EXPECT_EQ(again.ShownGoals()[0].sprite, "");
}

// --- Pause popup -----------------------------------------------------------------

TEST_F(InGameTest, PauseLocksTheBoardAndContinueUnlocksIt) {
    PlayPastGoals();
    Pause();
    // The lock is checked on both sides of the pause; without this line a board that was never
    // locked would pass the check after Continue.
    EXPECT_TRUE(Input().inputLocked);
    Tap("ContinueButton");
    EXPECT_EQ(Popups(), std::vector<std::string>{});
    EXPECT_FALSE(Input().inputLocked);
}

// Several things can hold the input lock at once. Continue may lift only the pause's share of it,
// otherwise the board could be played during a powerup's choice or while tiles are moving.
TEST_F(InGameTest, ContinueLeavesTheLockOfAnArmedPowerupAndOfAFall) {
    PlayPastGoals();
    ASSERT_TRUE(ArmPowerup(PowerupType::Crusher, &GameScreen::InScene()->Overlay()));
    headless.Frames(2);
    ASSERT_TRUE(Input().inputLocked);
    Pause();
    Tap("ContinueButton");
    EXPECT_TRUE(Input().inputLocked) << "the crusher still waits for its tap";

    // Clears the first half of the test: the overlay is disarmed, half a second passes, and the
    // input is unlocked by hand. A lock left over from the crusher would make the check after the
    // fall pass for the wrong reason.
    Screen().Overlay().Disable();
    headless.Frames(30);
    Input().UnlockInput();
    // The board is told of a fall directly, with no tile moving, so the state lasts as long as the
    // test needs. The matching end call below balances it.
    Board().OnFallCycleStarted();  // a fall under way
    Pause();
    Tap("ContinueButton");
    EXPECT_TRUE(Input().inputLocked) << "the end of the fall lifts it";
    Board().OnFallCycleEnded();
}

TEST_F(InGameTest, ThePauseButtonDoesNothingOnceTheLevelIsDecided) {
    PlayPastGoals();
    // The win is reported straight to the session without playing for it. The popup list must then
    // be wholly empty, so the check also covers any other popup opening within the two frames.
    Screen().Session().OnPlayerWon();
    Screen().OnSettingsButtonPressed();
    headless.Frames(2);
    EXPECT_EQ(Popups(), std::vector<std::string>{});
}

TEST_F(InGameTest, RestartAsksThenCostsALifeAndStartsTheLevelOver) {
    PlayPastGoals();
    // Sets the count to 12 so that it differs from the level's limit of 20. Without that
    // difference a restart that forgot to reset the moves would look the same as a correct one.
    Engine::Instance().Systems().Get<UpdateRemainingMovesUiSystem>()->Initialize(12, 20.0f,
                                                                                 LimitType::Move);
    ASSERT_EQ(MovesLeft(), 12);
    Pause();
    Tap("RestartButton");
    // The question opens over the pause and does not replace it, which is what lets Cancel return
    // to the pause.
    ASSERT_EQ(Popups(), (std::vector<std::string>{"PausePopup", "ConfirmationPopup"}));
    auto* question = Top<ConfirmationPopup>();
    EXPECT_EQ(question->primaryText->text, "Restart level");
    EXPECT_EQ(question->secondaryText->text,
              "Do you really want to restart the level? (You will lose a life)");
    EXPECT_EQ(Lives(), 5) << "asking costs nothing";

    Tap("AcceptButton");
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(MovesLeft(), 20) << "the moves of the level are back";
    EXPECT_EQ(Popups(), std::vector<std::string>{});
    EXPECT_FALSE(Input().inputLocked);
    // 40 frames are about 0.67 s, more than the quarter of a second a transition needs to cover
    // the screen, so a scene change started by mistake would have shown by now.
    headless.Frames(40);
    EXPECT_EQ(Scenes::ActiveIndex(), 3) << "the level restarts in its scene";
}

TEST_F(InGameTest, DecliningAQuestionClosesOnlyIt) {
    PlayPastGoals();
    // Both questions are tried in one level. Each round ends with Continue, so the next one begins
    // from play with no popup open and the input free.
    for (const char* button : {"RestartButton", "QuitButton"}) {
        SCOPED_TRACE(button);
        Pause();
        Tap(button);
        Tap("CancelButton");
        EXPECT_EQ(Popups(), std::vector<std::string>{"PausePopup"});
        EXPECT_TRUE(Input().inputLocked) << "still paused";
        EXPECT_EQ(Lives(), 5);
        Tap("ContinueButton");
    }
    // Waits a little over three seconds, because a declined quit that had still queued its scene
    // change would only show up later.
    headless.Frames(200);
    EXPECT_EQ(Scenes::ActiveIndex(), 3);
}

TEST_F(InGameTest, QuitCostsOneLifeOnceAndTheMapComesThroughTheStandardSceneChange) {
    PlayPastGoals();
    Pause();
    Tap("QuitButton");
    auto* question = Top<ConfirmationPopup>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->primaryText->text, "Quit game");
    EXPECT_EQ(question->secondaryText->text,
              "Do you really want to quit the game? (You will lose a life)");
    Tap("AcceptButton");
    // Asked again while the scene change starts: no second question, no second life.
    if (Top<PausePopup>()) {
        Tap("QuitButton");
        EXPECT_EQ(Top<ConfirmationPopup>(), nullptr);
    }
    EXPECT_EQ(Lives(), 4) << "one life, however often quit is asked for";
    EXPECT_FALSE(AdPackage::GlobalVariables::isBackButtonClicked);
    // A single transition is running and the game scene is still active: the change of scene
    // happens later, behind the panel. Two transitions here would mean that the quit was carried
    // out twice.
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 1);
    EXPECT_EQ(Scenes::ActiveIndex(), 3);
    EXPECT_TRUE(WaitForScene(2, ScreenTransition::kSceneChangeDuration))
        << "the panel covers the screen within the standard scene change";
    // The game screen is gone once the map is active, so the lives are read with the current
    // configuration and not through the Lives helper.
    EXPECT_EQ(LivesSystem::Shared().Lives(CurrentGameConfiguration()), 4);
}

TEST_F(InGameTest, TheSwitchesFlipTheStoredSettingsAndTheirPictures) {
    // The two settings start out opposite, so one switch has to go from on to off and the other
    // from off to on. Handlers wired to the wrong setting could not satisfy both.
    Prefs::SetInt("music_enabled", 1);
    Prefs::SetInt("sound_enabled", 0);
    PlayPastGoals();
    Pause();
    auto* pause = Top<PausePopup>();
    // A swapper has no sprite of its own to compare; the picture shown is the one in the Image on
    // the same object.
    auto sprite = [](SpriteSwapper* swapper) {
        return swapper->gameObject().GetComponent<Image>()->sprite;
    };
    EXPECT_EQ(sprite(pause->musicButton), "icon_music_on");
    EXPECT_EQ(sprite(pause->soundButton), "icon_sound_off");
    Tap("MusicButton");
    Tap("SoundButton");
    // The fallback of -1 tells a setting that was stored as 0 from one that was not stored at all.
    EXPECT_EQ(Prefs::GetInt("music_enabled", -1), 0);
    EXPECT_EQ(Prefs::GetInt("sound_enabled", -1), 1);
    EXPECT_EQ(sprite(pause->musicButton), "icon_music_off");
    EXPECT_EQ(sprite(pause->soundButton), "icon_sound_on");
}

// --- Buying powerups ----------------------------------------------------------

TEST_F(InGameTest, BuyingWithExactlyThePriceLeavesNoCoinsAndAddsTheUnits) {
    PlayPastGoals();
    const GameConfiguration& config = Screen().Session().Configuration();
    // With no bomb in stock the powerup button opens the offer. The coins are then set to exactly
    // the price, the smallest balance that must be accepted, so price minus price leaves 0.
    Prefs::SetInt("num_boosters_1", 0);
    Prefs::SetInt("num_coins", config.BombPowerupPrice);
    Screen().Purchases().OnPowerupButtonPressed(PowerupType::Bomb);
    headless.Frames(2);
    auto* offer = Top<BuyPowerupsPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->powerupNameText->text, "Bomb");
    EXPECT_EQ(offer->powerupDescriptionText->text, "Destroys nine tiles.");
    EXPECT_EQ(offer->powerupAmountText->text, fmt::format("x{}", config.BombPowerupAmount));
    EXPECT_EQ(offer->powerupPriceText->text, fmt::format("{}", config.BombPowerupPrice));
    EXPECT_TRUE(Screen().topCanvas->activeSelf()) << "the balance shows over the offer";
    EXPECT_TRUE(Input().inputLocked);

    // One tap has to do everything at once: take the coins, add the units to a stock of 0, close
    // the offer, hide the balance and free the input.
    Tap("BuyButton");
    EXPECT_EQ(CoinsSystem::Shared().Coins(), 0);
    EXPECT_EQ(Prefs::GetInt("num_boosters_1", -1), config.BombPowerupAmount);
    EXPECT_EQ(Popups(), std::vector<std::string>{});
    EXPECT_FALSE(Screen().topCanvas->activeSelf());
    EXPECT_FALSE(Input().inputLocked);
    EXPECT_FALSE(Screen().Overlay().IsArmed()) << "buying does not arm the powerup";
}

TEST_F(InGameTest, TooFewCoinsSpendNothingAndTheOfferComesBackAfterTheCoinsPopup) {
    if (!Resources::Exists("Popups/BuyCoinsPopup")) {
        // The coins popup belongs to the shop; a plain stand-in serves here.
        PopupTemplates::EnsureRegistered();
        ASSERT_TRUE(PopupTemplates::RegisterText(R"({"class": "Popup"})", "Popups/BuyCoinsPopup"));
    }
    PlayPastGoals();
    const GameConfiguration& config = Screen().Session().Configuration();
    Prefs::SetInt("num_boosters_3", 0);
    // One coin short is the closest balance that must still be refused. Neither the coins nor the
    // stock may change then.
    Prefs::SetInt("num_coins", config.ColorBombPowerupPrice - 1);
    Screen().Purchases().OnPowerupButtonPressed(PowerupType::ColorBomb);
    headless.Frames(2);
    Tap("BuyButton");
    EXPECT_EQ(CoinsSystem::Shared().Coins(), config.ColorBombPowerupPrice - 1);
    EXPECT_EQ(Prefs::GetInt("num_boosters_3", -1), 0);
    ASSERT_EQ(Popups().size(), 1u);
    // Only the class that must not be there is named, because the class of the coins popup depends
    // on which template is registered. The size of one shows that the offer closed and is not
    // waiting underneath.
    EXPECT_NE(Popups()[0], "BuyPowerupsPopup") << "the coins popup is up";

    // The powerup asked for has to be remembered while the coins popup is open. Colour bomb is a
    // good probe, since falling back to the first type would give the crusher.
    Screen().CloseCurrentPopup();
    headless.Frames(2);
    auto* offer = Top<BuyPowerupsPopup>();
    ASSERT_NE(offer, nullptr) << "the offer again";
    EXPECT_EQ(offer->powerupType, PowerupType::ColorBomb);
    EXPECT_EQ(offer->powerupNameText->text, "Color bomb");
}

TEST_F(InGameTest, AmountsAndPricesComeFromTheConfigurationWithTheColourBombsForOtherTypes) {
    // No level is needed: the popup is created alone and its configuration fields are filled in by
    // hand. All eight numbers differ, so a mixed-up field shows.
    BuyPowerupsPopup& popup = GameObject::Create("Offer").AddComponent<BuyPowerupsPopup>();
    popup.gameConfig.CrusherPowerupAmount = 1;
    popup.gameConfig.CrusherPowerupPrice = 10;
    popup.gameConfig.BombPowerupAmount = 2;
    popup.gameConfig.BombPowerupPrice = 20;
    popup.gameConfig.SwapPowerupAmount = 3;
    popup.gameConfig.SwapPowerupPrice = 30;
    popup.gameConfig.ColorBombPowerupAmount = 4;
    popup.gameConfig.ColorBombPowerupPrice = 40;
    // Pairs of amount and price, indexed by powerup type. Type 4 lies beyond the four powerups and
    // gets the same pair as type 3, the colour bomb.
    const std::vector<std::pair<int, int>> expected = {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {4, 40}};
    for (int type = 0; type < 5; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(popup.GetPowerupAmount(static_cast<PowerupType>(type)), expected[type].first);
        EXPECT_EQ(popup.GetPowerupCost(static_cast<PowerupType>(type)), expected[type].second);
    }
}

TEST_F(InGameTest, EveryPictureTheInGamePopupsSwapInIsAShippedSprite) {
    std::vector<std::string> sprites = {"icon_music_on", "icon_music_off", "icon_sound_on",
                                        "icon_sound_off"};
    for (int type = 0; type < 4; ++type) {
        sprites.push_back(PowerupSprite(static_cast<PowerupType>(type)));
    }
    // Sprites are named by plain strings, so a misspelt one compiles and can even match an equally
    // misspelt expectation. Looking for the picture's file catches that.
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(Files::Exists(Files::ContentPath("sprites/" + sprite + ".svg"))) << sprite;
    }
}

// --- Framing ------------------------------------------------------------------------

// The board is built (and rebuilt on a restart) by the level's systems after
// the screen's widgets have updated in that frame. The frame that first shows
// it must already show it framed between the widgets, where it stays: a
// camera that moves between the first two frames shows the board elsewhere
// for a frame and has its backdrop's visible part rasterised twice.
TEST_F(InGameTest, TheFrameThatFirstShowsTheBoardShowsItWhereItStays) {
    // Play is not used here because it steps three frames in one go and could run past the frame
    // that first has the board.
    Write(1, {test::GoalRecord(GoalType::CollectTiles, 0, 9)});
    StartLevel(1);
    // Steps one frame at a time and stops at the first with a board. The limit of five ends the
    // loop if none is ever built, and the assertion below reports it.
    for (int frame = 0; frame < 5 && !Board().HasBoard(); ++frame) {
        headless.Frames(1);
    }
    ASSERT_TRUE(Board().HasBoard());
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Zoom and position are taken together and compared exactly, with no tolerance, so even a tiny
    // drift counts as a move.
    const auto view = [camera] {
        return std::make_pair(camera->orthographicSize,
                              camera->gameObject().transform().position());
    };
    const auto first = view();
    headless.Frames(150);
    ASSERT_EQ(Popups(), std::vector<std::string>{});
    EXPECT_EQ(view(), first) << "the camera moved after the board first showed";
    // The restart is called directly, without the pause and its question. Every one of the next
    // three frames is compared, as a jump lasting a single frame would escape a check made only at
    // the end.
    Screen().RestartGame();
    for (int frame = 0; frame < 3; ++frame) {
        headless.Frames(1);
        EXPECT_EQ(view(), first) << "frame " << frame << " after the restart";
    }
}

// --- Free powerup ----------------------------------------------------------------

TEST_F(InGameTest, APlayerWithNoPowerupIsToldOfTheFreeOneBesideTheStripWithoutAPopup) {
    // Overwrites the units given by the fixture. All four must be 0, since holding any powerup
    // means that no free one is handed out.
    for (int i = 0; i < 4; ++i) {
        Prefs::SetInt(fmt::format("num_boosters_{}", i), 0);
    }
    // The turn picks which powerup is free: 2 gives the swap, seen below both in its picture and
    // in num_boosters_2 rising from 0 to 1.
    AdPackage::GlobalVariables::SetBoosterTurn(2);
    Play(1);
    headless.Frames(61);  // the notice shows 1 s after the start
    GameWidgetsLayout* widgets = Screen().widgets;
    ASSERT_NE(widgets, nullptr);
    EXPECT_TRUE(widgets->PowerupNoticeShown());
    // The picture is looked up below the screen's widgets, so finding it there also proves that
    // the notice is not part of a popup.
    auto* picture = FindDescendant(widgets->gameObject(), "PowerupNoticeImage");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<Image>()->sprite, "powerup_swap");
    EXPECT_EQ(Prefs::GetInt("num_boosters_2", -1), 1);
    headless.Frames(30);
    EXPECT_EQ(Popups(), std::vector<std::string>{}) << "no popup holds the board meanwhile";
    headless.Frames(150);
    EXPECT_FALSE(widgets->PowerupNoticeShown()) << "gone after a few seconds";
}

// --- The Back key ------------------------------------------------------------------

TEST_F(InGameTest, BackStepsThroughTheQuitQuestionThePauseAndBackToPlay) {
    PlayPastGoals();
    // From play, one press opens two popups together: the pause and, over it, the quit question.
    // Each later press then takes one layer off.
    Keys::QueueBack();
    headless.Frames(2);
    ASSERT_EQ(Popups(), (std::vector<std::string>{"PausePopup", "ConfirmationPopup"}));
    EXPECT_EQ(Top<ConfirmationPopup>()->primaryText->text, "Quit game");
    Keys::QueueBack();
    headless.Frames(2);
    EXPECT_EQ(Popups(), std::vector<std::string>{"PausePopup"});
    Keys::QueueBack();
    headless.Frames(2);
    EXPECT_EQ(Popups(), std::vector<std::string>{});
    EXPECT_FALSE(Input().inputLocked);
    EXPECT_EQ(Lives(), 5);
    // A further second of frames shows that none of the three presses left a scene change behind.
    headless.Frames(60);
    EXPECT_EQ(Scenes::ActiveIndex(), 3);
}

TEST_F(InGameTest, BackClosesOffersAndNoticesButLeavesTheEndOfLevelToItsButtons) {
    // One row for each kind of popup: how to open it, and which popups must be left after Back.
    // The openers are plain function pointers, so their lambdas capture nothing and get the screen
    // as an argument.
    struct Case {
        const char* name;
        void (*open)(GameScreen&);
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"the goals popup",
         [](GameScreen& s) { s.OpenPopup<Popup>("Popups/LevelGoalsPopup"); },
         {}},
        {"an offer",
         [](GameScreen& s) { s.Purchases().OnPowerupButtonPressed(PowerupType::Bomb); },
         {}},
        {"an alert", [](GameScreen& s) { s.OpenPopup<Popup>("Popups/AlertPopup"); }, {}},
        {"the win popup",
         [](GameScreen& s) { s.OpenPopup<Popup>("Popups/WinPopup"); },
         {"WinPopup"}},
    };
    PlayPastGoals();
    // Without a bomb in stock the button makes an offer; with one it would have no reason to open
    // a popup.
    Prefs::SetInt("num_boosters_1", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(Screen());
        headless.Frames(2);
        // Checks that something did open, as an empty list before the key press would make the
        // rows that expect an empty list pass unnoticed.
        ASSERT_EQ(Popups().size(), 1u);
        Keys::QueueBack();
        headless.Frames(2);
        EXPECT_EQ(Popups(), c.after);
        // Runs in every round, also after Back has closed the popup already; it is needed for the
        // win popup, which Back leaves open. The 40 frames after it let the closing finish before
        // the next row opens its own.
        Screen().CloseCurrentPopup();
        headless.Frames(40);
    }
}

TEST_F(InGameTest, BackAfterAnAcceptedQuitChangesNothing) {
    PlayPastGoals();
    Pause();
    Tap("QuitButton");
    Tap("AcceptButton");
    // The press comes while the transition is under way and the game scene is still active. It
    // must not open a new question, take a second life or stop the change to the map.
    Keys::QueueBack();
    headless.Frames(2);
    EXPECT_EQ(Lives(), 4);
    EXPECT_TRUE(WaitForScene(2, 1.0f));
}

// --- Into a level ----------------------------------------------------------------

TEST_F(InGameTest, ALevelButtonGoesInBehindTheDropAndASecondPressIsRefused) {
    Write(2, {test::GoalRecord(GoalType::CollectTiles, 0, 9)});
    Write(3, {test::GoalRecord(GoalType::CollectTiles, 0, 9)});
    ASSERT_TRUE(StartLevelThroughTransition(2));
    // Refused because the first transition is still running. The selected level is read next,
    // since storing it before the refusal would send the player into level 3.
    EXPECT_FALSE(StartLevelThroughTransition(3));
    EXPECT_EQ(Prefs::GetInt("last_selected_level", 0), 2) << "the refused press changed nothing";
    EXPECT_EQ(Scenes::ActiveIndex(), 0);
    // Allows 30 frames where about 15 are expected. The level is then identified by its shown
    // number, as the scene index is the same for every level.
    ASSERT_TRUE(WaitForScene(3, 0.5f)) << "the panel covers the screen at 0.25 s";
    headless.Frames(2);
    EXPECT_EQ(Screen().Session().ShownLevelNumber(), 2);
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 1) << "the panel rises over it";
    // After another 1.3 s the panel is gone, and the very call that was refused succeeds. The
    // refusal thus lasts only as long as a transition runs.
    headless.Frames(80);
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 0);
    EXPECT_TRUE(StartLevelThroughTransition(3));
}

// --- The app going away ------------------------------------------------------------

TEST_F(InGameTest, GoingToTheBackgroundDuringPlayPausesTheLevel) {
    PlayPastGoals();
    AppLifecycle::SetInBackground(true);
    // Frames keep running while the app counts as being in the background, so the screen has the
    // chance to notice the change before it is undone.
    headless.Frames(2);
    AppLifecycle::SetInBackground(false);
    headless.Frames(2);
    EXPECT_EQ(Popups(), std::vector<std::string>{"PausePopup"});
    EXPECT_TRUE(Input().inputLocked);

    // Not over another popup, and not twice.
    AppLifecycle::SetInBackground(true);
    headless.Frames(2);
    AppLifecycle::SetInBackground(false);
    headless.Frames(2);
    EXPECT_EQ(Popups(), std::vector<std::string>{"PausePopup"});
}

TEST_F(InGameTest, LeavingDuringTheGoalsPopupPausesOnceItHasClosed) {
    // Play stops with the goals popup still open, which is the state wanted here.
    Play(1);
    AppLifecycle::SetInBackground(true);
    headless.Frames(2);
    EXPECT_EQ(Popups(), std::vector<std::string>{"LevelGoalsPopup"});
    // 140 frames are about 2.3 s, enough for the goals popup to close by itself while the app is
    // still away. The wish to pause has to outlast that popup, otherwise the player would return
    // to a running level.
    headless.Frames(140);
    EXPECT_EQ(Popups(), std::vector<std::string>{"PausePopup"});
    AppLifecycle::SetInBackground(false);
    headless.Frames(2);
    EXPECT_EQ(Popups(), std::vector<std::string>{"PausePopup"});
}

TEST_F(InGameTest, GoingToTheBackgroundAfterTheLevelEndedOpensNoPause) {
    PlayPastGoals();
    // Ends the level by telling the session directly, as in the pause button test, so the
    // background event meets a decided level with no popup open.
    Screen().Session().OnPlayerWon();
    AppLifecycle::SetInBackground(true);
    headless.Frames(2);
    EXPECT_EQ(Popups(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tb
