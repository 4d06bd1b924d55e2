/*
 * Finds the proxies that finished downloads used and rebuilds the queue with only those. The
 * content of the queue picks one of two routes, aria2 or sections, and each reduces its input to
 * the same count and proxy list. A shared step then removes repeats through the work file, writes
 * the good list and logs the counts. The resulting proxies go to the integration function of the
 * same format, and the saved names are logged only if that function wrote a queue.
 */
#include "queue/GoodProxies.h"

#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "queue/Aria2Queue.h"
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
constexpr Cp1251Literal kNoAria2Log{"Нет журнала aria2 "};

// The common result of both routes. The count is of downloads, not proxies, so it can differ from
// the size of the list in either direction.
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
        // One section may yield several proxies or none, yet it raises the count by one.
        for (auto& proxy : ReadSectionProxies(SectionLines(section)))
            finished.proxies.push_back(std::move(proxy));
    }
    return finished;
}

// An entry is finished when aria2's log says its file was completed.
FinishedDownloads CollectFinished(const Aria2File& file, const CompletedFiles& completed) {
    FinishedDownloads finished;
    for (const auto& entry : file.entries) {
        if (!completed.Holds(entry)) continue;
        ++finished.count;
        std::string proxy = entry.Proxy();
        // An entry without a proxy still counts as finished but adds no line: three completed
        // entries, one of them without a proxy, give a count of 3 and two proxies.
        if (!proxy.empty()) finished.proxies.push_back(std::move(proxy));
    }
    return finished;
}

// Filled by position in both routes, so the order of the members matters: swapping the two strings
// would still compile and exchange the output names.
struct GoodProxyFiles {
    std::string goodList;
    std::string newQueue;
    FilePath workFile;
};

// The ordered unique proxies into the good list (through the work file), the counts logged;
// returns the good proxies.
std::vector<std::string> SaveGoodProxies(const FinishedDownloads& finished,
                                         std::string_view queueFile, const GoodProxyFiles& files,
                                         LogSink& log) {
    const FilePath queue(queueFile);
    // All three targets are checked before the first write, so a clash with the queue throws while
    // the files are still as they were. A target that does not exist yet passes.
    EnsureOutputIsNotQueue(queue, files.workFile);
    for (const auto& output : {files.goodList, files.newQueue})
        EnsureOutputIsNotQueue(queue, FilePath(output));
    WriteLines(files.workFile, finished.proxies);
    // Sorts the work file, drops repeats and logs its own count, which therefore precedes the two
    // counts below. The result comes back only through the file, hence the read that follows.
    UniqueProxyFile(files.workFile, queue, log);
    std::vector<std::string> goodProxies = ReadLines(files.workFile);
    WriteLines(FilePath(files.goodList), goodProxies);
    log.Add(kFinished + std::to_string(finished.count));
    log.Add(kWorking + std::to_string(goodProxies.size()));
    return goodProxies;
}

void LogSaved(const GoodProxyFiles& files, LogSink& log) {
    log.Add(kQueueSaved + files.newQueue);
    log.Add(kListSaved + files.goodList);
}

void FindGoodProxiesInAria2(std::string_view inputFile, const FilePath& workFolder, LogSink& log) {
    const Aria2File file = ParseAria2File(ReadFileBytes(FilePath(inputFile)));
    // Leaves before looking for aria2's log, so an input without entries does not report a missing
    // log.
    if (file.entries.empty()) return;
    const std::string aria2Log = Aria2LogOf(inputFile);
    if (!FileExists(FilePath(aria2Log))) {
        log.Add(kNoAria2Log + aria2Log);
        return;
    }
    const GoodProxyFiles files{FolderOf(inputFile) + "GoodProxy.txt",
                               OutputBeside(inputFile, "WithOnlyGoodProxyAdd"),
                               workFolder / "temp.txt"};
    // The completed-files object is a temporary that lives until this whole statement ends. The
    // collected proxies are strings of their own and do not depend on it.
    const std::vector<std::string> goodProxies = SaveGoodProxies(
        CollectFinished(file,
                        CompletedFiles(CompletedDownloads(ReadFileBytes(FilePath(aria2Log))))),
        inputFile, files, log);
    // With no good proxies this returns false and neither name is logged, although GoodProxy.txt
    // has already been written.
    if (IntegrateAria2Proxies(file, goodProxies, inputFile, files.newQueue)) LogSaved(files, log);
}

}  // namespace

void FindGoodProxiesInQueue(std::string_view queueFile, const FilePath& workFolder, LogSink& log) {
    // "c" in "Очередь c" is the Latin letter, as the users have always seen it.

    log.Add(kStarted);
    const FilePath queue(queueFile);
    // The bytes decide the format, not the extension. A missing file takes the section route,
    // where it counts as an empty queue.
    if (FileExists(queue) && IsAria2Input(ReadFileBytes(queue))) {
        FindGoodProxiesInAria2(queueFile, workFolder, log);
        return;
    }
    const std::string folder = FolderOf(queueFile);
    const GoodProxyFiles files{folder + "GoodProxy.txt", folder + "WithOnlyGoodProxyAdd.wjr",
                               workFolder / "temp.txt"};

    const QueueParts parts =
        SplitQueue(FileExists(queue) ? ReadLines(queue) : std::vector<std::string>{});
    // Nothing is written for a queue without sections, so there is nothing more to do or log.
    if (parts.Sections.empty()) return;
    const std::vector<std::string> goodProxies =
        SaveGoodProxies(CollectFinished(parts), queueFile, files, log);
    // Reads the queue from disk a second time, which is one more reason the earlier writes must
    // not have replaced it.
    if (IntegrateProxies(queueFile, goodProxies, files.newQueue)) LogSaved(files, log);
}

}  // namespace vorlat
