// Each subcommand of vorlat-cli against the core command the window's handler calls, with the
// options the handler fills, on the same example data: the files written, the log and the
// results must be the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "CliExamples.h"
#include "LoopbackHttp.h"
#include "RecordingSinks.h"
#include "catalog/CatalogCommands.h"
#include "catalog/CatalogLists.h"
#include "catalog/DownloadListBuilder.h"
#include "collection/AuditOutputs.h"
#include "collection/CollectionAudit.h"
#include "dump/ImportDump.h"
#include "proxytest/ProxyTestRun.h"
#include "queue/GoodProxies.h"
#include "queue/ProxyIntegration.h"
#include "queue/ProxyList.h"
#include "queue/QueueStatistics.h"
#include "settings/SiteNames.h"

using namespace vorlat;
using namespace vorlat::test;

#ifndef _WIN32
namespace {

// Two records, one with Cyrillic texts, and their hashes, as the library's dump has them.
const std::string kDump =
    "CREATE TABLE `hashes` (`md5` char(32), `crc32` char(8), `edonkey` char(32), `aich` "
    "char(32), `sha1` char(40), `tth` char(39));\n"
    "INSERT INTO `hashes` VALUES ('7B2A4D53FDE834E801C26A2BAB7E0240','1a2b3c4d',"
    "'0123456789abcdef0123456789abcdef','','','ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBI');\n"
    "CREATE TABLE `updated` (`ID` int, `Title` varchar(2000), `VolumeInfo` varchar(100), "
    "`Author` varchar(1000), `Year` varchar(14), `Pages` varchar(100), `Identifier` "
    "varchar(300), `Filesize` bigint, `Extension` varchar(50), `MD5` char(32), `Visible` "
    "char(3));\n"
    "INSERT INTO `updated` VALUES (1001,'Алгебра, \\\"том\\\" 1','v','Иванов','1999','300',"
    "'978-5','2000000000','pdf','7B2A4D53FDE834E801C26A2BAB7E0240',''),(1003,'No hashes','',"
    "'Y',NULL,NULL,NULL,'5','DJVU','CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC',NULL);\n";

// An aria2 input file and a proxy list with a SOCKS line aria2 cannot use.
const std::string kAria2Input =
    "http://h/get?md5=A\n  out=1000/a\n  checksum=md5=a\nhttp://h/get?md5=B\n  out=1000/b\n"
    "  all-proxy=http://old:1\n";
// The SOCKS line stands between two HTTP proxies, so a command that gave up at the first unusable
// line would lose the one after it.
const std::string kAria2Proxies = "127.0.0.1:3128\r\nsocks5://127.0.0.1:1080\r\n10.0.0.1:8080\r\n";

// The window's command on the example data: logs as its memo would, and gives back what the
// command line prints as its results.
using WindowCommand = std::function<std::string(const CliExamples&, RecordingLog&)>;

// One row drives both sides: window runs in this process, arguments start the program, and both
// must leave the same bytes under outputs. A row with no outputs, such as a search, is compared by
// its log and results alone.
struct Case {
    std::string name;
    std::vector<std::string> arguments;  // "{}" stands for the examples' folder
    WindowCommand window;
    std::vector<std::string> outputs;  // files or folders below the examples' folder
};

// A file's bytes, or every file of a folder and below by its relative name.
std::map<std::string, std::string> Written(const CliExamples& examples, const std::string& name) {
    // A path that does not exist gives an empty map rather than an error, so the caller has to
    // check for emptiness where a file is expected.
    const std::filesystem::path path = examples.Native(name);
    std::map<std::string, std::string> files;
    if (std::filesystem::is_regular_file(path)) {
        // A single file is keyed by the name asked for, a file in a folder by its path relative to
        // that folder. Comparing two maps therefore also finds files that one side wrote and the
        // other did not. Empty subfolders leave no entry.
        files[name] = ReadFileBytes(FilePath::FromNative(path));
    } else if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            if (entry.is_regular_file())
                files[FromNativePath(std::filesystem::relative(entry.path(), path))] =
                    ReadFileBytes(FilePath::FromNative(entry.path()));
    }
    return files;
}

