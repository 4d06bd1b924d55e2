#include "proxytest/ProxyFetcher.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/Cp1251.h"
#include "platform/Progress.h"

namespace vorlat {
namespace {

// How long one poll waits before messages are pumped again.
constexpr int kPollMilliseconds = 10;
// The size of the parts a body is delivered in.
constexpr long kPartSize = 1024;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool NamesSocksProxy(std::string_view proxy) {
    constexpr std::string_view kSocks = "socks";
    if (proxy.size() < kSocks.size() || proxy.find("://") == std::string_view::npos) return false;
    for (std::size_t i = 0; i < kSocks.size(); ++i)
        if ((proxy[i] | 0x20) != kSocks[i]) return false;
    return true;
}

}  // namespace

struct ProxyFetcher::Multi {
    CURLM* handle = curl_multi_init();
    ~Multi() {
        if (handle) curl_multi_cleanup(handle);
    }
};

struct ProxyFetcher::Transfer {
    Transfer(CURLM* multi, std::size_t id, PartHandler onPart)
        : multi(multi), id(id), onPart(std::move(onPart)) {}
    ~Transfer() {
        if (added) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    CURLM* multi;
    std::size_t id;
    PartHandler onPart;
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    bool added = false;
    std::string body;
    std::exception_ptr* failure = nullptr;
};

namespace {

// A body part from libcurl; an exception from the handler must not cross libcurl, so it is kept
// and the transfer is ended.
size_t OnBodyPart(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<ProxyFetcher::Transfer*>(user);
    const size_t bytes = size * count;
    try {
        transfer.body.append(data, bytes);
        if (transfer.onPart) transfer.onPart(transfer.body.size());
    } catch (...) {
        if (!*transfer.failure) *transfer.failure = std::current_exception();
        return 0;
    }
    return bytes;
}

}  // namespace

ProxyFetcher::ProxyFetcher(FetchTimeouts timeouts) : timeouts_(timeouts) {
    InitCurlOnce();
    multi_ = std::make_unique<Multi>();
}

ProxyFetcher::~ProxyFetcher() = default;

bool ProxyFetcher::Start(std::size_t id, std::string_view proxy, std::string_view url,
                         PartHandler onPart) {
    // libcurl reads an empty proxy as "no proxy" and would go to the origin directly.
    const std::string proxyAddress(Trim(proxy));
    if (proxyAddress.empty() || !multi_->handle) return false;
    auto transfer = std::make_unique<Transfer>(multi_->handle, id, std::move(onPart));
    CURL* easy = transfer->easy;
    if (!easy) return false;
    transfer->failure = &failure_;
    const std::string address(url);
    transfer->headers = curl_slist_append(nullptr, "Pragma: no-cache");
    if (transfer->headers) {
        curl_slist* more = curl_slist_append(transfer->headers, "Cache-Control: no-cache");
        if (more) transfer->headers = more;
    }
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXY, proxyAddress.c_str());
    // A scheme in the address (socks4://, socks5://, socks5h://, http://) chooses the kind;
    // without one it is an HTTP proxy.
    curl_easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    // An HTTP address without a port means the HTTP proxy port, not libcurl's 1080; a SOCKS
    // one keeps 1080.
    if (!NamesSocksProxy(proxyAddress)) curl_easy_setopt(easy, CURLOPT_PROXYPORT, 80L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");  // no host bypasses the proxy
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "DownloadFileFromProxy");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kPartSize);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMilliseconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeouts_.receiveSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBodyPart);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) return false;
    transfer->added = true;
    transfers_.emplace(easy, std::move(transfer));
    return true;
}

std::vector<std::pair<std::size_t, FetchResult>> ProxyFetcher::WaitForFinished() {
    std::vector<std::pair<std::size_t, FetchResult>> finished;
    while (!transfers_.empty()) {
        int running = 0;
        curl_multi_perform(multi_->handle, &running);
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        int waiting = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_->handle, &waiting)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            auto found = transfers_.find(easy);
            if (found == transfers_.end()) continue;
            Transfer& transfer = *found->second;
            // Whatever went wrong, a transfer that got a response has a page, maybe cut short.
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            finished.emplace_back(transfer.id, FetchResult{status != 0, std::move(transfer.body)});
            transfers_.erase(found);
        }
        if (!finished.empty()) break;
        curl_multi_poll(multi_->handle, nullptr, 0, kPollMilliseconds, nullptr);
        ProcessMessages();
    }
    return finished;
}

}  // namespace vorlat
