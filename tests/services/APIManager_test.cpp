/*
 * Checks the fetch of the remote configuration at startup and the scene change that follows it.
 * The tests answer or fail the recorded request, let some frames pass, and then look at the ad
 * flag, the stored document, the log and the active scene. Success and failure both lead from the
 * start scene to the menu, and a success after a failure still applies the configuration.
 */
#include "services/APIManager.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"

namespace tb::AdPackage {
namespace {

using test::ServicesFixture;

class APIManagerTest : public ServicesFixture {
  protected:
    int SceneChanges() const { return sceneChanges_; }
    void SetUp() override {
        ServicesFixture::SetUp();
        // Added after the base set-up, so scene changes made during it are not counted.
        listener_ = Scenes::AddActiveSceneChangedListener([this](int, int) { ++sceneChanges_; });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture does.
        Scenes::RemoveActiveSceneChangedListener(listener_);
        ServicesFixture::TearDown();
    }

  private:
    int listener_ = 0;
    int sceneChanges_ = 0;
};

TEST_F(APIManagerTest, StartsWithAdsOffAndOneFetchOfTheEndpoint) {
    EXPECT_EQ(http.Requested(), std::vector<std::string>{GlobalVariables::adApiURL()});
    EXPECT_FALSE(Api().isAdApiDataFetched);
    EXPECT_FALSE(AppAdData::ads_show_flag);
    EXPECT_TRUE(Prefs::HasKey(GlobalVariables::NewAppPopupRepeatTimeKey));
    EXPECT_EQ(Scenes::ActiveIndex(), 0) << "the start scene waits for the outcome";
}

TEST_F(APIManagerTest, TheFirstSuccessAppliesAndLoadsTheMenuOnce) {
    int requestAd = 0;
    const int id = APIManager::OnAPIDataFetchedRequestAd.Subscribe([&] { ++requestAd; });
    AnswerFetch(Android());
    // The callback holds a reference to the local counter and must not outlive it.
    APIManager::OnAPIDataFetchedRequestAd.Unsubscribe(id);
    EXPECT_TRUE(Api().isAdApiDataFetched);
    EXPECT_TRUE(AppAdData::ads_show_flag);
    EXPECT_EQ(requestAd, 1);
    EXPECT_EQ(SceneChanges(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Remote configuration applied"}), 1);
}

TEST_F(APIManagerTest, ASecondSuccessOnlyReplacesTheDocument) {
    AnswerFetch(Android());
    nlohmann::json other = Android();
    other["rating"] = 42;
    Api().FetchConfiguration();
    Frames(2);
    ASSERT_TRUE(http.AnswerBody(nlohmann::json{{"android", other}, {"marker", 1}}.dump()));
    Frames(3);
    // The applied values keep the first document's rating of 8, not 42, while jSONObject already
    // holds the second document with its marker.
    EXPECT_EQ(AppAdData::rating, 8);
    EXPECT_EQ(Api().jSONObject["marker"], 1);
    EXPECT_EQ(SceneChanges(), 1);
}

TEST_F(APIManagerTest, AFailureThenALaterSuccessAppliesWithoutASecondSceneChange) {
    FailFetch();
    EXPECT_FALSE(AppAdData::ads_show_flag);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"not fetched: offline"}), 1);
    Api().FetchConfiguration();  // as the menu does
    Frames(2);
    ASSERT_TRUE(http.AnswerBody(nlohmann::json{{"android", Android()}}.dump()));
    Frames(5);
    EXPECT_TRUE(Api().isAdApiDataFetched);
    EXPECT_TRUE(AppAdData::ads_show_flag);
    EXPECT_EQ(Scenes::ActiveIndex(), 1);
    // The failure has already led to the menu, so the later success must not load it again.
    EXPECT_EQ(SceneChanges(), 1);
}

TEST_F(APIManagerTest, ABodyThatIsNoConfigurationIsAFailedFetch) {
    // This is valid JSON but an array, not an object, so parsing alone does not make it a
    // configuration.
    ASSERT_TRUE(http.AnswerBody("[1, 2]"));
    Frames(5);
    EXPECT_EQ(Scenes::ActiveIndex(), 1);
    EXPECT_FALSE(Api().isAdApiDataFetched);
    EXPECT_TRUE(OverlayGone());
}

TEST_F(APIManagerTest, AnOutcomeAfterTheRunLeftTheStartSceneChangesNoScene) {
    // Leaves the start scene before the answer arrives. The configuration is still applied, but
    // the move to the menu must not pull the run out of scene 3.
    GoTo(3);
    ASSERT_TRUE(http.AnswerBody(nlohmann::json{{"android", Android()}}.dump()));
    Frames(5);
    EXPECT_EQ(Scenes::ActiveIndex(), 3);
    EXPECT_TRUE(AppAdData::ads_show_flag);
}

TEST_F(APIManagerTest, ASecondManagerDestroysItsOwnObject) {
    APIManager* first = APIManager::Instance;
    GameObject& second = GameObject::Create("Second");
    second.AddComponent<APIManager>();
    Frames(2);
    EXPECT_EQ(APIManager::Instance, first);
    EXPECT_EQ(SceneGraph::Current().Find("Second"), nullptr) << "destroyed, and freed";
    // The request count stays at 1 because the second manager gives way before fetching anything.
    EXPECT_EQ(http.Requested().size(), 1u);
}

TEST_F(APIManagerTest, DroppingTheManagerDropsItsRequest) {
    EXPECT_EQ(Http::InFlight(), 1);
    GameObject::Destroy(Api().gameObject());
    Frames(1);
    EXPECT_EQ(Http::InFlight(), 1) << "the recording client still holds it";
    // If the destroyed manager still handled this late failure, it would load the menu. The scene
    // staying at 0 shows that it does not.
    http.Fail("late");
    Frames(1);
    EXPECT_EQ(Scenes::ActiveIndex(), 0);
}

}  // namespace
}  // namespace tb::AdPackage
