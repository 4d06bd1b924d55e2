/*
 * Runs one page download on a fetcher: Start checks the address and hands over the request, a
 * callback reports the growing size, and Finish writes the gathered body to disk. A rejected
 * address, a refused start and a missing response each show an error text and return false or 0.
 * FetchThroughProxy goes through the same steps for a single page and waits for it.
 */
#include "proxytest/PageFetch.h"

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Progress.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kStartDownload{"Start Download "};
constexpr Cp1251Literal kOpenError{"Internet Open  Error! Нет доступа к сети!"};
constexpr Cp1251Literal kUrlError{"Internet Open URL Error! Не правльный URL! "};

// Whether the address names its scheme, http or https: the HTTP library would guess one for an
// address without it.
bool IsWebAddress(std::string_view url) {
    const auto startsWith = [url](std::string_view scheme) {
        return url.size() >= scheme.size() && SameText(url.substr(0, scheme.size()), scheme);
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace

PageFetch::PageFetch(std::string proxy, std::string url, FilePath localFile)
    : proxy_(std::move(proxy)), url_(std::move(url)), localFile_(std::move(localFile)) {}

bool PageFetch::Start(ProxyFetcher& fetcher, std::size_t id) {
    ShowProgress(kStartDownload);
    if (!IsWebAddress(url_)) {
        ShowProgress(kUrlError + url_);
        return false;
    }
    // The callback holds this, so the PageFetch must stay in place until its transfer is over. The
    // total is what has arrived so far, not the expected size.
    const bool started = fetcher.Start(id, proxy_, url_, [this](std::uint64_t total) {
        ShowProgress("Download " + std::to_string(total) + " byte, file from " + url_ + "  to " +
                     localFile_.Text());
    });
    if (!started) ShowProgress(kOpenError);
    return started;
}

std::uint64_t PageFetch::Finish(const FetchResult& result) {
    if (!result.responded) {
        ShowProgress(kUrlError + url_);
        return 0;
    }
    // A response with an empty body gets here too: the file is written and 0 returned.
    WriteFileBytes(localFile_, result.body);
    return result.body.size();
}

std::uint64_t FetchThroughProxy(std::string_view proxy, std::string_view url,
                                const FilePath& localFile, const FetchTimeouts& timeouts) {
    ProxyFetcher fetcher(timeouts);
    PageFetch page{std::string(proxy), std::string(url), localFile};
    if (!page.Start(fetcher, 0)) return 0;
    // Only one transfer was started, so the front result is this page's and its id needs no look.
    const auto finished = fetcher.WaitForFinished();
    return finished.empty() ? 0 : page.Finish(finished.front().second);
}

}  // namespace vorlat
