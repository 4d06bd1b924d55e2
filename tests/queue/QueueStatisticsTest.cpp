/*
 * Checks three log commands that count lines: proxy entries, "<Download" lines in a queue, and the
 * downloads that fall to one proxy. Each case writes its input files into a fresh folder, runs one
 * command and compares the whole log. A missing file raises nothing; the lines that depend on it
 * are just not logged, except that a missing queue counts as zero downloads in the ratio.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordingSinks.h"
#include "TempFolder.h"
#include "queue/QueueStatistics.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

TEST(QueueStatistics, CountsAndDownloadsPerProxy) {
    enum class Command { Proxies, Downloads, PerProxy };
    // Seven "<Download" lines; the file need not be a ReGet queue, a line counts once.
    const std::string queue =
        "<Download<Download\r\n<Downloads\r\n<download\r\n"
        "<Download\r\n<Download\r\n<Download\r\n<Download\r\n<Download";
    struct Case {
        const char* name;
        Command command;
        std::optional<std::string> queue;
        std::optional<std::string> proxies;
        Lines log;
    };
    // Empty lines between proxies count as entries, so "a, empty, b" gives 3. The ratio is a
    // whole-number division: 7 downloads over 2 proxies give 3. With an empty list there is
    // nothing to divide by, so the ratio line is left out.
    const Case cases[] = {
        {"proxy entries",
         Command::Proxies,
         std::nullopt,
         "a\r\n\r\nb\r\n",
         {"Всего записей (адр. прокси) 3"}},
        {"proxy list missing", Command::Proxies, queue, std::nullopt, {}},
        {"download lines", Command::Downloads, queue, std::nullopt, {"Всего секций Download 7"}},
        {"queue missing", Command::Downloads, std::nullopt, "a", {}},
        {"seven downloads, two proxies",
         Command::PerProxy,
         queue,
         "a\r\nb",
         {"Всего секций Download 7", "Всего записей (адр. прокси) 2", "закачек на один прокси 3"}},
        {"queue missing",
         Command::PerProxy,
         std::nullopt,
         "a\nb\nc\nd\n",
         {"Всего записей (адр. прокси) 4", "закачек на один прокси 0"}},
        {"proxy list missing", Command::PerProxy, queue, std::nullopt, {"Всего секций Download 7"}},
        {"proxy list empty",
         Command::PerProxy,
         queue,
         "",
         {"Всего секций Download 7", "Всего записей (адр. прокси) 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        // An unset optional leaves the file absent, while an empty string creates an empty file;
        // the two give different logs for the proxy list.
        if (c.queue) dir.Write("q.wjr", *c.queue);
        if (c.proxies) dir.Write("p.txt", *c.proxies);
        test::RecordingLog log;
        switch (c.command) {
            case Command::Proxies:
                LogProxyCount(dir.File("p.txt"), log);
                break;
            case Command::Downloads:
                LogDownloadCount(dir.File("q.wjr"), log);
                break;
            case Command::PerProxy:
                LogDownloadsPerProxy(dir.File("q.wjr"), dir.File("p.txt"), log);
                break;
        }
        // Compares the full list, so an extra line or a changed order fails too.
        EXPECT_EQ(log.Utf8Lines(), c.log);
    }
}