// The program's own path comes first, then the row's arguments with the examples' folder put in as
// UTF-8, the way a shell would pass it. "{}/Список.txt" becomes the root followed by
// "/Список.txt".
std::vector<std::string> Arguments(const Case& c, const CliExamples& examples) {
    std::vector<std::string> arguments{VORLAT_CLI};
    // Taken by value, so the row keeps its placeholders and can be expanded again.
    for (std::string argument : c.arguments) {
        // The search starts from the front after each replacement, so the examples' folder must
        // not itself contain "{}", or the loop would not end.
        for (auto at = argument.find("{}"); at != std::string::npos; at = argument.find("{}"))
            argument.replace(at, 2, examples.Utf8(""));
        arguments.push_back(argument);
    }
    return arguments;
}

// The last line gets its line break too, as printed output has it. An empty list gives an empty
// string, so a command that logs nothing requires an empty error stream.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Fills just what the first download case names on its command line, plus the address. Whatever is
// not set here keeps the struct's default, so that case also compares those defaults with the
// program's own.
DownloadListOptions ListOptions(const CliExamples& examples) {
    DownloadListOptions options;
    options.csvFolder = examples.Text("examples/catalogue");
    options.tthFolder = examples.Text("examples/hashes");
    options.outputPath = examples.Text("Список.txt");
    options.url = kLibraryDownloadAddress;
    return options;
}

// The search tab's catalogue search and its filter, the hits as their title lines.
std::string SearchHits(const CatalogFileOptions& catalogue, const std::string& expression,
                       const std::vector<std::string>* roots, RecordingLog& log) {
    // Loading, searching and filtering follow one another on the same rows, since the filter works
    // on the hits the search left. The expression goes in as 1251 and the titles come out as
    // UTF-8, the encoding in which the program's output is compared.
    CatalogLists catalog;
    bool stop = false;
    LoadCatalog(catalogue, catalog, {log, stop});
    ResultRows rows(catalog);
    SearchCatalog(catalog, Utf8ToCp1251(expression), rows);
    // A null pointer leaves the hits unfiltered. A list that is present but empty still runs the
    // filter.
    if (roots) FilterByLocalFiles(true, *roots, rows);
    std::string hits;
    for (std::size_t row = 0; row < rows.Size(); ++row)
        hits += Cp1251ToUtf8(rows.Text(row, kColumnFind)) + "\n";
    // The command line ends its log with the count of hits.
    log.AddUtf8("найдено " + std::to_string(rows.Size()));
    return hits;
}

