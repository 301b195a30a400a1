/*
 * Holds sent requests in arrival order until Answer completes the oldest; the list of URLs only
 * grows, so answered requests stay on record.
 */
#include "platform/http/RecordingHttp.h"

namespace tb {

int RecordingHttp::Pending() const {
    return static_cast<int>(pending_.size());
}

bool RecordingHttp::Answer(HttpResult result) {
    if (pending_.empty()) {
        return false;
    }
    std::shared_ptr<HttpRequest> request = pending_.front();
    pending_.erase(pending_.begin());
    request->Complete(std::move(result));
    return true;
}

void RecordingHttp::Send(std::shared_ptr<HttpRequest> request) {
    requested_.push_back(request->Url());
    pending_.push_back(std::move(request));
}

}  // namespace tb
