// Measures the catalogue load and the catalogue search on the generated index (the download
// list benchmark's, shared through --data), beside baselines run in the same rounds:
//   - LoadCatalog against `wc -l` over the same CSV files (CPU time), and the memory the load
//     adds (resident set before and after) against the bytes of the texts the catalogue keeps;
//   - SearchCatalog for one word, two words with an exclusion, a "?" pattern and an MD5,
//     against `rg -c -F` for the expression's first word over a file holding exactly the texts
//     a search scans, one record a line, and against the sqlite3 program counting the same
//     records with LIKE '%word%';
//   - with the window: the empty expression through ButtonLG (search and one model reset)
//     against the search alone (wall-clock time).
//
//   search_bench [--data DIR] [--records N] [--repeat R] [--profile-load N]

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "ChildProcess.h"
#include "Control.h"
#include "IndexGenerator.h"
#include "Median.h"
#include "MemoryFigures.h"
#include "QuietSinks.h"
#include "app/QtDialogs.h"
#include "app/QtText.h"
#include "app/TFormVorlat.h"
#include "catalog/CatalogCommands.h"
#include "catalog/CatalogLists.h"
#include "platform/LogSink.h"
#include "platform/Progress.h"
#include "platform/ScanFolder.h"
#include "search/ResultRows.h"

