#pragma once

#include <memory>

#include "AppOptions.h"

namespace tb {

class CurlHttp;
class SimulatedAds;
class SimulatedReview;

// The outside services of one run, installed when made and put back when
// gone: the HTTP client (libcurl, with the --ca-file CA), the simulated ads
// provider and review service, and the opener of URLs.
class OutsideServices {
  public:
    explicit OutsideServices(const AppOptions& options);
    ~OutsideServices();
    OutsideServices(const OutsideServices&) = delete;
    OutsideServices& operator=(const OutsideServices&) = delete;

  private:
    std::unique_ptr<CurlHttp> http_;
    std::unique_ptr<SimulatedAds> ads_;
    std::unique_ptr<SimulatedReview> review_;
};

}  // namespace tb