// For each row the window's command runs first on fresh data and its files are read into memory.
// The data is then made again and the program runs on it. Both need the same start because some
// commands write into their own input: the row for unique proxies rewrites
// examples/queue/proxy.txt, so a second run on the leftovers would see a list already reduced.
TEST(CliMatchesWindow, EverySubcommandWritesWhatTheWindowsCommandWrites) {
    OriginServer origin(std::map<std::string, std::string>{{"/page", "<html>the key 7e1f</html>"}});
    // The servers are started before the rows and live until the test ends, so both runs of the
    // proxy test meet the same addresses as Прокси.txt names.
    LoopbackProxy forward(ProxyBehaviour::Forward), errorPage(ProxyBehaviour::ErrorPage),
        silent(ProxyBehaviour::EmptyClose);
    const std::string page = origin.Url("/page");
    CliExamples examples;
    examples.Add("Дамп/libgen.sql", kDump);
    examples.Add("ария2/list.txt", kAria2Input);
    examples.Add("ария2/proxy.txt", kAria2Proxies);
    // Five lines but four addresses: the forwarding proxy stands first and again last, so the
    // proxy test also has a repeat to deal with. Added through Add, the list comes back after each
    // Make with the same contents.
    examples.Add("Прокси.txt", forward.Address() + "\r\n" + errorPage.Address() + "\r\n" +
                                   silent.Address() + "\r\n127.0.0.1:9\r\n" + forward.Address() +
                                   "\r\n");
    // Still holds the placeholder; Arguments puts in the folder when the row is run.
    const std::string settings = "{}/settings/OpsVorlat.txt";

    const std::vector<Case> cases = {
        {"download list",
         {"download-list", "--catalogue", "{}/examples/catalogue", "--hashes", "{}/examples/hashes",
          "--out", "{}/Список.txt"},
         [](const CliExamples& e, RecordingLog& log) {
             // Nothing in these rows sets the flag, so no command is asked to stop before its end.
             bool stop = false;
             BuildDownloadList(ListOptions(e), {log, stop});
             return std::string();
         },
         {"Список.txt"}},
        {"download list for aria2 of some extensions, records without Filename too",
         {"download-list", "--catalogue", "{}/examples/catalogue", "--hashes", "{}/examples/hashes",
          "--out", "{}/Список.txt", "--aria2", "--ext", "pdf;djvu", "--need-filename", "off",
          "--url", "http://mirror.example/get?md5="},
         [](const CliExamples& e, RecordingLog& log) {
             // Starts from the options of the first row and changes the four that the extra
             // arguments name: --aria2, --ext, --need-filename and --url. An argument added to
             // this row needs its counterpart here.
             DownloadListOptions options = ListOptions(e);
             options.aria2Options = true;
             options.extensions = "pdf;djvu";
             options.requireFilename = false;
             options.url = "http://mirror.example/get?md5=";
             bool stop = false;
             BuildDownloadList(options, {log, stop});
             return std::string();
         },
         {"Список.txt"}},
        {"download list from the window's settings",
         {"download-list", "--settings", settings},
         [](const CliExamples& e, RecordingLog& log) {
             // Read inside the lambda, after Make has written the settings for this run. The
             // output path also comes from them, which is why this row looks for
             // examples/download-list.txt and not Список.txt.
             const SettingsValues values = e.Settings();
             DownloadListOptions options;
             options.csvFolder = values.EditDirCSV;
             options.utf8ToAnsi = values.CBoxUtf8ToAnsi;
             options.extensions = values.EditExt;
             options.requireFilename = values.CkBoxFilename;
             options.tthFolder = values.EditDirTTH;
             options.url = values.EditURL;
             options.outputPath = values.EditNameFileZadan;
             options.aria2Options = values.CkBoxAria2;
             bool stop = false;
             BuildDownloadList(options, {log, stop});
             return std::string();
         },
         {"examples/download-list.txt"}},
        {"dump import into the catalogue folder",
         {"import-dump", "{}/Дамп/libgen.sql", "--to", "{}/examples/catalogue"},
         [](const CliExamples& e, RecordingLog& log) {
             bool stop = false;
             // The import writes into a folder that already holds the example catalogue. The whole
             // folder is compared, so a change to a file that was there before shows up as well as
             // a difference in a new one.
             ImportDump({e.File("Дамп/libgen.sql"), e.File("examples/catalogue")}, {log, stop});
             return std::string();
         },
         {"examples/catalogue"}},
        {"audit with MD5s and the report",
         {"audit", "--catalogue", "{}/examples/catalogue", "--roots", "{}/examples/library",
          "--hashes", "{}/examples/hashes", "--md5", "--report", "{}/Отчёт.csv"},
         [](const CliExamples& e, RecordingLog& log) {
             AuditOptions options;
             options.csvFolder = e.Text("examples/catalogue");
             options.roots = {e.Text("examples/library")};
             options.hashFolder = e.Text("examples/hashes");
             options.checkMd5 = true;
             // The audit fills the result and the report is written from it afterwards, so the two
             // calls cannot change places. The file in the hashes folder is expected from the
             // audit itself, as nothing else here writes it.
             AuditResult result;
             bool stop = false;
             RunCollectionAudit(options, result, {log, stop});
             WriteAuditReport(result, e.File("Отчёт.csv"));
             return std::string();
         },
         {"examples/hashes/CollectionHeld.xml", "Отчёт.csv"}},
        {"audit from the window's settings and root list",
         {"audit", "--settings", settings},
         [](const CliExamples& e, RecordingLog& log) {
             const SettingsValues values = e.Settings();
             AuditOptions options;
             options.csvFolder = values.EditDirCSV;
             options.utf8ToAnsi = values.CBoxUtf8ToAnsi;
             options.roots = e.Roots();
             options.hashFolder = values.EditDirTTH;
             options.checkMd5 = values.CkBoxAuditMd5;
             // The cache lies in the settings folder, which Make removes along with everything
             // else below the root. What the first run leaves there thus cannot spare the second
             // run any work or change its log.
             options.cacheFile = e.File("settings/CollectionMd5Cache.txt");
             AuditResult result;
             bool stop = false;
             RunCollectionAudit(options, result, {log, stop});
             return std::string();
         },
         {"examples/hashes/CollectionHeld.xml"}},
        {"search with an excluded word",
         {"search", "основы -теории", "--catalogue", "{}/examples/catalogue"},
         [](const CliExamples& e, RecordingLog& log) {
             // The expression is a single argument with a space in it; the minus marks the word to
             // exclude. No settings are named, so the other catalogue options keep their defaults.
             CatalogFileOptions catalogue;
             catalogue.csvFolder = e.Text("examples/catalogue");
             return SearchHits(catalogue, "основы -теории", nullptr, log);
         },
         {}},
        {"search of the hits with a file under the window's root folders",
         {"search", "algebra", "--only-with-files", "--settings", settings},
         [](const CliExamples& e, RecordingLog& log) {
             const SettingsValues values = e.Settings();
             CatalogFileOptions catalogue;
             catalogue.csvFolder = values.EditDirCSV;
             catalogue.extensions = values.EditExt;
             catalogue.utf8ToAnsi = values.CBoxUtf8ToAnsi;
             catalogue.requireFilename = values.CkBoxFilename;
             // The roots come from the list file in the settings folder, not from the settings
             // values. They are kept in a local variable because SearchHits takes a pointer, and
             // the list has to live through the call.
             const std::vector<std::string> roots = e.Roots();
             return SearchHits(catalogue, "algebra", &roots, log);
         },
         {}},
        {"proxies into a ReGet queue",
         {"proxies", "integrate", "--queue", "{}/examples/queue/default.wjr", "--proxies",
          "{}/examples/queue/proxy.txt"},
         [](const CliExamples& e, RecordingLog& log) {
             // The same call serves both kinds of queue. The result is expected beside the queue
             // and with its extension: default.wjr leads to ProxyAdd.wjr here, list.txt to
             // ProxyAdd.txt in the next row.
             IntegrateProxyList(e.Text("examples/queue/default.wjr"),
                                e.Text("examples/queue/proxy.txt"), log);
             return std::string();
         },
         {"examples/queue/ProxyAdd.wjr"}},
        {"proxies into an aria2 input file",
         {"proxies", "integrate", "--queue", "{}/ария2/list.txt", "--proxies",
          "{}/ария2/proxy.txt"},
         [](const CliExamples& e, RecordingLog& log) {
             IntegrateProxyList(e.Text("ария2/list.txt"), e.Text("ария2/proxy.txt"), log);
             return std::string();
         },
         {"ария2/ProxyAdd.txt"}},
        {"downloads per proxy",
         {"proxies", "stats", "--settings", settings},
         [](const CliExamples& e, RecordingLog&) {
             const SettingsValues values = e.Settings();
             // This command delivers its result through a log, while the program prints it as
             // results. A log of its own keeps the lines apart: they are compared with standard
             // output, and the row's log stays empty, so the error stream must be empty too.
             RecordingLog results;
             LogDownloadsPerProxy(values.EditFileNameWjr, values.EditFileNameProxy, results);
             return Lines(results.Utf8Lines());
         },
         {}},
        {"proxy list without repeats",
         {"proxies", "unique", "--proxies", "{}/examples/queue/proxy.txt", "--queue",
          "{}/examples/queue/default.wjr"},
         [](const CliExamples& e, RecordingLog& log) {
             UniqueProxyFile(e.File("examples/queue/proxy.txt"),
                             e.File("examples/queue/default.wjr"), log);
             return std::string();
         },
         {"examples/queue/proxy.txt"}},
        {"good proxies of the finished downloads",
         {"proxies", "good", "--settings", settings},
         [](const CliExamples& e, RecordingLog& log) {
             // The command gets the queue's path and a separate folder, and the expected files are
             // split accordingly: two beside the queue, temp.txt in the settings folder.
             FindGoodProxiesInQueue(e.Settings().EditFileNameWjr, e.File("settings"), log);
             return std::string();
         },
         {"examples/queue/GoodProxy.txt", "examples/queue/WithOnlyGoodProxyAdd.wjr",
          "settings/temp.txt"}},
        {"proxy test through loopback proxies, two at once",
         {"proxies", "test", "--proxies", "{}/Прокси.txt", "--url", page, "--key", "key 7e1f",
          "--at-once", "2", "--settings", settings},
         [page](const CliExamples& e, RecordingLog& log) {
             ProxyTestRunSetup setup;
             setup.test.workFolder = e.File("settings");
             setup.atOnce = 2;
             // The choice is supplied by a callback, which returns the same page and key however
             // often it is called. The page is captured by value at both levels, so neither lambda
             // depends on the test's local variable. The values must agree with --url and --key in
             // the arguments.
             setup.readChoice = [page] {
                 TestChoice choice;
                 choice.userPage = true;
                 choice.testUrl = page;
                 choice.keyUrl = "key 7e1f";
                 return choice;
             };
             bool stop = false;
             RunProxyTest(e.Text("Прокси.txt"), setup, {log, stop});
             return std::string();
         },
         {"WorkingProxy.txt", "settings"}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        examples.Make();
        RecordingLog log;
        std::string results;
        {
            // The recorder lives for the window's command alone and is gone before the program
            // starts. What it records is not compared. The results are declared outside the block
            // because they are needed after it.
            RecordingProgress progress;
            results = c.window(examples, log);
        }
        // The contents are held in memory because the next Make deletes the whole folder with
        // these files in it.
        std::vector<std::map<std::string, std::string>> windowFiles;
        for (const std::string& output : c.outputs) {
            windowFiles.push_back(Written(examples, output));
            // Without this check a mistyped output name would give two empty maps, which are
            // equal, and the row would pass without comparing anything.
            EXPECT_FALSE(windowFiles.back().empty()) << output;
        }

        examples.Make();
        const ProgramRun run = RunProgram(Arguments(c, examples));
        EXPECT_EQ(run.status, 0) << run.err;
        // Results belong on standard output and the log on the error stream. A log line printed to
        // the wrong one fails both comparisons.
        EXPECT_EQ(run.out, results);
        EXPECT_EQ(run.err, Lines(log.Utf8Lines()));
        for (std::size_t i = 0; i < c.outputs.size(); ++i)
            EXPECT_EQ(Written(examples, c.outputs[i]), windowFiles[i]) << c.outputs[i];
    }
}

// CSV and JSON read back by Python's own readers: every hit with the texts of the window's five
// views, quotes, commas and Cyrillic included.
TEST(CliMatchesWindow, CsvAndJsonCarryTheFiveViewsOfEveryHit) {
    // The check uses the same fixed path that is started below, so a Python found elsewhere does
    // not count and the test is skipped.
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no python3 to read them back";
    CliExamples examples;
    CatalogFileOptions catalogue;
    catalogue.csvFolder = examples.Text("examples/catalogue");
    CatalogLists catalog;
    RecordingLog log;
    bool stop = false;
    LoadCatalog(catalogue, catalog, {log, stop});
    ResultRows rows(catalog);
    SearchCatalog(catalog, Utf8ToCp1251("algebra"), rows);
    std::string expected;
    // Builds one line per hit with "|" between the views and a line break after the last. The
    // Python readers print their five keys in the order title, filename, md5, tth, size, so the
    // ResultColumn values must run in that order too.
    for (std::size_t row = 0; row < rows.Size(); ++row)
        for (int column = 0; column < kResultColumnCount; ++column)
            expected += Cp1251ToUtf8(rows.Text(row, static_cast<ResultColumn>(column))) +
                        (column + 1 < kResultColumnCount ? "|" : "\n");
    // With no quote in the expected text, a writer that forgot to escape quotes could still pass.
    ASSERT_NE(expected.find('"'), std::string::npos) << "the fixture should hold a quote";

    // The key does three jobs: it is the value for --format, the extension of the saved file and
    // the trace label. The script beside it must print the lines in the form built above.
    const std::map<std::string, std::string> readers = {
        {"csv",
         "import csv, sys\n"
         "for r in csv.DictReader(sys.stdin):\n"
         "    print('|'.join(r[k] for k in ('title', 'filename', 'md5', 'tth', 'size')))\n"},
        {"json",
         "import json, sys\n"
         "for r in json.load(sys.stdin):\n"
         "    print('|'.join(r[k] for k in ('title', 'filename', 'md5', 'tth', 'size')))\n"},
    };
    for (const auto& [format, reader] : readers) {
        SCOPED_TRACE(format);
        const ProgramRun search =
            RunProgram({VORLAT_CLI, "search", "algebra", "--catalogue",
                        examples.Utf8("examples/catalogue"), "--format", format, "--quiet"});
        ASSERT_EQ(search.status, 0) << search.err;
        examples.Add("hits." + format, search.out);
        // Python receives the file as argv[1] and the reader script as argv[2]. The short starter
        // reopens standard input as UTF-8 whatever the locale is, and newline='' leaves line
        // breaks untouched, as Python's csv module needs to handle those inside quoted fields.
        const ProgramRun read = RunProgram(
            {"/usr/bin/python3", "-c",
             "import sys; sys.stdin = open(sys.argv[1], encoding='utf-8', newline=''); " +
                 std::string("exec(sys.argv[2])"),
             examples.Utf8("hits." + format), reader});
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, expected);
    }
}

}  // namespace
#endif
