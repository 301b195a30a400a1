#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/http/Http.h"

namespace tb {

// A client for tests: records every request and answers none by itself;
// the test completes them, in any order, with Answer.
class RecordingHttp : public Http {
  public:
    // Every URL asked for, in order.
    const std::vector<std::string>& Requested() const { return requested_; }
    // Requests not answered yet.
    int Pending() const;
    // Completes the oldest pending request; false when none is pending.
    bool Answer(HttpResult result);
    bool AnswerBody(std::string body) { return Answer({true, 200, std::move(body), {}}); }
    bool Fail(std::string error) { return Answer({false, 0, {}, std::move(error)}); }

  protected:
    void Send(std::shared_ptr<HttpRequest> request) override;

  private:
    std::vector<std::string> requested_;
    std::vector<std::shared_ptr<HttpRequest>> pending_;
};

}  // namespace tb
