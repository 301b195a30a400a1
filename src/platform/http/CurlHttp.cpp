#include "platform/http/CurlHttp.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <filesystem>
#include <optional>

#include "platform/files/Files.h"

namespace tb {
namespace {

constexpr const char* kSystemCertificates = "/etc/ssl/certs";

// Per-transfer state, reached by both libcurl callbacks through their user pointer; it lives on
// PerformGet's stack for the length of the blocking call.
struct Transfer {
    std::string body;
    size_t maxBody = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stop = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // For a cap of 262144 with 260000 bytes held, a chunk of 4000 would make 264000 and is refused
    // whole. tooLarge lets FailureText tell this from other write errors.
    if (transfer.body.size() + bytes > transfer.maxBody) {
        transfer.tooLarge = true;
        return 0;  // stops the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(user);
    // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK. Without a stop flag
    // the transfer is never aborted here.
    return transfer.stop && transfer.stop->load() ? 1 : 0;
}

// Once, on whichever request's thread comes first (a static: the others
// wait for it), before any other libcurl call, as libcurl asks.
struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~GlobalInit() { curl_global_cleanup(); }
};

void EnsureGlobalInit() {
    static GlobalInit init;
}

std::string FailureText(CURLcode code, const Transfer& transfer, const char* detail,
                        const CurlHttpOptions& options) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return fmt::format("timed out (connect {} s, total {} s)",
                               options.connectTimeoutSeconds, options.totalTimeoutSeconds);
        // PerformGet has already refused other schemes in the first address, so this is put down
        // to a redirect.
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "refused: redirected to an address that is not HTTPS";
        case CURLE_TOO_MANY_REDIRECTS:
            return "too many redirects";
        // Reported when the size is known to exceed the cap; a body of undeclared length is caught
        // by WriteBody instead and arrives as a write error.
        case CURLE_FILESIZE_EXCEEDED:
            return fmt::format("refused: the body is larger than {} bytes", options.maxBodyBytes);
        case CURLE_WRITE_ERROR:
            if (transfer.tooLarge) {
                return fmt::format("refused: the body is larger than {} bytes",
                                   options.maxBodyBytes);
            }
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            return "stopped: the app is closing";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
            return fmt::format("the server's certificate could not be verified ({})",
                               detail[0] ? detail : curl_easy_strerror(code));
        default:
            break;
    }
    return detail[0] ? std::string(detail) : std::string(curl_easy_strerror(code));
}

// A bundle of every public CA is about 200 KB.
constexpr std::uint64_t kMaxCaFileBytes = 4 * 1024 * 1024;

}  // namespace

HttpResult PerformGet(const std::string& url, const CurlHttpOptions& options,
                      const std::atomic<bool>* stop) {
    if (!IsHttpsUrl(url)) {
        return {false, 0, {}, "refused: not an HTTPS address"};
    }
    // The extra CA certificates are read here, as content files are: only a
    // regular file of sane size, never opened when it is not one, so a pipe
    // or a device named there cannot hold the fetch. Handed over as bytes,
    // libcurl never opens the path itself.
    std::string caCertificates;
    if (!options.caFile.empty()) {
        std::string why;
        std::optional<std::string> text = Files::ReadText(options.caFile, &why, kMaxCaFileBytes);
        if (!text) {
            return {false,
                    0,
                    {},
                    fmt::format("the CA file \"{}\" cannot be used ({})", options.caFile, why)};
        }
        caCertificates = std::move(*text);
    }
    EnsureGlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        return {false, 0, {}, "the HTTP client could not start"};
    }
    Transfer transfer;
    transfer.maxBody = options.maxBodyBytes;
    transfer.stop = stop;
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    if (!options.caFile.empty()) {
        // Trusted in addition to the system's store (its hashed folder).
        curl_blob blob{caCertificates.data(), caCertificates.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
        std::error_code ignored;
        if (std::filesystem::is_directory(kSystemCertificates, ignored)) {
            curl_easy_setopt(curl, CURLOPT_CAPATH, kSystemCertificates);
        }
    }
    const CURLcode code = curl_easy_perform(curl);
    HttpResult result;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        result.error = FailureText(code, transfer, detail, options);
        return result;
    }
    if (result.status < 200 || result.status > 299) {
        result.error = fmt::format("the server answered with HTTP status {}", result.status);
        return result;
    }
    result.ok = true;
    result.body = std::move(transfer.body);
    return result;
}

// libcurl's global set-up (the TLS library's, reading its configuration)
// waits for the first HTTPS request and runs on that request's thread, not
// in the game's start.
CurlHttp::CurlHttp(CurlHttpOptions options)
    : options_(std::move(options)), stopping_(std::make_shared<std::atomic<bool>>(false)) {}

CurlHttp::~CurlHttp() {
    // Raised before the joins, which would otherwise wait for running transfers to end or time
    // out. Workers never take mutex_, so joining while holding it cannot deadlock.
    stopping_->store(true);
    std::lock_guard lock(mutex_);
    for (Worker& worker : workers_) {
        worker.thread.join();
    }
    workers_.clear();
}

// The caller must hold mutex_. Only threads that have set their flag are joined, so Send does not
// wait for a transfer.
void CurlHttp::JoinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void CurlHttp::Send(std::shared_ptr<HttpRequest> request) {
    // An address that is never fetched is refused at once, without a thread.
    if (!IsHttpsUrl(request->Url())) {
        request->Complete(PerformGet(request->Url(), options_, nullptr));
        return;
    }
    std::lock_guard lock(mutex_);
    JoinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([request, finished, options = options_, stop = stopping_] {
        request->Complete(PerformGet(request->Url(), options, stop.get()));
        finished->store(true);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
}

}  // namespace tb