namespace {

using Clock = std::chrono::steady_clock;
using vorlat::bench::Median;
using vorlat::bench::ProcessCpuSeconds;
using vorlat::bench::QuietLog;
using vorlat::bench::QuietProgress;
using vorlat::bench::ResidentBytes;
using vorlat::bench::RunForCpuSeconds;
using vorlat::bench::TextBytes;
using vorlat::test::Control;

double ResidentMegabytes() {
    return static_cast<double>(ResidentBytes()) / 1e6;
}

template <class Work>
double CpuOf(Work work) {
    const double before = ProcessCpuSeconds();
    work();
    return ProcessCpuSeconds() - before;
}

template <class Work>
double WallOf(Work work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::string data = "bench-data";
    vorlat::bench::IndexShape shape;  // the download list benchmark's
    shape.records = 1000000;
    shape.csvFiles = 4;
    shape.hashFiles = 4;
    shape.heldShare = 0.5;
    shape.otherHashEntries = 165000;
    int repeat = 5;
    int profileLoads = 0;
    const vorlat::bench::BenchArgs args(argc, argv);
    args.Read("--data", data);
    args.Read("--profile-load", profileLoads);
    args.Read("--records", shape.records);
    args.Read("--repeat", repeat);
    const std::string csvFolder = data + "/csv";
    vorlat::bench::EnsureIndex(data, shape);
    QuietProgress progress;
    vorlat::SetProgressSink(&progress);
    QuietLog log;
    bool stop = false;
    vorlat::CatalogFileOptions options;
    options.csvFolder = csvFolder;

    // Only the load, that many times, for perf.
    if (profileLoads > 0) {
        for (int i = 0; i < profileLoads; ++i) {
            vorlat::CatalogLists catalog;
            const double cpu = CpuOf([&] { vorlat::LoadCatalog(options, catalog, {log, stop}); });
            std::printf("load %.3f s CPU\n", cpu);
            for (const vorlat::TextColumn* c :
                 {&catalog.LgTitles, &catalog.LgFileNames, &catalog.LgMD5s, &catalog.LgTTHs,
                  &catalog.LgSizes, &catalog.LgExts, &catalog.LgSearchTexts})
                std::printf(" %.1f", TextBytes(*c) / 1e6);
            std::printf(" MB of text in the seven lists\n");
        }
        return 0;
    }

    std::vector<vorlat::FilePath> csvFiles;
    vorlat::ScanFolder(csvFolder + "/", "*.csv", csvFiles);
    std::vector<std::string> wc = {"wc", "-l"};
    for (const auto& f : csvFiles) wc.push_back(f.Native().string());

    // The load: CPU against wc -l, round by round; memory of the first load.
    std::vector<double> loadRatios, loadTimes, wcTimes;
    double addedMegabytes = 0, keptMegabytes = 0;
    {
        const double before = ResidentMegabytes();
        vorlat::CatalogLists catalog;
        vorlat::LoadCatalog(options, catalog, {log, stop});
        addedMegabytes = ResidentMegabytes() - before;
        for (const vorlat::TextColumn* c :
             {&catalog.LgTitles, &catalog.LgFileNames, &catalog.LgMD5s, &catalog.LgTTHs,
              &catalog.LgSizes, &catalog.LgExts, &catalog.LgSearchTexts})
            keptMegabytes += TextBytes(*c) / 1e6;
    }
    for (int round = 0; round < repeat; ++round) {
        const double wcCpu = RunForCpuSeconds(wc);
        vorlat::CatalogLists catalog;
        const double loadCpu = CpuOf([&] { vorlat::LoadCatalog(options, catalog, {log, stop}); });
        wcTimes.push_back(wcCpu);
        loadTimes.push_back(loadCpu);
        loadRatios.push_back(loadCpu / wcCpu);
    }

    // The searches, on one loaded catalogue.
    vorlat::CatalogLists catalog;
    vorlat::LoadCatalog(options, catalog, {log, stop});
    const std::string texts = data + "/search-texts.txt";
    const std::string tsv = data + "/search-records.tsv";
    const std::string database = data + "/search.db";
    {
        std::ofstream out(texts, std::ios::binary), table(tsv, std::ios::binary);
        for (std::size_t i = 0; i < catalog.Count(); ++i) {
            out << catalog.LgSearchTexts[i] << '\n';
            table << catalog.LgTitles[i] << '\t' << catalog.LgMD5s[i] << '\t' << catalog.LgTTHs[i]
                  << '\n';
        }
    }
    std::filesystem::remove(database);
    {
        const std::string script = data + "/import.sql";
        std::ofstream(script) << "CREATE TABLE books(t TEXT, md5 TEXT, tth TEXT);\n"
                                 ".mode tabs\n.import "
                              << tsv << " books\n";
        RunForCpuSeconds({"sqlite3", database}, "/dev/null", script);
    }
    const std::string md5(catalog.LgMD5s[catalog.Count() / 2]);
    struct Search {
        const char* name;
        std::string expression;
        std::string firstWord;  // for rg
        std::string where;      // the same search for SQLite
    };
    const std::string text = "(t||' '||md5||' '||tth)";
    const std::vector<Search> searches = {
        {"one word", "quantum", "QUANTUM", text + " LIKE '%QUANTUM%'"},
        {"two words, one excluded", "quantum chemistry -organic", "QUANTUM",
         text + " LIKE '%QUANTUM%' AND " + text + " LIKE '%CHEMISTRY%' AND " + text +
             " NOT LIKE '%ORGANIC%'"},
        {"a \"?\" pattern", "qu?ntum", "QUANTUM", text + " LIKE '%QU_NTUM%'"},
        {"an MD5", md5, md5, text + " LIKE '%" + md5 + "%'"},
    };
    std::printf("%zu records; load median %.2f s CPU, wc -l %.3f s\n", catalog.Count(),
                Median(loadTimes), Median(wcTimes));
    std::printf("LoadCatalog / wc -l, CPU: median %.2f (target 4)\n", Median(loadRatios));
    std::printf("memory added by the load %.0f MB for %.0f MB of kept texts: %.2f (target 1.5)\n",
                addedMegabytes, keptMegabytes, addedMegabytes / keptMegabytes);
    std::printf("\n%-26s %8s %8s %8s %10s %10s %8s\n", "search (CPU s, median)", "hits", "ours",
                "rg -c -F", "sqlite3", "ours/rg", "sqlite/ours");
    bool met = Median(loadRatios) <= 4 && addedMegabytes / keptMegabytes <= 1.5;
    for (const Search& s : searches) {
        std::vector<double> ours, rg, sqlite;
        std::size_t hits = 0;
        for (int round = 0; round < repeat; ++round) {
            vorlat::ResultRows rows(catalog);
            ours.push_back(CpuOf([&] { vorlat::SearchCatalog(catalog, s.expression, rows); }));
            hits = rows.Size();
            rg.push_back(RunForCpuSeconds({"rg", "-c", "-F", s.firstWord, texts}));
            const std::string query = "SELECT count(*) FROM books WHERE " + s.where + ";";
            sqlite.push_back(RunForCpuSeconds({"sqlite3", database, query}));
        }
        const double o = Median(ours), r = Median(rg), q = Median(sqlite);
        std::printf("%-26s %8zu %8.3f %8.3f %10.3f %10.2f %8.1f\n", s.name, hits, o, r, q, o / r,
                    q / o);
        met = met && o <= r && q / o >= 10;
    }

    // The empty expression through the window: the search and one model reset.
    const std::filesystem::path exeFolder = std::filesystem::path(data) / "exe";
    std::filesystem::create_directories(exeFolder);
    vorlat::QtDialogs dialogs;
    {
        vorlat::TFormVorlat window(dialogs, QString::fromStdString(exeFolder.string()));
        window.resize(741, 593);
        window.show();
        Control<QLineEdit>(&window, "EditDirCSV")->setText(vorlat::ToQt(csvFolder));
        Control<QLineEdit>(&window, "EditExt")->setText("");
        Control<QLineEdit>(&window, "EditPoisk")->setText("no such words at all");
        QPushButton* search = Control<QPushButton>(&window, "ButtonLG");
        search->click();  // loads
        Control<QLineEdit>(&window, "EditPoisk")->setText("");
        std::vector<double> alone, click, ratios;
        for (int round = 0; round < repeat; ++round) {
            vorlat::ResultRows rows(window.Catalog());
            alone.push_back(WallOf([&] { vorlat::SearchCatalog(window.Catalog(), "", rows); }));
            click.push_back(WallOf([&] { search->click(); }));
            ratios.push_back(click.back() / alone.back());
        }
        std::printf(
            "\nempty expression, wall s: search %.3f, ButtonLG with the model reset %.3f, "
            "ratio %.2f (target 2)\n",
            Median(alone), Median(click), Median(ratios));
        met = met && Median(ratios) <= 2;
    }
    vorlat::SetProgressSink(nullptr);
    std::printf("targets %s\n", met ? "met" : "NOT met");
    return met ? 0 : 2;
}
