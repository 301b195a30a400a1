#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/Http.h"

namespace tb {

struct CurlHttpOptions {
    std::string caFile;  // extra CA certificates (PEM), added to the system's
    long connectTimeoutSeconds = 5;
    long totalTimeoutSeconds = 10;
    size_t maxBodyBytes = 256 * 1024;
};

// The real client: each GET runs on a thread of its own with libcurl.
// HTTPS only, also across redirects (a plain-HTTP address or a redirect to
// one fails the request); the peer's certificate and host name are always
// verified; a connect and a total time-out bound every request, so a dead
// or trickling server cannot hold it; a body over the cap fails it. No
// signals are used (threads). Destroying the client stops what is still
// running and joins its threads.
class CurlHttp : public Http {
  public:
    explicit CurlHttp(CurlHttpOptions options = {});
    ~CurlHttp() override;

    const CurlHttpOptions& Options() const { return options_; }

  protected:
    void Send(std::shared_ptr<HttpRequest> request) override;

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinished();

    CurlHttpOptions options_;
    std::shared_ptr<std::atomic<bool>> stopping_;
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

// Performs one GET on the calling thread with the client's rules (used by
// CurlHttp's threads; exposed for tests of the rules).
HttpResult PerformGet(const std::string& url, const CurlHttpOptions& options,
                      const std::atomic<bool>* stop = nullptr);

}  // namespace tb
