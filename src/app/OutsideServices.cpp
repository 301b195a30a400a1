/*
 * Makes the HTTP client and the simulated ads and review services, installs them through static
 * setters, and uninstalls them before the owned objects die.
 */
#include "OutsideServices.h"

#include "platform/ads/SimulatedAds.h"
#include "platform/http/CurlHttp.h"
#include "platform/links/Links.h"
#include "platform/review/Review.h"
#include "platform/share/Share.h"

namespace tb {

OutsideServices::OutsideServices(const AppOptions& options) {
    CurlHttpOptions httpOptions;
    httpOptions.caFile = options.caFile;
    http_ = std::make_unique<CurlHttp>(httpOptions);
    Http::Use(http_.get());
    ads_ = std::make_unique<SimulatedAds>();
    Ads::Use(ads_.get());
    review_ = std::make_unique<SimulatedReview>();
    Review::Use(review_.get());
    // Headless and scripted runs skip this, so no system URL opener or clipboard sharer is
    // installed for them here.
    if (!options.headless && options.script.empty()) {
        Links::SetOpener([](const std::string& url) { Links::OpenWithSystem(url); });
        Share::SetSharer([](const std::string& text) { Share::CopyToClipboard(text); });
    }
}

// The body runs before the unique_ptr members are destroyed, so no installed pointer outlives its
// object.
OutsideServices::~OutsideServices() {
    Share::SetSharer(nullptr);
    Links::SetOpener(nullptr);
    Review::Use(nullptr);
    Ads::Use(nullptr);
    Http::Use(nullptr);
}

}  // namespace tb
