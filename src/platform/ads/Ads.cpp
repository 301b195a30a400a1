#include "platform/ads/Ads.h"

#include "platform/ads/SimulatedAds.h"
#include "platform/core/ServiceSlot.h"

namespace tb {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "unknown";
}

// The installed ads, or the built-in stand-in.
using Slot = ServiceSlot<Ads, SimulatedAds>;

Ads::~Ads() {
    Slot::Forget(this);
}

Ads& Ads::Current() {
    return Slot::Current();
}

void Ads::Use(Ads* ads) {
    Slot::Use(ads);
}

}  // namespace tb
