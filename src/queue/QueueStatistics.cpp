#include "queue/QueueStatistics.h"

#include <cstddef>
#include <optional>
#include <string>

#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace vorlat {
namespace {

const std::string& ProxyCountText() {
    static const std::string text = Utf8ToCp1251("Всего записей (адр. прокси) ");
    return text;
}

const std::string& DownloadCountText() {
    static const std::string text = Utf8ToCp1251("Всего секций Download ");
    return text;
}

std::optional<std::size_t> CountProxies(std::string_view proxyFile) {
    if (!FileExists(proxyFile)) return std::nullopt;
    return ReadLines(proxyFile).size();
}

// Lines holding "<Download" anywhere, each counted once; the file need not be a ReGet queue.
std::optional<std::size_t> CountDownloads(std::string_view queueFile) {
    if (!FileExists(queueFile)) return std::nullopt;
    std::size_t count = 0;
    for (const auto& line : ReadLines(queueFile))
        if (line.find("<Download") != std::string::npos) ++count;
    return count;
}

void LogCount(const std::string& text, std::optional<std::size_t> count, LogSink& log) {
    if (count) log.Add(text + std::to_string(*count));
}

}  // namespace

void LogProxyCount(std::string_view proxyFile, LogSink& log) {
    LogCount(ProxyCountText(), CountProxies(proxyFile), log);
}

void LogDownloadCount(std::string_view queueFile, LogSink& log) {
    LogCount(DownloadCountText(), CountDownloads(queueFile), log);
}

void LogDownloadsPerProxy(std::string_view queueFile, std::string_view proxyFile, LogSink& log) {
    static const std::string kPerProxy = Utf8ToCp1251("закачек на один прокси ");
    const auto downloads = CountDownloads(queueFile);
    LogCount(DownloadCountText(), downloads, log);
    const auto proxies = CountProxies(proxyFile);
    LogCount(ProxyCountText(), proxies, log);
    if (proxies.value_or(0) > 0)
        log.Add(kPerProxy + std::to_string(downloads.value_or(0) / *proxies));
}

}  // namespace vorlat
