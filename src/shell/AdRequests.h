#pragma once

#include <functional>

namespace tb {

// What screens ask of the ad manager during play: the banner at a level's
// start and an interstitial on the end-of-level buttons. The ad manager sits
// in a higher layer and installs its handlers once; until it does (and in
// tests), a request shows no ad and the game simply goes on.
class AdRequests {
  public:
    struct Handlers {
        std::function<void()> showBanner;
        std::function<void()> showInterstitial;
    };
    static void Install(Handlers handlers);
    static void Reset();

    static void ShowBanner();
    static void ShowInterstitial();
};

}  // namespace tb
