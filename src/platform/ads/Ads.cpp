/*
 * Maps an ad format to static text that needs no freeing.
 */
#include "platform/ads/Ads.h"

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
    // Only a value outside the enumerators gets here.
    return "unknown";
}

}  // namespace tb
