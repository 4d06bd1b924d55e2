// Measures the catalogue load and the download list's catalogue phase on one thread and on all
// cores, beside `wc -l` over the same files and beside reading the same bytes into fresh memory
// (the least any load of them must do), CPU and wall-clock time.
//
//   parallel_load_bench [--data DIR] [--records N] [--repeat R] [--threads N]
//
// Each round measures every item once; round 0 only warms the caches. Medians are printed, and
// the ratios are taken within each round.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSetup.h"
#include "ChildProcess.h"
#include "CountingSinks.h"
#include "IndexGenerator.h"
#include "Median.h"
#include "MemoryFigures.h"
#include "catalog/CatalogCommands.h"
#include "catalog/CatalogLists.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/ScanFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using vorlat::bench::Median;
using vorlat::bench::ResidentBytes;
using vorlat::bench::TextBytes;

// Seconds for one run of one item. With several threads cpu can exceed wall, since the process's
// CPU time adds up over its threads.
struct Cost {
    double cpu = 0;
    double wall = 0;
};

// Work that returns the CPU time of a child process, or 0 to count this process's.
Cost Measure(const std::function<double()>& work) {
    const auto start = Clock::now();
    const double before = vorlat::bench::ProcessCpuSeconds();
    const double child = work();
    Cost cost;
    cost.wall = std::chrono::duration<double>(Clock::now() - start).count();
    // Work done in this process returns 0.0 and is charged by the difference of the process clock.
    // A child's time is not in that clock, so `wc` hands back its own figure, say 0.12, which is
    // used as it is.
    cost.cpu = child > 0 ? child : vorlat::bench::ProcessCpuSeconds() - before;
    return cost;
}

