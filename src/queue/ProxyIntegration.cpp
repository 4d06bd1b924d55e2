/*
 * Gives the downloads of a section-based queue their proxies in rotation and saves the queue under
 * a new name. The command function logs the start, sends aria2 input to its own routine, and
 * otherwise reads the proxy list and calls the function that does the rewrite. That function logs
 * nothing itself, so that other commands can report its result in their own words.
 */
#include "queue/ProxyIntegration.h"

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "queue/Aria2Queue.h"
#include "queue/OutputGuard.h"
#include "queue/QueueFile.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kStarted{"Интеграция запущена ... "};
constexpr Cp1251Literal kSaved{"Файл очереди сохранен в файле "};

}  // namespace

bool IntegrateProxies(std::string_view queueFile, const std::vector<std::string>& proxyLines,
                      std::string_view outputFile) {
    const FilePath queue(queueFile);
    const QueueParts parts =
        SplitQueue(FileExists(queue) ? ReadLines(queue) : std::vector<std::string>{});
    // Past this line the list and the sections are both non-empty, which the modulo, the
    // subtraction and back() below rely on.
    if (proxyLines.empty() || parts.Sections.empty()) return false;
    EnsureOutputIsNotQueue(queue, FilePath(outputFile));

    std::string body;
    // Three sections mean two downloads. A queue holding just the remainder has zero downloads,
    // yet it is still written and reported as true.
    const std::size_t downloads = parts.Sections.size() - 1;  // the last is the closing remainder
    for (std::size_t i = 0; i < downloads; ++i) {
        const std::string_view proxy = Trim(proxyLines[i % proxyLines.size()]);
        body += WriteSectionWithProxy(SectionLines(parts.Sections[i]), proxy);
    }
    // The closing remainder is copied line by line without a proxy; each line gets its CRLF back
    // because the split lines carry none.
    for (const auto& line : SectionLines(parts.Sections.back())) {
        body += line;
        body += "\r\n";
    }
    SaveQueue(parts.Header, body, parts.Footer, outputFile);
    return true;
}

void IntegrateProxyList(std::string_view queueFile, std::string_view proxyFile, LogSink& log) {
    log.Add(kStarted);
    if (const FilePath queue(queueFile); FileExists(queue) && IsAria2Input(ReadFileBytes(queue))) {
        IntegrateAria2ProxyList(queueFile, proxyFile, log);
        return;
    }
    const std::string output = FolderOf(queueFile) + "ProxyAdd.wjr";
    const FilePath proxies(proxyFile);
    const std::vector<std::string> proxyLines =
        FileExists(proxies) ? ReadLines(proxies) : std::vector<std::string>{};
    // A missing or empty proxy list ends here with false, leaving only the start message in the
    // log.
    if (IntegrateProxies(queueFile, proxyLines, output)) log.Add(kSaved + output);
}

}  // namespace vorlat
