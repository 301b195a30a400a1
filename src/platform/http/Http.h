#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace tb {

// The outcome of one GET: success means the request completed and the
// server answered with a 2xx status; the body is then its text. A failure
// carries a short error text for the log (never the body).
struct HttpResult {
    bool ok = false;
    long status = 0;  // the HTTP status, 0 when none came
    std::string body;
    std::string error;
};

// One GET in flight, shared by the thread that performs it and the main
// loop that waits for it. The main loop polls IsDone() (a routine waits
// until it is true) and then takes the result once.
class HttpRequest {
  public:
    explicit HttpRequest(std::string url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return url_; }
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // The result, once done; the request stops counting as in flight.
    HttpResult TakeResult();

    // Called once by the client, from any thread.
    void Complete(HttpResult result);

  private:
    std::string url_;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    HttpResult result_;
    bool counted_ = true;     // counts in Http::InFlight until taken or dropped
    bool unanswered_ = true;  // counts in Http::Unanswered until completed or dropped
};

// The HTTP client as the game sees it: one GET with a text body. Requests
// run off the main loop; the caller waits for IsDone() on the main loop.
// A request is in flight from Get until its result is taken or its handle
// dropped, which is what the driver's http-wait waits for. Until the app
// installs a client, a built-in one answers every request at once with a
// failure ("no HTTP client in this run").
class Http {
  public:
    virtual ~Http();

    static Http& Current();
    // Installs the client every call goes to; nullptr goes back to the built-in one.
    static void Use(Http* http);

    // Starts a GET of url.
    static std::shared_ptr<HttpRequest> Get(const std::string& url);
    // Requests started and not yet taken (or dropped), over every client.
    static int InFlight();
    // Requests started whose client has not completed them yet (a completed
    // one waits only for the main loop to take its result).
    static int Unanswered();

  protected:
    // Starts performing the request; completes it (on any thread) later or at once.
    virtual void Send(std::shared_ptr<HttpRequest> request) = 0;

  private:
    friend class HttpRequest;
    static std::atomic<int>& Counter();
    static std::atomic<int>& UnansweredCounter();
};

// Whether a URL is an https:// address (the only kind fetched).
bool IsHttpsUrl(const std::string& url);

// The URL without its query string and fragment, for log lines.
std::string UrlForLog(const std::string& url);

}  // namespace tb
