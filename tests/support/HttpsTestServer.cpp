/*
 * Creates throwaway certificates with the openssl tool and runs a Python HTTPS server as a child
 * process for client tests. TestCertificates::Get makes the files once per process, and each
 * HttpsTestServer picks a pair from them. The constructor writes the body to a file, starts the
 * script and waits for it to print its port, so a constructed server has a known port and Url can
 * be used at once. The child ends with the object.
 */
#include "support/HttpsTestServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tb::test {
namespace {

void Run(const std::string& command) {
    // The tool's output is discarded, so a failure shows only as this exception with the command
    // in it.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("failed: " + command);
    }
}

std::string ServerScript() {
    return std::string(TB_TEST_SUPPORT_DIR) + "/https_test_server.py";
}

// A key and a certificate for the names, signed by the CA (or by itself).
void MakeCertificate(const TempDir& dir, const std::string& name, const std::string& san,
                     bool selfSigned) {
    const std::string key = dir / (name + ".key");
    const std::string cert = dir / (name + ".pem");
    const std::string ext = dir / (name + ".ext");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(ext) << "subjectAltName=" << san << "\n";
    Run("openssl ecparam -name prime256v1 -genkey -noout -out " + key);
    // A self-signed certificate gets its names through -addext and needs neither a request nor the
    // extension file.
    if (selfSigned) {
        Run("openssl req -x509 -new -key " + key + " -out " + cert +
            " -days 2 -subj /CN=localhost -addext subjectAltName=" + san);
        return;
    }
    const std::string csr = dir / (name + ".csr");
    Run("openssl req -new -key " + key + " -out " + csr + " -subj /CN=" + name);
    // Signing a request does not copy extensions from it by default, so the host names are
    // supplied here through -extfile.
    Run("openssl x509 -req -in " + csr + " -CA " + (dir / "ca.pem") + " -CAkey " +
        (dir / "ca.key") + " -CAcreateserial -out " + cert + " -days 2 -extfile " + ext);
}

}  // namespace

const TestCertificates& TestCertificates::Get() {
    // Static like the certificates, because they hold only paths into this directory; it has to
    // last until the process exits.
    static TempDir dir;
    static const TestCertificates certificates = [] {
        // The CA comes first, since the certificates it signs need both ca.key and ca.pem. If a
        // command throws, the static stays uninitialised and the next call to Get starts again.
        Run("openssl ecparam -name prime256v1 -genkey -noout -out " + (dir / "ca.key"));
        Run("openssl req -x509 -new -key " + (dir / "ca.key") + " -out " + (dir / "ca.pem") +
            " -days 2 -subj /CN=Tumbleberry-Test-CA");
        MakeCertificate(dir, "localhost", "DNS:localhost,IP:127.0.0.1", false);
        // Each bad certificate is wrong in one respect: this one has a known issuer but another
        // host's name, and the next has the right names but no issuer behind it.
        MakeCertificate(dir, "other", "DNS:other.example", false);
        MakeCertificate(dir, "selfsigned", "DNS:localhost,IP:127.0.0.1", true);
        TestCertificates made;
        made.caFile = dir / "ca.pem";
        made.localhostCert = dir / "localhost.pem";
        made.localhostKey = dir / "localhost.key";
        made.otherHostCert = dir / "other.pem";
        made.otherHostKey = dir / "other.key";
        made.selfSignedCert = dir / "selfsigned.pem";
        made.selfSignedKey = dir / "selfsigned.key";
        return made;
    }();
    return certificates;
}

HttpsTestServer::HttpsTestServer(Options options) {
    const TestCertificates& certs = TestCertificates::Get();
    std::string cert = certs.localhostCert, key = certs.localhostKey;
    if (options.certificate == Certificate::OtherHost) {
        cert = certs.otherHostCert;
        key = certs.otherHostKey;
    } else if (options.certificate == Certificate::SelfSigned) {
        cert = certs.selfSignedCert;
        key = certs.selfSignedKey;
    }
    const std::string body = dir_ / "body";
    std::ofstream(body, std::ios::binary) << options.body;
    // ChildProcess does not search PATH, so env is named by its full path and finds python3.
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/env", "python3", ServerScript(), "--cert", cert, "--key", key, "--mode",
        options.mode, "--body", body, "--location", options.location});
    std::string line;
    // The script's first line must arrive within 10 seconds and start with "PORT ". For "PORT
    // 8443", substr(5) leaves "8443". If this throws, process_ is already set, so its destructor
    // still ends the child.
    if (!process_->ReadLine(line, 10000) || line.rfind("PORT ", 0) != 0) {
        throw std::runtime_error("the test HTTPS server did not start: " + line);
    }
    port_ = std::stoi(line.substr(5));
}

// Members go in reverse order, so the child is killed before the directory with its files is
// removed.
HttpsTestServer::~HttpsTestServer() = default;

std::string HttpsTestServer::Url() const {
    return "https://localhost:" + std::to_string(port_) + "/app.json";
}

int ClosedPort() {
    // Bind a free port, then close it: nothing listens there for a while.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    close(fd);
    return port;
}

}  // namespace tb::test
