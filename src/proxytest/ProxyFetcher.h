#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlat {

// How long a fetch waits for the proxy to accept the connection, and for the next data once
// the request is sent (the connection is dropped when nothing arrives for that long).
struct FetchTimeouts {
    long connectMilliseconds = 60000;
    long receiveSeconds = 30;
};

struct FetchResult {
    bool responded = false;  // a response came back (the body may still be empty or cut short)
    std::string body;
};

// GETs through proxies on one libcurl multi handle: HTTP ones (port 80 when the address names
// none), and SOCKS ones named with their scheme (socks4://, socks5://, socks5h://; port 1080),
// any number at once, on the calling thread. Every request goes through exactly the proxy
// given, never to the origin directly, with caches bypassed; redirects are followed, http and
// https only. The body arrives in parts of at most 1024 bytes. While waiting, messages are
// pumped between polls, so the window stays responsive during a slow connection. Every handle
// is released however a fetch ends.
class ProxyFetcher {
public:
    // Called after every part of a body with the bytes received so far.
    using PartHandler = std::function<void(std::uint64_t total)>;

    explicit ProxyFetcher(FetchTimeouts timeouts);
    ~ProxyFetcher();
    ProxyFetcher(const ProxyFetcher&) = delete;
    ProxyFetcher& operator=(const ProxyFetcher&) = delete;

    // Starts a fetch known by id; false when it could not be set up (nothing was started).
    bool Start(std::size_t id, std::string_view proxy, std::string_view url, PartHandler onPart);

    // Drives the fetches until at least one has finished and returns the finished ones; empty
    // only when none is running. An exception from a part handler ends the wait with it.
    std::vector<std::pair<std::size_t, FetchResult>> WaitForFinished();

    struct Transfer;  // one fetch in flight, known to libcurl's callbacks

private:
    struct Multi;

    FetchTimeouts timeouts_;
    std::unique_ptr<Multi> multi_;
    std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;  // by easy handle
    std::exception_ptr failure_;
};

}  // namespace vorlat
