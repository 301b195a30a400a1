/*
 * Keeps one process-wide pointer to the ads provider the game calls, with a simulated one, built
 * on first use, to fall back on.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/SimulatedAds.h"

namespace tb {
namespace {
Ads* installed = nullptr;
}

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

Ads::~Ads() {
    // An installed provider takes itself out as it goes, so Current never hands out a dangling
    // reference.
    if (installed == this) {
        installed = nullptr;
    }
}

Ads& Ads::Current() {
    if (installed) {
        return *installed;
    }
    static SimulatedAds builtIn;
    return builtIn;
}

void Ads::Use(Ads* ads) {
    installed = ads;
}

}  // namespace tb
