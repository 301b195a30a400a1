#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "services/AppEvent.h"
#include "services/PromotionData.h"

namespace tb::AdPackage {

// Fetches the remote configuration over HTTPS and applies it to AppAdData.
//
// One live instance (a second destroys its own object); its object persists
// across scenes. When it starts (in the start scene) it puts the
// before-fetch values in force (ads off), starts one fetch of adApiURL and
// stores the first-start time. The first outcome of the run moves the start
// scene on exactly once: the first success raises OnAPIDataFetchedLoadScene
// (the rating controller loads the next scene), the first failure loads it
// here. Only the first applied response sets values; a later success only
// replaces jSONObject. A body that is not a JSON object with an "android"
// object is a failed fetch. Fetches run off the main loop (platform/http,
// with its time-outs); the callbacks run on it.
class APIManager : public Behaviour {
  public:
    using Callback = std::function<void(const std::string&)>;

    static inline APIManager* Instance = nullptr;
    // Raised once per run, when the first success has been applied and no
    // scene change was made yet.
    static inline AppEvent OnAPIDataFetchedLoadScene;
    // Raised once per run, right after the first success has been applied.
    static inline AppEvent OnAPIDataFetchedRequestAd;

    bool isAdApiDataFetched = false;
    bool _isMenuLoadedOnce = false;
    nlohmann::json jSONObject;
    int adsFrequencyCountInter = 0;  // the ad manager's interstitial requests
    int RateUsCounter = 0;           // win-popup presses, for the rate-us prompt
    int InAppReviewCounter = 0;      // win-popup presses, for the store review
    std::vector<InHouseAdsData> inHouseAdsDataList;
    std::vector<OtherAppsData> otherAppsDataList;
    std::vector<OtherAppsData> newAppsDataList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts one fetch on this manager and returns at once.
    void GetAPIData(std::string url, Callback OnGetDataSucceed, Callback OnGetDataFailed);
    // The fetch with this manager's own callbacks (what every starter uses).
    void FetchConfiguration();
    void OnGetSucceed(const std::string& str);
    void OnGetFailed(const std::string& error);
    void SetDefaultValue();
    void SetInReviewAdFlags();

    // Whether the app is still in the start scene with no other scene on its
    // way: only then does the first outcome move it on (a run started in
    // another scene, or sent elsewhere already, stays where it is).
    static bool IsStillInStartScene();
    // Whether the start scene has been told to move on (after the first outcome).
    static bool StartUpRoadDecided() { return Instance && Instance->_isMenuLoadedOnce; }

  private:
    bool duplicate_ = false;
};

}  // namespace tb::AdPackage
