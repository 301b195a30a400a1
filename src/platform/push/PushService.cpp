/*
 * A process-wide flag lets the first Initialize do the work and log the outcome, and later calls
 * return at once until Reset.
 */
#include "platform/push/PushService.h"

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace tb {
namespace {
bool& StartedFlag() {
    static bool started = false;
    return started;
}
}  // namespace

void PushService::Initialize(const std::string& appId) {
    if (StartedFlag()) {
        return;
    }
    // Set before the id check, so a start with an empty id counts too.
    StartedFlag() = true;
    if (appId.empty()) {
        Log::Warning("Push service: no app id is set; notifications stay off");
        return;
    }
    Log::Info(fmt::format("Push service started with app id {}", appId));
}

bool PushService::Started() {
    return StartedFlag();
}

void PushService::Reset() {
    StartedFlag() = false;
}

}  // namespace tb
