/*
 * Opens the package's real popups through the ad manager, clicks their buttons and checks what
 * follows: stored ratings, store links, waiting win actions, daily reward checks, scene changes
 * and quitting. The fixture installs the opener and a link recorder; Open, Shown, Child and Click
 * then find a popup by its tag and its parts by name. A popup stays findable for about half a
 * second after it is dismissed, so tests wait 0.6 s before they expect it gone. Two parameterised
 * suites cover the rating threshold and the choice of update popup.
 */
#include "services/PackagePopUps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/Engine.h"
#include "platform/links/Links.h"
#include "platform/strings/Strings.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/PackagePopUpViews.h"
#include "shell/AnimatedButton.h"
#include "shell/BaseScreen.h"
#include "shell/PopupTemplates.h"

namespace tb::AdPackage {
namespace {

using test::ServicesFixture;

// The package's popups from their real templates, opened by the ad
// manager's own opener, pressed as a player would.
class PackagePopUpTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Installed after the base set-up so that this opener is the one in force when the test
        // body starts.
        AdManager::SetPopUpOpener(&OpenPackagePopUp);  // the one the app installs
        Links::SetOpener([this](const std::string& url) { urls.push_back(url); });
    }
    void TearDown() override {
        // The link opener captures this fixture, so it is removed before the fixture goes away.
        Links::SetOpener(nullptr);
        ServicesFixture::TearDown();
    }

    // Ads on, the menu up, the first app-open ad closed.
    void Online(nlohmann::json android = Android()) {
        AnswerFetch(android);
        Seconds(2.6);
        ads.CloseFullScreen();
        Frames(2);
    }

    // The ASSERT macros return from this helper alone, not from the calling test, which carries on
    // after a failure here. The two frames give the popup time to be built before it is looked up
    // by tag.
    void Open(PopUpType type) {
        ASSERT_TRUE(AdManager::OpenPopUp(type));
        Frames(2);
        ASSERT_NE(Shown(type), nullptr);
    }
    // The live popup of that type, found by its tag.
    GameObject* Shown(PopUpType type) const {
        GameObject* found = SceneGraph::Current().FindWithTag(std::string(*PopUpTypeName(type)));
        // The lookup can still return an object already marked as destroyed, so that case is
        // turned into null as well.
        return found && !found->IsDestroyed() ? found : nullptr;
    }
    // A missing part is recorded as a failure and the popup itself is returned in its place, so
    // the caller still gets a reference. The popup has to be on screen when this is called.
    GameObject& Child(PopUpType type, const std::string& name) {
        GameObject* popup = Shown(type);
        GameObject* child = popup ? FindDescendant(*popup, name) : nullptr;
        EXPECT_NE(child, nullptr) << name;
        return child ? *child : *popup;
    }
    void Click(PopUpType type, const std::string& name) {
        auto* button = Child(type, name).GetComponent<AnimatedButton>();
        ASSERT_NE(button, nullptr) << name << " is not a button";
        // The click handler is invoked directly, without pointer input or a hit test, so a button
        // can be pressed even while its popup is shrinking. Tests of late and double taps depend
        // on this.
        button->onClick.Invoke();
        Frames(1);
    }
    // Sprites are gathered from Star1 to Star5 in order, so index 0 belongs to the first star.
    std::vector<std::string> StarSprites(PopUpType type) {
        std::vector<std::string> sprites;
        for (int i = 1; i <= 5; ++i) {
            sprites.push_back(
                Child(type, "Star" + std::to_string(i)).GetComponent<Image>()->sprite);
        }
        return sprites;
    }

    std::vector<std::string> urls;
};

// The full link expected in urls: the store page prefix with the package id appended.
const std::string kStore = "https://store.example/apps/details?id=com.tumbleberry.game";

struct Rating {
    const char* name;
    int star;  // the star pressed last, 1 to 5; 0 for none
    // The text expected in the preference, compared as stored and not as a boolean.
    const char* isRated;
    bool storeOpened;
};

class RateUsRatingTest : public PackagePopUpTest, public ::testing::WithParamInterface<Rating> {};

