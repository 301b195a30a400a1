/*
 * Hands each GET to the current client and keeps two process-wide counts of requests. A new
 * request raises both; completing it lowers the unanswered count, taking its result lowers the
 * in-flight count, and the destructor lowers what is still raised. Two flags in the request keep
 * either count from being lowered twice.
 */
#include "platform/http/Http.h"
#include "platform/core/ServiceSlot.h"

#include <algorithm>
#include <cctype>

namespace tb {

namespace {

// The stand-in before the app installs a client: no network at all.
class NoHttp : public Http {
  protected:
    void Send(std::shared_ptr<HttpRequest> request) override {
        request->Complete({false, 0, {}, "no HTTP client in this run"});
    }
};

}  // namespace

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {
    Http::Counter().fetch_add(1);
    Http::UnansweredCounter().fetch_add(1);
}

HttpRequest::~HttpRequest() {
    if (counted_) {
        Http::Counter().fetch_sub(1);
    }
    if (unanswered_) {
        Http::UnansweredCounter().fetch_sub(1);
    }
}

HttpResult HttpRequest::TakeResult() {
    std::lock_guard lock(mutex_);
    if (counted_) {
        counted_ = false;
        Http::Counter().fetch_sub(1);
    }
    return std::move(result_);
}

// The unanswered count drops before done_ is set, so a caller that sees IsDone() true finds this
// request already out of Unanswered(). The release store pairs with the acquire load there, which
// makes the result visible too.
void HttpRequest::Complete(HttpResult result) {
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        if (unanswered_) {
            unanswered_ = false;
            Http::UnansweredCounter().fetch_sub(1);
        }
    }
    done_.store(true, std::memory_order_release);
}

// The installed http, or the built-in stand-in.
using Slot = ServiceSlot<Http, NoHttp>;

Http::~Http() {
    Slot::Forget(this);
}

Http& Http::Current() {
    return Slot::Current();
}

void Http::Use(Http* http) {
    Slot::Use(http);
}

std::atomic<int>& Http::Counter() {
    static std::atomic<int> counter{0};
    return counter;
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>(url);
    Current().Send(request);
    return request;
}

int Http::InFlight() {
    return Counter().load();
}

std::atomic<int>& Http::UnansweredCounter() {
    static std::atomic<int> counter{0};
    return counter;
}

int Http::Unanswered() {
    return UnansweredCounter().load();
}

bool IsHttpsUrl(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    // Rejects a bare scheme and keeps the comparison below from reading past the end of a short
    // url.
    if (url.size() <= scheme.size()) {
        return false;
    }
    return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string UrlForLog(const std::string& url) {
    // find gives npos, the largest value, for a missing mark, so min picks the earlier mark, and
    // with neither the whole url stays.
    return url.substr(0, std::min(url.find('?'), url.find('#')));
}

}  // namespace tb
