#include "queue/GoodProxies.h"

#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "queue/OutputGuard.h"
#include "queue/ProxyIntegration.h"
#include "queue/ProxyList.h"
#include "queue/QueueFile.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kStarted{"Анализ и поиск хороших прокси из очереди Wrj запущен ... "};
constexpr Cp1251Literal kFinished{"Удачных закачек всего  "};
constexpr Cp1251Literal kWorking{"Работающих прокси найдено(использовались) "};
constexpr Cp1251Literal kQueueSaved{"Очередь c рабочими прокси сохранена в файле "};
constexpr Cp1251Literal kListSaved{"рабочие прокси сохранил в файле "};

struct FinishedDownloads {
    std::size_t count = 0;
    std::vector<std::string> proxies;  // in queue order, repeats and empty values included
};

FinishedDownloads CollectFinished(const QueueParts& parts) {
    FinishedDownloads finished;
    // The closing remainder is tested too; it normally holds no State="4".
    for (const auto& section : parts.Sections) {
        if (!SectionIsFinished(section)) continue;
        ++finished.count;
        for (auto& proxy : ReadSectionProxies(SectionLines(section)))
            finished.proxies.push_back(std::move(proxy));
    }
    return finished;
}

}  // namespace

void FindGoodProxiesInQueue(std::string_view queueFile, const FilePath& workFolder, LogSink& log) {
    // "c" in "Очередь c" is the Latin letter, as the users have always seen it.

    log.Add(kStarted);
    const std::string folder = FolderOf(queueFile);
    const std::string goodList = folder + "GoodProxy.txt";
    const std::string newQueue = folder + "WithOnlyGoodProxyAdd.wjr";
    const FilePath workFile = workFolder / "temp.txt";

    const QueueParts parts =
        SplitQueue(FileExists(queueFile) ? ReadLines(queueFile) : std::vector<std::string>{});
    // Nothing is written for a queue without sections, so there is nothing more to do or log.
    if (parts.Sections.empty()) return;
    EnsureOutputIsNotQueue(queueFile, workFile);
    for (const auto& output : {goodList, newQueue}) EnsureOutputIsNotQueue(queueFile, output);

    const FinishedDownloads finished = CollectFinished(parts);
    WriteLines(workFile, finished.proxies);
    UniqueProxyFile(workFile, queueFile, log);
    const std::vector<std::string> goodProxies = ReadLines(workFile);
    WriteLines(goodList, goodProxies);
    log.Add(kFinished + std::to_string(finished.count));
    log.Add(kWorking + std::to_string(goodProxies.size()));

    if (IntegrateProxies(queueFile, goodProxies, newQueue)) {
        log.Add(kQueueSaved + newQueue);
        log.Add(kListSaved + goodList);
    }
}

}  // namespace vorlat
