/*
 * Forwards ad requests from screens to two replaceable handlers held in one function-local static,
 * and does nothing for a handler that is empty.
 */
#include "shell/AdRequests.h"

namespace tb {
namespace {

AdRequests::Handlers& Installed() {
    static AdRequests::Handlers handlers;
    return handlers;
}

}  // namespace

void AdRequests::Install(Handlers handlers) {
    Installed() = std::move(handlers);
}

void AdRequests::Reset() {
    Installed() = {};
}

void AdRequests::ShowBanner() {
    if (const auto& show = Installed().showBanner) {
        show();
    }
}

void AdRequests::ShowInterstitial() {
    if (const auto& show = Installed().showInterstitial) {
        show();
    }
}

}  // namespace tb
