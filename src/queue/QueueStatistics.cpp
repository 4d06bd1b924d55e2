/*
 * Counts proxy lines and queued downloads and logs the totals and their ratio. The counting
 * functions return no value for a missing file, which keeps it apart from a file that holds
 * nothing. The logging helper turns that difference into silence or a zero. Each call reads the
 * files again, so no count is kept between commands.
 */
#include "queue/QueueStatistics.h"

#include <cstddef>
#include <optional>
#include <string>

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "queue/Aria2Input.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kProxyCount{"Всего записей (адр. прокси) "};
constexpr Cp1251Literal kDownloadCount{"Всего секций Download "};
constexpr Cp1251Literal kPerProxy{"закачек на один прокси "};

std::optional<std::size_t> CountProxies(std::string_view proxyFile) {
    const FilePath proxies(proxyFile);
    if (!FileExists(proxies)) return std::nullopt;
    // Lines are not filtered here: repeats and SOCKS entries count like the rest.
    return ReadLines(proxies).size();
}

// Lines holding "<Download" anywhere, each counted once; the file need not be a ReGet queue.
// An aria2 file counts its entries.
std::optional<std::size_t> CountDownloads(std::string_view queueFile) {
    const FilePath queue(queueFile);
    if (!FileExists(queue)) return std::nullopt;
    const std::string bytes = ReadFileBytes(queue);
    // The format is tested on the raw bytes first; only other files are read again as lines for
    // the text search.
    if (IsAria2Input(bytes)) return ParseAria2File(bytes).entries.size();
    std::size_t count = 0;
    for (const auto& line : ReadLines(queue))
        if (line.find("<Download") != std::string::npos) ++count;
    return count;
}

void LogCount(std::string_view text, std::optional<std::size_t> count, LogSink& log) {
    // Tests whether a count is present, not whether it is positive, so an empty file logs 0.
    if (count) log.Add(std::string(text) + std::to_string(*count));
}

}  // namespace

void LogProxyCount(std::string_view proxyFile, LogSink& log) {
    LogCount(kProxyCount, CountProxies(proxyFile), log);
}

void LogDownloadCount(std::string_view queueFile, LogSink& log) {
    LogCount(kDownloadCount, CountDownloads(queueFile), log);
}

void LogDownloadsPerProxy(std::string_view queueFile, std::string_view proxyFile, LogSink& log) {
    const auto downloads = CountDownloads(queueFile);
    LogCount(kDownloadCount, downloads, log);
    const auto proxies = CountProxies(proxyFile);
    LogCount(kProxyCount, proxies, log);
    // A missing list and an empty one both fail this test, so the division never sees zero or an
    // absent value. Ten downloads over four proxies log 2, as the remainder is dropped; a missing
    // queue counts as 0 downloads.
    if (proxies.value_or(0) > 0)
        log.Add(kPerProxy + std::to_string(downloads.value_or(0) / *proxies));
}

}  // namespace vorlat
