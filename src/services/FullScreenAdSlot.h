#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/log/Log.h"

namespace tb::AdPackage {

// One full-screen ad format as the ad manager runs it: the ad loaded and
// waiting, the ad on screen (held until it closes, so that a load finishing
// meanwhile never destroys the ad the player watches), the load with the log
// lines every format writes, and destruction. Log lines start with the
// format's name ("App open ad ..."); ad unit ids are never logged.
class FullScreenAdSlot {
  public:
    // The name starts the format's log lines (App open ad); nullLoadText is
    // the line logged when a load reports neither an ad nor an error.
    FullScreenAdSlot(AdFormat format, std::string name, std::string nullLoadText);
    ~FullScreenAdSlot();
    FullScreenAdSlot(const FullScreenAdSlot&) = delete;
    FullScreenAdSlot& operator=(const FullScreenAdSlot&) = delete;

    // Destroys the waiting ad, then loads one of adUnitId. Only the latest
    // load is kept: an earlier one that finishes later is destroyed. Once the
    // new ad is held, onLoaded registers its event handlers. Nothing runs
    // after the owner behind `alive` has gone.
    void Load(const std::string& adUnitId, std::weak_ptr<bool> alive,
              std::function<void(FullScreenAd&)> onLoaded);

    bool HasAd() const { return ad_ != nullptr; }
    bool CanShow() const { return ad_ && ad_->CanShowAd(); }
    bool IsOnScreen() const { return onScreen_ != nullptr; }

    // Shows the waiting ad (CanShow first) and holds it until Closed.
    void Show(std::function<void(double amount, const std::string& type)> onReward = {});
    // The ad on screen has closed or failed to open: no longer held for it
    // (destroyed when a load has replaced it meanwhile).
    void Closed();

    // Destroys the waiting ad, logging "Destroying app open ad."; the one on
    // screen is destroyed when it closes, not under the player.
    void DestroyWaiting();
    // Destroys both (the owner goes), without a log line.
    void DestroyAll();

    // The log lines of the events every format has (paid, impression, click,
    // opened); the caller adds closed and failed, which act.
    template <typename AdOrBanner>
    static void LogCommonEvents(AdOrBanner& ad, const std::string& name);

    const std::string& Name() const { return name_; }

  private:
    AdFormat format_;
    std::string name_;
    std::string nullLoadText_;
    std::shared_ptr<FullScreenAd> ad_;
    std::shared_ptr<FullScreenAd> onScreen_;
    int loadGeneration_ = 0;
};

template <typename AdOrBanner>
void FullScreenAdSlot::LogCommonEvents(AdOrBanner& ad, const std::string& name) {
    ad.OnAdPaid = [name](int64_t amount, const std::string& currency) {
        Log::Info(fmt::format("{} paid {} {}.", name, amount, currency));
    };
    ad.OnAdImpressionRecorded = [name] { Log::Info(name + " recorded an impression."); };
    ad.OnAdClicked = [name] { Log::Info(name + " was clicked."); };
    ad.OnAdFullScreenContentOpened = [name] { Log::Info(name + " full screen content opened."); };
}

}  // namespace tb::AdPackage