// Reads every file into one fresh buffer of their total size.
void ReadIntoFreshMemory(const std::vector<vorlat::FilePath>& files, std::uintmax_t total) {
    // new char[total] leaves the bytes unset, so their pages are first touched by fread. A
    // std::vector would fill them with zeros first and add a second pass over the memory to the
    // baseline.
    std::unique_ptr<char[]> bytes(new char[total]);
    std::size_t at = 0;
    for (const auto& file : files) {
        std::FILE* f = std::fopen(file.Native().c_str(), "rb");
        if (!f) std::exit(1);
        // Each file is appended at at, and the limit total - at keeps a file that has grown since
        // its size was taken from running past the buffer.
        at += std::fread(bytes.get() + at, 1, total - at, f);
        std::fclose(f);
    }
    // Fewer bytes than expected would make the baseline look too cheap, so the benchmark stops
    // instead.
    if (at != total) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "bench-data";
    vorlat::bench::IndexShape shape;
    shape.records = 1000000;
    shape.csvFiles = 4;
    shape.hashFiles = 4;
    shape.heldShare = 0.5;
    shape.otherHashEntries = 165000;
    int repeat = 3;
    // hardware_concurrency() may return 0 when the number is unknown; max turns that into one
    // thread.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const vorlat::bench::BenchArgs args(argc, argv);
    args.Read("--data", data);
    args.Read("--records", shape.records);
    args.Read("--repeat", repeat);
    args.Read("--threads", threads);
    vorlat::bench::EnsureIndex(data, shape);

    const std::string csvFolder = data + "/csv";
    std::vector<vorlat::FilePath> files;
    vorlat::ScanFolder(csvFolder + vorlat::kPathSeparator, "*.csv", files);
    // The sizes are summed once, before any round. The buffer of the fresh-memory read depends on
    // them, so the CSV files must not change during the run.
    std::uintmax_t total = 0;
    for (const auto& f : files) total += std::filesystem::file_size(f.Native());

    vorlat::bench::CountingProgress progress;
    vorlat::SetProgressSink(&progress);
    vorlat::bench::CountingLog log;
    bool stop = false;

    // The resident memory a load on all cores adds, against the bytes of the texts it keeps.
    std::size_t kept = 0, added = 0, records = 0;
    {
        vorlat::CatalogFileOptions options;
        options.csvFolder = csvFolder;
        options.threads = static_cast<std::size_t>(threads);
        vorlat::CatalogLists catalog;
        // Taken before any other load in this process: memory freed by an earlier load could be
        // reused without raising the resident size, and the growth would look too small. The
        // catalogue must still be alive when the size is read again after the load.
        const std::size_t before = ResidentBytes();
        vorlat::LoadCatalog(options, catalog, {log, stop});
        added = ResidentBytes() - before;
        records = catalog.Count();
        for (const vorlat::TextColumn* column :
             {&catalog.LgTitles, &catalog.LgFileNames, &catalog.LgMD5s, &catalog.LgTTHs,
              &catalog.LgSizes, &catalog.LgExts, &catalog.LgSearchTexts})
            kept += TextBytes(*column);
    }

    // Builds the work for a given thread count. n is captured by value because the parameter is
    // gone once the outer lambda returns; the rest are locals of main that outlive the items. The
    // catalogue is local to the work, so Measure also counts freeing it.
    const auto load = [&](std::size_t n) {
        return [&, n] {
            vorlat::CatalogFileOptions options;
            options.csvFolder = csvFolder;
            options.threads = n;
            vorlat::CatalogLists catalog;
            vorlat::LoadCatalog(options, catalog, {log, stop});
            return 0.0;
        };
    };
    // The same pattern for the catalogue phase alone, over the files scanned above. The candidates
    // are new for every run and are dropped when it ends.
    const auto gather = [&](std::size_t n) {
        return [&, n] {
            vorlat::DownloadListOptions options;
            options.csvFolder = csvFolder;
            options.threads = n;
            vorlat::DownloadCandidates candidates;
            vorlat::GatherCandidates(files, options, log, stop, candidates);
            return 0.0;
        };
    };
    const auto all = static_cast<std::size_t>(threads);
    struct Item {
        std::string name;
        std::function<double()> work;
    };
    std::vector<std::string> wc = {"wc", "-l"};
    for (const auto& f : files) wc.push_back(f.Native().string());
    // The order matters: the ratios at the end pick items by position, with 0 for wc, 1 for the
    // fresh-memory read, 2 and 3 for the load on one and all threads, and 4 and 5 for the
    // catalogue phase. A new item belongs at the end, or those numbers must change.
    const std::vector<Item> items = {
        {"wc -l", [&] { return vorlat::bench::RunForCpuSeconds(wc); }},
        {"read into fresh memory",
         [&] {
             ReadIntoFreshMemory(files, total);
             return 0.0;
         }},
        {"LoadCatalog, 1 thread", load(1)},
        {"LoadCatalog, " + std::to_string(all) + " threads", load(all)},
        {"catalogue phase, 1 thread", gather(1)},
        {"catalogue phase, " + std::to_string(all) + " threads", gather(all)},
    };
    std::vector<std::vector<Cost>> costs(items.size());
    // All items run once per round instead of one item many times over, so a slow spell of the
    // machine touches both sides of a ratio.
    for (int round = 0; round <= repeat; ++round)
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Cost cost = Measure(items[i].work);
            if (round > 0) costs[i].push_back(cost);
        }

    const auto median = [&](std::size_t item, bool wall) {
        std::vector<double> values;
        for (const Cost& c : costs[item]) values.push_back(wall ? c.wall : c.cpu);
        return Median(values);
    };
    // Divides the two items round by round and takes the median of the quotients. Walls of 0.5,
    // 0.6 and 0.9 s over a base of 1.0, 1.0 and 1.2 s give 0.5, 0.6 and 0.75, so 0.6. The two
    // flags choose wall or CPU time for each side separately.
    const auto ratio = [&](std::size_t item, std::size_t base, bool wallItem, bool wallBase) {
        std::vector<double> values;
        for (std::size_t r = 0; r < costs[item].size(); ++r)
            values.push_back((wallItem ? costs[item][r].wall : costs[item][r].cpu) /
                             (wallBase ? costs[base][r].wall : costs[base][r].cpu));
        return Median(values);
    };
    std::printf("%zu csv files, %.1f MB, %zu records kept; %d rounds\n", files.size(), total / 1e6,
                records, repeat);
    std::printf("memory a load adds: %.1f MB for %.1f MB of kept texts: %.2f (target 1.5)\n",
                added / 1e6, kept / 1e6, static_cast<double>(added) / static_cast<double>(kept));
    std::printf("  %-32s %10s %10s\n", "seconds, median", "cpu", "wall");
    for (std::size_t i = 0; i < items.size(); ++i)
        std::printf("  %-32s %10.3f %10.3f\n", items[i].name.c_str(), median(i, false),
                    median(i, true));
    std::printf("load, %zu threads / 1 thread, wall: %.2f (target 0.6)\n", all,
                ratio(3, 2, true, true));
    // The first figure sets wall against wall; the second sets the load's wall time against the
    // CPU time of wc.
    std::printf("load, %zu threads, wall / wc -l wall: %.2f (target 4); / wc -l cpu: %.2f\n", all,
                ratio(3, 0, true, true), ratio(3, 0, true, false));
    std::printf("load, 1 thread, cpu / wc -l cpu: %.2f\n", ratio(2, 0, false, false));
    std::printf("load, %zu threads, wall / fresh-memory read wall: %.2f\n", all,
                ratio(3, 1, true, true));
    std::printf("catalogue phase, %zu threads / 1 thread, wall: %.2f; / wc -l wall: %.2f\n", all,
                ratio(5, 4, true, true), ratio(5, 0, true, true));
    // The targets are only printed here: missing one does not change the exit code.
    return 0;
}
