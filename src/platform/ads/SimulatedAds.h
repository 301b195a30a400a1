#pragma once

#include <memory>

#include "platform/ads/Ads.h"

namespace tb {

// The ads provider shipped in the game: no network, ads a player really
// sees. A load completes after LoadDelay seconds on the main loop, with an
// ad while fill is on and an error otherwise (or at once for an empty ad
// unit id). A shown full-screen ad is an overlay above everything: the ad
// card, a countdown, then a close button (a rewarded ad grants its reward
// when its countdown ends). The banner is a strip at the bottom of the
// screen. Its objects are persistent and drawn by the UI like any other.
//
// Everything it does is recorded for tests (loads, shows, closes).
class SimulatedAds : public Ads {
  public:
    // Seconds (game time) from a load to its result.
    static constexpr float LoadDelay = 0.5f;
    // Seconds before the close button appears, by format.
    static float CountdownSeconds(AdFormat format);
    // The banner strip's height in reference pixels.
    static constexpr float StripHeight = 160;

    SimulatedAds();
    ~SimulatedAds() override;

    void Load(AdFormat format, const std::string& adUnitId, AdLoadCallback done) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) override;

    std::string BannerState() const override;
    std::optional<AdFormat> FullScreenOnScreen() const override;
    float BannerHeight() const override;

    void SetFill(bool fill) override;
    bool CloseFullScreen() override;
    bool GrantReward() override;

    // What was asked for so far.
    struct Record {
        int loads[3] = {0, 0, 0};  // by AdFormat
        int shows[3] = {0, 0, 0};
        int bannerLoads = 0;
    };
    const Record& Recorded() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace tb