TEST_P(RateUsRatingTest, StoresTheRatingAndSendsOnlyGoodOnesToTheStore) {
    nlohmann::json android = Android();
    // The threshold is inclusive: with a minimum of 3, three stars are stored as rated and open
    // the store, while two stars do neither.
    android["minimum_rate_star"] = 3;
    Online(android);
    // The decision counter holds the win popup's choice, so the 2 set here is the action expected
    // in winActions after the rate button is pressed.
    GlobalVariables::SetRateDecisionCounter(2);
    Open(PopUpType::RateUsPopUp);
    EXPECT_EQ(StarSprites(PopUpType::RateUsPopUp), std::vector<std::string>(5, "star_empty"));
    if (GetParam().star > 0) {
        Click(PopUpType::RateUsPopUp, "Star5");  // a change of mind counts the last press
        Click(PopUpType::RateUsPopUp, "Star" + std::to_string(GetParam().star));
        std::vector<std::string> lit(5, "star_empty");
        // Stars light from the left up to the one pressed. After Star5 and then Star3 the first
        // three are filled and the last two empty again, so a lower choice has to clear stars too.
        std::fill_n(lit.begin(), GetParam().star, "star_filled");
        EXPECT_EQ(StarSprites(PopUpType::RateUsPopUp), lit);
    }
    Click(PopUpType::RateUsPopUp, "RateButton");
    EXPECT_EQ(Prefs::GetString(GlobalVariables::IsRatedKey, ""), GetParam().isRated);
    EXPECT_EQ(urls, GetParam().storeOpened ? std::vector<std::string>{kStore}
                                           : std::vector<std::string>{});
    EXPECT_EQ(winActions, std::vector<int>{2}) << "the win popup's waiting action runs";
    Seconds(0.6);
    EXPECT_EQ(Shown(PopUpType::RateUsPopUp), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stars, RateUsRatingTest,
                         ::testing::Values(Rating{"NoStarChosen", 0, "false", false},
                                           Rating{"TwoStars", 2, "false", false},
                                           Rating{"ThreeStars", 3, "true", true},
                                           Rating{"FiveStars", 5, "true", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackagePopUpTest, ClosingTheRateUsPopUpPerformsTheWaitingActionOnly) {
    Online();
    GlobalVariables::SetRateDecisionCounter(1);
    Open(PopUpType::RateUsPopUp);
    // A star is chosen before closing to show that the choice alone stores nothing; it takes the
    // rate button to do so.
    Click(PopUpType::RateUsPopUp, "Star4");
    Click(PopUpType::RateUsPopUp, "CloseButton");
    // The popup is still alive here, so its button can be pressed. The single entry in winActions
    // shows that the waiting action is not run a second time.
    Click(PopUpType::RateUsPopUp, "RateButton");  // a late tap while it shrinks
    EXPECT_EQ(winActions, std::vector<int>{1});
    EXPECT_EQ(Prefs::GetString(GlobalVariables::IsRatedKey, ""), "false");
    EXPECT_TRUE(urls.empty());
}

TEST_F(PackagePopUpTest, ARatingAskedForFromTheMenuPerformsNoWinAction) {
    Online();
    // A location counter of 1 marks the request as coming from the menu, where no win action is
    // waiting. The rating tests above do not set it, and there the action runs.
    GlobalVariables::SetRateLocationCounter(1);
    Open(PopUpType::RateUsPopUp);
    Click(PopUpType::RateUsPopUp, "Star5");
    Click(PopUpType::RateUsPopUp, "RateButton");
    EXPECT_TRUE(winActions.empty());
    EXPECT_EQ(log.Count(LogLevel::Info, {"Test"}), 0);
    EXPECT_EQ(Prefs::GetString(GlobalVariables::IsRatedKey, ""), "true");
}

TEST_F(PackagePopUpTest, ADueRateUsPromptOpensThePopUpWhichPerformsThePressLater) {
    nlohmann::json android = Android();
    // With a limit of 2 the first press runs its action at once and the second opens the popup.
    // The review limit of 50 keeps review requests out of both presses.
    android["rating"] = 2;
    android["in_app_review"] = 50;
    Online(android);
    GameController::Instance->OpenRateUsPopUp(0);
    Frames(2);
    EXPECT_EQ(Shown(PopUpType::RateUsPopUp), nullptr);
    EXPECT_EQ(winActions, std::vector<int>{0});
    Seconds(2);  // past the interstitial's close and pause
    ads.CloseFullScreen();
    GameController::Instance->OpenRateUsPopUp(2);
    Frames(2);
    ASSERT_NE(Shown(PopUpType::RateUsPopUp), nullptr);
    EXPECT_EQ(winActions, std::vector<int>{0}) << "held until the popup is dismissed";
    Click(PopUpType::RateUsPopUp, "CloseButton");
    EXPECT_EQ(winActions, (std::vector<int>{0, 2}));
}

TEST_F(PackagePopUpTest, TheOptionalUpdateGoesToTheStoreOrLetsThePlayerGoOn) {
    Online();
    for (const char* later : {"OkButton", "CancelButton"}) {
        const int checks = dailyRewardChecks;
        Open(PopUpType::UpdatePopUp);
        Click(PopUpType::UpdatePopUp, later);
        EXPECT_EQ(dailyRewardChecks, checks + 1) << later;
        // The wait lets the closing popup disappear before the next pass opens another with the
        // same tag; otherwise the lookup by tag could find the old one.
        Seconds(0.6);
        EXPECT_EQ(Shown(PopUpType::UpdatePopUp), nullptr) << later;
    }
    const int checks = dailyRewardChecks;
    Open(PopUpType::UpdatePopUp);
    Click(PopUpType::UpdatePopUp, "UpdateButton");
    EXPECT_EQ(urls, std::vector<std::string>{kStore});
    // Going to the store closes the popup but does not start the daily check, unlike the two
    // buttons that put the update off.
    EXPECT_EQ(dailyRewardChecks, checks);
    Seconds(0.6);
    EXPECT_EQ(Shown(PopUpType::UpdatePopUp), nullptr);
}

TEST_F(PackagePopUpTest, TheForcedUpdateShowsItsTitleInParagraphsAndNeverCloses) {
    nlohmann::json android = Android();
    // A line feed here is written backslash-n in the document's text.
    android["force_update_title"] = "Version 2 is here.\nUpdate to keep playing.";
    Online(android);
    Open(PopUpType::ForceUpdatePopUp);
    // The single line feed of the configuration is shown as two, which leaves a blank line between
    // the sentences.
    EXPECT_EQ(Child(PopUpType::ForceUpdatePopUp, "DescriptionText").GetComponent<Text>()->text,
              "Version 2 is here.\n\nUpdate to keep playing.");
    EXPECT_EQ(Child(PopUpType::ForceUpdatePopUp, "DescriptionText").GetComponent<Text>()->fontSize,
              52)
        << "a short title keeps the popup's size";
    Click(PopUpType::ForceUpdatePopUp, "UpdateButton");
    Click(PopUpType::ForceUpdatePopUp, "UpdateButton");
    Seconds(1);
    // Each press opens the store again and the popup stays up, so a player who comes back without
    // updating still faces it.
    EXPECT_EQ(urls, (std::vector<std::string>{kStore, kStore}));
    EXPECT_NE(Shown(PopUpType::ForceUpdatePopUp), nullptr);
    EXPECT_EQ(FindDescendant(*Shown(PopUpType::ForceUpdatePopUp), "CloseButton"), nullptr);
}

// A configuration that forces the update with an empty title still says why.
TEST_F(PackagePopUpTest, AForcedUpdateWithAnEmptyTitleAsksInTheGamesOwnWords) {
    nlohmann::json android = Android();
    android["force_update_title"] = "";
    Online(android);
    Open(PopUpType::ForceUpdatePopUp);
    // The expected text is looked up by key, so rewording the game's own message does not break
    // this test.
    EXPECT_EQ(Child(PopUpType::ForceUpdatePopUp, "DescriptionText").GetComponent<Text>()->text,
              Strings::Get("update.force_title"));
}

// The longest title a configuration may hold shrinks to fit its box rather
// than running over the icon and the button.
TEST_F(PackagePopUpTest, ALongForcedUpdateTitleShrinksToItsBox) {
    nlohmann::json android = Android();
    std::string title;
    // The sentence is 28 characters long, so eleven copies are needed to reach 300 and the title
    // ends up at 308. The popup shows 300 of them, so the configured text is cut at that limit
    // before it is fitted.
    while (title.size() < 300) {
        title += "Update now to keep playing. ";
    }
    android["force_update_title"] = title;
    Online(android);
    Open(PopUpType::ForceUpdatePopUp);
    const Text& text = *Child(PopUpType::ForceUpdatePopUp, "DescriptionText").GetComponent<Text>();
    EXPECT_EQ(text.text.size(), 300u);
    EXPECT_LT(text.fontSize, 40);
    // The size may shrink to 60 percent of the normal 52, which is 31.2. Together with the check
    // above, this title has to settle from there up to just under 40.
    EXPECT_GE(text.fontSize, 52 * 0.6f);
}

TEST_F(PackagePopUpTest, TheNewAppPopUpsCancelStartsTheDailyCheckAndShowsTheBanner) {
    Online();
    ads.CloseFullScreen();
    // The banner is hidden beforehand so that finding it shown at the end can be put down to the
    // cancel button.
    AdManager::Instance->HideBanner();
    Frames(1);
    Open(PopUpType::NewAppPopUp);
    EXPECT_EQ(Shown(PopUpType::NewAppPopUp)->GetComponent<NewAppPopUp>()->apiManager,
              APIManager::Instance);
    // The count is taken after the popup opens, so checks already made during start-up do not
    // matter.
    const int checks = dailyRewardChecks;
    Click(PopUpType::NewAppPopUp, "CancelButton");
    Seconds(1);
    EXPECT_EQ(dailyRewardChecks, checks + 1);
    EXPECT_EQ(ads.BannerState(), "shown");
    EXPECT_EQ(Shown(PopUpType::NewAppPopUp), nullptr);
}

TEST_F(PackagePopUpTest, TheBackPopUpQuitsFromTheMenuAndStepsBackElsewhere) {
    FailFetch();
    Open(PopUpType::BackPopUp);
    Click(PopUpType::BackPopUp, "CancelButton");
    Seconds(0.6);
    EXPECT_EQ(Shown(PopUpType::BackPopUp), nullptr);
    EXPECT_FALSE(Engine::Instance().QuitRequested());

    GoTo(2);
    Open(PopUpType::BackPopUp);
    Click(PopUpType::BackPopUp, "OkButton");
    // The second press lands on the popup that is already closing. Were it obeyed, it would step
    // back again or ask to quit from scene 1, and the checks below would fail.
    Click(PopUpType::BackPopUp, "OkButton");  // one step back per popup
    Frames(3);
    EXPECT_EQ(Scenes::ActiveIndex(), 1);
    EXPECT_FALSE(Engine::Instance().QuitRequested());

    // The same button now quits, because scene 1 is the menu and there is nowhere further back to
    // go. This case comes last because the checks above need no quit to have been requested.
    Open(PopUpType::BackPopUp);
    Click(PopUpType::BackPopUp, "OkButton");
    EXPECT_TRUE(Engine::Instance().QuitRequested());
}

TEST_F(PackagePopUpTest, AClosingPopUpPutsGameTimeBackToNormalAndIsGoneHalfASecondLater) {
    FailFetch();
    Open(PopUpType::BackPopUp);
    // A zero time scale stands for a paused game. Closing must put it back to 1 within the click,
    // or the game would stay frozen once the popup is gone.
    GameTime::SetTimeScale(0);
    Click(PopUpType::BackPopUp, "CancelButton");
    EXPECT_EQ(GameTime::timeScale(), 1);
    Seconds(0.4);
    EXPECT_NE(Shown(PopUpType::BackPopUp), nullptr);
    Seconds(0.2);
    EXPECT_EQ(Shown(PopUpType::BackPopUp), nullptr);

    // The bouncing close keeps the same timing.
    Open(PopUpType::BackPopUp);
    GameTime::SetTimeScale(0);
    // This close is called on the component directly, not through a named button.
    Shown(PopUpType::BackPopUp)->GetComponent<BackPopUp>()->OnCustomCloseButtonClicked();
    EXPECT_EQ(GameTime::timeScale(), 1);
    Seconds(0.4);
    ASSERT_NE(Shown(PopUpType::BackPopUp), nullptr);
    // A second close while the first is under way must not restart the countdown: the popup is
    // still gone after 0.4 s and 0.2 s in total.
    Shown(PopUpType::BackPopUp)->GetComponent<BackPopUp>()->OnCloseButtonClicked();  // no-op now
    Seconds(0.2);
    EXPECT_EQ(Shown(PopUpType::BackPopUp), nullptr);
}

TEST_F(PackagePopUpTest, PopUpsGoOnTheTopScreensStackAndOnlyPackageTypesOpen) {
    FailFetch();
    GameObject& object = GameObject::Create("MenuScreen");
    object.AddComponent<RectTransform>(RectTransform::Stretch());
    auto& screen = object.AddComponent<BaseScreen>();
    screen.Canvas = &object.AddComponent<Canvas>(10);
    // Gives the new screen a frame to start before the popup looks for the top screen.
    Frames(1);
    Open(PopUpType::BackPopUp);
    ASSERT_EQ(screen.CurrentPopups.size(), 1u);
    EXPECT_EQ(screen.CurrentPopups[0].Get(), Shown(PopUpType::BackPopUp));
    Click(PopUpType::BackPopUp, "CancelButton");
    // The screen drops the popup as soon as it is dismissed, while the object itself is still
    // shrinking. Code that reads CurrentPopups therefore does not see a closing popup.
    EXPECT_TRUE(screen.CurrentPopups.empty());
    // These types belong to popups the package has no template for here, so the opener refuses
    // them by returning false.
    for (PopUpType other : {PopUpType::LoadingPopUp, PopUpType::SettingPopUp,
                            PopUpType::BannerAdPopUp, PopUpType::OtherWorkPopUp}) {
        EXPECT_FALSE(AdManager::OpenPopUp(other));
    }
}

// The ad manager opens nothing by itself: the app services object installs
// these popups' opener, and only where no other opener is installed.
TEST_F(PackagePopUpTest, TheAppServicesObjectInstallsTheOpenerOnlyWhereNoneIs) {
    FailFetch();
    // Removes the opener that SetUp installed, since the first half of the test needs the ad
    // manager without one.
    AdManager::ClearHooks();
    {
        tb::test::LogCapture log;
        EXPECT_FALSE(AdManager::OpenPopUp(PopUpType::BackPopUp));
        EXPECT_EQ(log.Count(LogLevel::Error, {"No popup opener", "BackPopUp"}), 1) << log.Dump();
    }
    Frames(2);
    EXPECT_EQ(Shown(PopUpType::BackPopUp), nullptr);

    CreateAppServicesObject();  // a second one: its managers leave, the opener is installed
    Frames(1);
    Open(PopUpType::BackPopUp);
    Click(PopUpType::BackPopUp, "CancelButton");

    std::vector<PopUpType> asked;
    // This opener reports success without building anything. The request reaching asked while no
    // rate-us popup appears shows that the second services object left it in place.
    AdManager::SetPopUpOpener([&asked](PopUpType type) {
        asked.push_back(type);
        return true;
    });
    CreateAppServicesObject();
    Frames(1);
    EXPECT_TRUE(AdManager::OpenPopUp(PopUpType::RateUsPopUp));
    Frames(2);
    EXPECT_EQ(asked, std::vector<PopUpType>{PopUpType::RateUsPopUp});
    EXPECT_EQ(Shown(PopUpType::RateUsPopUp), nullptr);
}

struct UpdateGate {
    const char* name;
    const char* latest;
    const char* force;
    // Empty when no update popup is expected; the hand-off then goes straight on to the daily
    // check, so dailyChecks is 1.
    std::optional<PopUpType> opened;
    int dailyChecks;
};

class UpdateGateTest : public PackagePopUpTest, public ::testing::WithParamInterface<UpdateGate> {};

// The app is 1.0.0; the hand-off runs when the first app-open ad closes.
TEST_P(UpdateGateTest, TheHandOffOpensTheUpdateThatIsDue) {
    nlohmann::json android = Android();
    android["latest_app_version"] = GetParam().latest;
    android["force_update"] = GetParam().force;
    Online(android);
    Frames(3);
    for (PopUpType type : {PopUpType::UpdatePopUp, PopUpType::ForceUpdatePopUp}) {
        // Comparing an empty optional with a type gives false, so cases without an update require
        // both popups to be absent. The other cases require the named one and rule out its
        // counterpart.
        EXPECT_EQ(Shown(type) != nullptr, GetParam().opened == type) << *PopUpTypeName(type);
    }
    EXPECT_EQ(dailyRewardChecks, GetParam().dailyChecks);
}

// The force flag matters only when the latest version is newer than 1.0.0: it is on for the same
// and the older version, yet nothing opens. A version that cannot be read, such as 1.0.1b, counts
// as no update, so a bad configuration value does not lock players out.
INSTANTIATE_TEST_SUITE_P(
    Versions, UpdateGateTest,
    ::testing::Values(UpdateGate{"SameVersion", "1.0.0", "on", std::nullopt, 1},
                      UpdateGate{"OlderLatest", "0.9.9", "on", std::nullopt, 1},
                      UpdateGate{"OptionalUpdate", "1.0.1", "off", PopUpType::UpdatePopUp, 0},
                      UpdateGate{"ForcedUpdate", "1.0.1", "on", PopUpType::ForceUpdatePopUp, 0},
                      UpdateGate{"UnreadableLatest", "1.0.1b", "on", std::nullopt, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb::AdPackage
