#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/SimulatedAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/http/RecordingHttp.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/review/Review.h"
#include "services/APIManager.h"
#include "services/AdManager.h"
#include "services/AppAdData.h"
#include "services/AppServicesObject.h"
#include "services/GameController.h"
#include "services/GlobalVariables.h"
#include "services/LoadingPopUp.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

namespace tb::AdPackage::test {

// The app services on a headless engine at 60 frames a second, with a
// recording HTTP client, the simulated ads provider and a recording review
// service; the four scenes are empty. The hooks the screens would register
// are recorded here.
class ServicesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Use(&prefs_);
        Http::Use(&http);
        Ads::Use(&ads);
        Review::Use(&review);
        GlobalVariables::UseBuildSettings(BuildSettings::BuiltInDefaults());
        GlobalVariables::ResetRunState();
        GlobalVariables::SetAppVersion("1.0.0");
        AppAdData::SetDefaultValue();
        engine_.emplace();
        Scenes::Register(2, "LevelMap", [] {});
        Scenes::Register(3, "Game", [] {});
        AdManager::ClearHooks();
        AdManager::SetDailyRewardCheck([this] { ++dailyRewardChecks; });
        AdManager::SetPopUpOpener([this](PopUpType type) {
            openedPopUps.push_back(type);
            return popUpsOpen;
        });
        GameController::SetWinPopUpActions(
            [this](int decision) { winActions.push_back(decision); });
        GameObject& overlay = GameObject::Create(kOverlayName);
        overlay.SetPersistent(true);
        overlay.AddComponent<LoadingPopUp>();
        CreateAppServicesObject();
        Frames(3);  // Start, then the fetch's first frame
    }

    void TearDown() override {
        engine_.reset();
        AdManager::ClearHooks();
        GameController::SetWinPopUpActions(nullptr);
        Review::Use(nullptr);
        Ads::Use(nullptr);
        Http::Use(nullptr);
        Prefs::Use(nullptr);
        AppAdData::SetDefaultValue();
        GlobalVariables::ResetRunState();
    }

    void Frames(int count) { engine_->Frames(count); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    // A good configuration with ads on and a frequency of one.
    static nlohmann::json Android() {
        return {{"ads_show_flag", "on"},
                {"am_banner", "b"},
                {"am_app_open", "o"},
                {"am_interstitial", "i"},
                {"am_reward_video", "r"},
                {"ads_frequency_count", 1},
                {"ad_time", 1},
                {"rating", 8},
                {"in_app_review", 5},
                {"latest_app_version", "1.0.0"},
                {"in_review_ads_show_flag", "on"}};
    }

    // Answers the start scene's fetch; the menu becomes active a few frames later.
    void AnswerFetch(const nlohmann::json& android) {
        ASSERT_TRUE(http.AnswerBody(nlohmann::json{{"android", android}}.dump()));
        for (int i = 0; i < 10 && Scenes::ActiveIndex() != 1; ++i) {
            Frames(1);
        }
        ASSERT_EQ(Scenes::ActiveIndex(), 1);
    }
    void FailFetch() {
        ASSERT_TRUE(http.Fail("offline"));
        for (int i = 0; i < 10 && Scenes::ActiveIndex() != 1; ++i) {
            Frames(1);
        }
        ASSERT_EQ(Scenes::ActiveIndex(), 1);
    }
    void GoTo(int scene) {
        Scenes::Load(scene);
        Frames(1);
        ASSERT_EQ(Scenes::ActiveIndex(), scene);
    }

    // Looked up by name: a destroyed object is freed at the end of its frame.
    static bool OverlayGone() { return SceneGraph::Current().Find(kOverlayName) == nullptr; }

    AdManager& Ads() { return *AdManager::Instance; }
    APIManager& Api() { return *APIManager::Instance; }
    int Loads(AdFormat format) const { return ads.Recorded().loads[static_cast<int>(format)]; }
    int Shows(AdFormat format) const { return ads.Recorded().shows[static_cast<int>(format)]; }

    RecordingHttp http;
    SimulatedAds ads;
    RecordingReview review;
    tb::test::LogCapture log;
    int dailyRewardChecks = 0;
    std::vector<PopUpType> openedPopUps;
    bool popUpsOpen = true;
    std::vector<int> winActions;

  private:
    PrefsStore prefs_;
    std::optional<tb::test::HeadlessEngine> engine_;
    static constexpr const char* kOverlayName = "TestLoadingOverlay";
};

}  // namespace tb::AdPackage::test
