/*
 * Tests fetching over HTTPS from three sides: the address rules, the counts of requests still
 * open, and the curl client against a local HTTPS server. Requests go either through the client
 * installed with Http::Use, which hands back a handle to poll and take the result from, or through
 * PerformGet, which returns the result directly. The installed client is shared state, so a test
 * that installs one sets it back to null before that client is destroyed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/http/CurlHttp.h"
#include "platform/http/Http.h"
#include "platform/http/RecordingHttp.h"
#include "support/HttpsTestServer.h"

namespace tb {
namespace {

using test::HttpsTestServer;

// Waits (a few real seconds at most) for a request performed on a worker.
bool WaitDone(const HttpRequest& request, double seconds = 20) {
    // The steady clock is used because a change of the system time cannot stretch or cut the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more after the loop, so a request that finishes right at the deadline still
    // counts; false means the time ran out.
    return request.IsDone();
}

// Only the CA file differs from the defaults, so the body cap stays at the default that the cap
// test meets.
CurlHttpOptions Trusting() {
    CurlHttpOptions options;
    options.caFile = test::TestCertificates::Get().caFile;
    return options;
}

TEST(HttpUrlTest, OnlyHttpsAddressesAreFetched) {
    EXPECT_TRUE(IsHttpsUrl("https://example.org/a.json"));
    // The scheme is matched whatever its case.
    EXPECT_TRUE(IsHttpsUrl("HTTPS://example.org/"));
    EXPECT_FALSE(IsHttpsUrl("http://example.org/a.json"));
    // A scheme with no host after it is not an address.
    EXPECT_FALSE(IsHttpsUrl("https://"));
    EXPECT_FALSE(IsHttpsUrl("ftp://example.org/"));
    // Leading blanks are not trimmed; they make the address invalid.
    EXPECT_FALSE(IsHttpsUrl(" https://example.org/"));
    // The query and the fragment are both cut, so a key passed in the query stays out of the log.
    EXPECT_EQ(UrlForLog("https://h/p.json?key=secret#x"), "https://h/p.json");
}

TEST(HttpInFlightTest, ARequestIsInFlightUntilItsResultIsTakenOrItsHandleDropped) {
    RecordingHttp http;
    Http::Use(&http);
    // The counts belong to Http, not to this client, so the checks below are relative to where
    // they stood.
    const int before = Http::InFlight();
    const int unanswered = Http::Unanswered();
    {
        auto request = Http::Get("https://a.example/x");
        EXPECT_EQ(Http::InFlight(), before + 1);
        EXPECT_EQ(Http::Unanswered(), unanswered + 1);
        http.AnswerBody("{}");
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(Http::Unanswered(), unanswered) << "answered";
        EXPECT_EQ(Http::InFlight(), before + 1) << "done but not yet handed over";
        const HttpResult result = request->TakeResult();
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.body, "{}");
        EXPECT_EQ(Http::InFlight(), before);
        // A second take must not lower the count again, or it would fall below the starting value.
        request->TakeResult();
        EXPECT_EQ(Http::InFlight(), before) << "taken once";
    }
    {
        // Answered but never taken: here it is the handle's end, at the closing brace, that gives
        // the count back.
        auto dropped = Http::Get("https://a.example/y");
        http.Fail("gone");
    }
    EXPECT_EQ(Http::InFlight(), before);
    {
        // The client still holds a request whose handle went: it is waited for
        // until the client answers it.
        { auto neverTaken = Http::Get("https://a.example/z"); }
        // The inner braces have already destroyed the handle, yet the request still counts as
        // unanswered.
        EXPECT_EQ(Http::Unanswered(), unanswered + 1);
        http.Fail("gone");
        EXPECT_EQ(Http::Unanswered(), unanswered);
    }
    EXPECT_EQ(http.Requested(),
              (std::vector<std::string>{"https://a.example/x", "https://a.example/y",
                                        "https://a.example/z"}));
    Http::Use(nullptr);
}

TEST(HttpInFlightTest, WithoutAClientEveryRequestFailsAtOnce) {
    Http::Use(nullptr);
    auto request = Http::Get("https://a.example/x");
    ASSERT_TRUE(request->IsDone());
    const HttpResult result = request->TakeResult();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "no HTTP client in this run");
}

TEST(CurlHttpTest, FetchesABodyOnAWorkerWithTheTestCa) {
    HttpsTestServer server({.body = "{\"android\": {}}"});
    CurlHttp http(Trusting());
    Http::Use(&http);
    auto request = Http::Get(server.Url());
    // The transfer runs on a worker thread, so the result may be taken only once the request
    // reports done.
    ASSERT_TRUE(WaitDone(*request));
    const HttpResult result = request->TakeResult();
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "{\"android\": {}}");
    Http::Use(nullptr);
}

TEST(CurlHttpTest, ABodyOverTheCapIsRefusedByItsLengthOrWhileItArrives) {
    // 300 * 1024 is 307200 bytes, over the default cap of 262144 (256 * 1024).
    HttpsTestServer declared({.body = std::string(300 * 1024, 'x')});
    HttpsTestServer undeclared({.mode = "big"});
    for (const HttpsTestServer* server : {&declared, &undeclared}) {
        const HttpResult result = PerformGet(server->Url(), Trusting());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "refused: the body is larger than 262144 bytes");
        EXPECT_TRUE(result.body.empty());
    }
    // The cap is inclusive: ten bytes pass with a cap of ten.
    CurlHttpOptions small = Trusting();
    small.maxBodyBytes = 10;
    HttpsTestServer exact({.body = "0123456789"});
    EXPECT_TRUE(PerformGet(exact.Url(), small).ok) << "a body of exactly the cap is kept";
}

TEST(CurlHttpTest, WithoutTheTestCaTheServerIsNotTrusted) {
    HttpsTestServer server({.body = "{}"});
    // Default options do not name the test CA, so the server's certificate has nothing to be
    // verified against.
    const HttpResult result = PerformGet(server.Url(), CurlHttpOptions{});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("certificate could not be verified"), std::string::npos)
        << result.error;
}

// The CA file is read as content files are: a pipe, a folder or a missing
// file named there fails the fetch at once with the reason, never hangs it.
TEST(CurlHttpTest, ACaFileThatIsNoRegularFileFailsTheFetchAtOnce) {
    HttpsTestServer server({.body = "{}"});
    const std::string fifo = test::TestCertificates::Get().caFile + ".fifo";
    ::unlink(fifo.c_str());
    // mkfifo fails if the name exists, hence the unlink just before, which clears a pipe left by
    // an interrupted run.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {fifo, "not a regular file"},
        {"/tmp", "folder"},
        {fifo + ".missing", "does not exist"},
    };
    // The server is up and would answer, so the failure can come only from the CA file. Opening a
    // pipe that has no writer would block, so a hang here means the file was opened unchecked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CurlHttpOptions options;
        options.caFile = c.path;
        const HttpResult result = PerformGet(server.Url(), options);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("CA file"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
    }
    ::unlink(fifo.c_str());
}

TEST(CurlHttpTest, APlainHttpAddressIsRefusedWithoutConnecting) {
    // The error speaks of the address, not of a failed connection, so the scheme is checked first.
    const HttpResult result = PerformGet("http://127.0.0.1:9/", CurlHttpOptions{});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "refused: not an HTTPS address");
    // Through the client it is refused at once, on the caller's thread.
    CurlHttp http{CurlHttpOptions{}};
    Http::Use(&http);
    auto request = Http::Get("http://127.0.0.1:9/");
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->TakeResult().error, "refused: not an HTTPS address");
    Http::Use(nullptr);
}

TEST(CurlHttpTest, ClosingTheClientStopsARequestThatWouldWaitForItsTimeOut) {
    HttpsTestServer server({.mode = "never"});
    // Declared outside the block because the handle has to outlive the client, whose destructor
    // runs at the closing brace.
    std::shared_ptr<HttpRequest> request;
    {
        CurlHttp http(Trusting());
        Http::Use(&http);
        request = Http::Get(server.Url());
        // Gives the worker time to get into the transfer, so that closing interrupts a request
        // under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Http::Use(nullptr);
    }
    // No WaitDone here: the request must already be finished when the client's destructor returns.
    ASSERT_TRUE(request->IsDone()) << "the client joined its worker";
    EXPECT_EQ(request->TakeResult().error, "stopped: the app is closing");
}

}  // namespace
}  // namespace tb
