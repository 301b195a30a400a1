#pragma once

#include <memory>
#include <string>

#include "support/Process.h"
#include "support/TempDir.h"

namespace tb::test {

// Certificates made with openssl once per test process: a test CA, a
// certificate it signs for localhost, one it signs for another host, and a
// self-signed one for localhost that no CA vouches for.
struct TestCertificates {
    std::string caFile;
    std::string localhostCert, localhostKey;
    std::string otherHostCert, otherHostKey;
    std::string selfSignedCert, selfSignedKey;

    static const TestCertificates& Get();
};

// A local HTTPS server (tests/support/https_test_server.py, Python's standard
// library) in one fault mode, on a port of its own, stopped with the object.
class HttpsTestServer {
  public:
    enum class Certificate { Trusted, OtherHost, SelfSigned };

    struct Options {
        std::string mode = "body";  // body, status500, big, never, trickle, redirect
        std::string body;           // served by body and trickle
        Certificate certificate = Certificate::Trusted;
        std::string location;  // where redirect points
    };

    explicit HttpsTestServer(Options options);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    int Port() const { return port_; }
    // https://localhost:PORT/app.json
    std::string Url() const;

  private:
    TempDir dir_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on (connection refused).
int ClosedPort();

}  // namespace tb::test
