#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FilePath.h"
#include "proxytest/ProxyFetcher.h"

namespace vorlat {

// One page fetched through a proxy into a local file, with the status texts of a fetch: started
// on a shared fetcher, finished when the fetcher hands back its result.
class PageFetch {
public:
    PageFetch(std::string proxy, std::string url, FilePath localFile);

    // Shows "Start Download " and starts the fetch; false (with the error shown) when no
    // request could be made, an address without http:// or https:// among them.
    bool Start(ProxyFetcher& fetcher, std::size_t id);

    // Writes what arrived to the local file, replacing it, and returns the number of bytes (0
    // when nothing arrived). Without a response the file is left alone and the error is shown.
    // A file that cannot be written throws PlatformError.
    std::uint64_t Finish(const FetchResult& result);

private:
    std::string proxy_;
    std::string url_;
    FilePath localFile_;
};

// Fetches url through proxy into localFile on a fetcher of its own; the number of bytes
// received, 0 when nothing arrived.
std::uint64_t FetchThroughProxy(std::string_view proxy, std::string_view url,
                                const FilePath& localFile, const FetchTimeouts& timeouts);

}  // namespace vorlat
