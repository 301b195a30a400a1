#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tb {

// The ads provider as the game sees it: the load / can-show / show /
// destroy / events surface of a mobile ads provider, for three full-screen
// formats and a bottom banner. Every callback and event is delivered on the
// main loop. An empty ad unit id fails to load, as with a real provider.
//
// Until the app installs a provider, a built-in simulated one answers (see
// SimulatedAds.h), so headless runs and tests see the same behaviour.

enum class AdFormat { AppOpen, Interstitial, Rewarded };

const char* AdFormatName(AdFormat format);  // "app_open", "interstitial", "rewarded"

// A loaded full-screen ad. Handlers are set by the game after the load and
// called on the main loop.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;

    virtual AdFormat Format() const = 0;
    // Whether Show would put it on screen now (loaded, not shown, not destroyed).
    virtual bool CanShowAd() const = 0;
    // Shows it full-screen; a rewarded ad calls onReward (amount, type) when it grants.
    virtual void Show(
        std::function<void(double amount, const std::string& type)> onReward = {}) = 0;
    virtual void Destroy() = 0;
    // A printable description of the load response.
    virtual std::string ResponseInfo() const = 0;

    std::function<void(int64_t amount, const std::string& currency)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
};

// The banner view: created with an ad unit id at the bottom of the screen.
class BannerView {
  public:
    virtual ~BannerView() = default;

    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const std::string& error)> OnBannerAdLoadFailed;
    std::function<void(int64_t amount, const std::string& currency)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
};

// The load result: an ad or an error text (both may be absent).
using AdLoadCallback =
    std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<std::string> error)>;

class Ads {
  public:
    virtual ~Ads();

    static Ads& Current();
    // Installs the provider every call goes to; nullptr goes back to the built-in one.
    static void Use(Ads* ads);

    virtual void Load(AdFormat format, const std::string& adUnitId, AdLoadCallback done) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) = 0;

    // What is on screen, for the driver's dump: the banner "none", "hidden"
    // or "shown", and the full-screen ad's format, if one is up.
    virtual std::string BannerState() const = 0;
    virtual std::optional<AdFormat> FullScreenOnScreen() const = 0;
    // The height (reference pixels, of 1920) the banner takes at the bottom
    // while shown, which screens leave free; 0 otherwise.
    virtual float BannerHeight() const = 0;

    // The driver's controls: whether loads succeed from now on; close the
    // full-screen ad on screen; grant the rewarded ad's reward, then close.
    // The last two are false when there is nothing to close or reward.
    virtual void SetFill(bool fill) = 0;
    virtual bool CloseFullScreen() = 0;
    virtual bool GrantReward() = 0;
};

}  // namespace tb
