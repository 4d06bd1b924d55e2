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
    const QueueParts parts =
        SplitQueue(FileExists(FilePath(queueFile)) ? ReadLines(FilePath(queueFile))
                                                   : std::vector<std::string>{});
    if (proxyLines.empty() || parts.Sections.empty()) return false;
    EnsureOutputIsNotQueue(FilePath(queueFile), FilePath(outputFile));

    std::string body;
    const std::size_t downloads = parts.Sections.size() - 1;  // the last is the closing remainder
    for (std::size_t i = 0; i < downloads; ++i) {
        const std::string_view proxy = Trim(proxyLines[i % proxyLines.size()]);
        body += WriteSectionWithProxy(SectionLines(parts.Sections[i]), proxy);
    }
    for (const auto& line : SectionLines(parts.Sections.back())) {
        body += line;
        body += "\r\n";
    }
    SaveQueue(parts.Header, body, parts.Footer, outputFile);
    return true;
}

void IntegrateProxyList(std::string_view queueFile, std::string_view proxyFile, LogSink& log) {
    log.Add(kStarted);
    if (FileExists(FilePath(queueFile)) && IsAria2Input(ReadFileBytes(FilePath(queueFile)))) {
        IntegrateAria2ProxyList(queueFile, proxyFile, log);
        return;
    }
    const std::string output = FolderOf(queueFile) + "ProxyAdd.wjr";
    const std::vector<std::string> proxyLines = FileExists(FilePath(proxyFile))
                                                    ? ReadLines(FilePath(proxyFile))
                                                    : std::vector<std::string>{};
    if (IntegrateProxies(queueFile, proxyLines, output)) log.Add(kSaved + output);
}

}  // namespace vorlat
