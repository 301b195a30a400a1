// Where the ads provider in use is kept. Apart from Ads.cpp so that the
// interface does not include the simulated provider that stands in for it.
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/ServiceSlot.h"

namespace tb {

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
