// Measures the download list builder on a generated index of the library's shape, beside
// `wc -l` over the same files, and prints the phase times and their ratios to the baselines.
// Times are CPU times (user + system) of this process and of the wc process, which other work
// on a shared machine disturbs far less than wall-clock times; wall times are shown beside.
//
//   download_list_bench [--data DIR] [--records N] [--repeat R] [--profile catalogue|hash]
//
// --profile runs only that phase, repeat times, for a profiler.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "ChildProcess.h"
#include "CountingSinks.h"
#include "IndexGenerator.h"
#include "Median.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"
#include "platform/LogSink.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/ScanFolder.h"

namespace {

using vorlat::bench::CountingLog;
using vorlat::bench::CountingProgress;
using vorlat::bench::Median;
using Clock = std::chrono::steady_clock;

struct Cost {
    double cpu = 0;
    double wall = 0;
};

// Work that reports its own CPU time (a child process), or 0 to count this process's.
using Work = std::function<double()>;

Cost Measure(const Work& work) {
    const auto start = Clock::now();
    const double cpuBefore = vorlat::bench::ProcessCpuSeconds();
    const double childCpu = work();
    Cost cost;
    cost.wall = std::chrono::duration<double>(Clock::now() - start).count();
    cost.cpu = childCpu > 0 ? childCpu : vorlat::bench::ProcessCpuSeconds() - cpuBefore;
    return cost;
}

// Runs wc -l on the files, output discarded; returns its CPU time.
double WcLines(const std::vector<vorlat::FilePath>& files) {
    std::vector<std::string> args = {"wc", "-l"};
    for (const auto& f : files) args.push_back(f.Native().string());
    return vorlat::bench::RunForCpuSeconds(args);
}

std::vector<vorlat::FilePath> Listed(const std::string& folder, const char* mask) {
    std::vector<vorlat::FilePath> files;
    vorlat::ScanFolder(folder + vorlat::kPathSeparator, mask, files);
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "bench-data";
    vorlat::bench::IndexShape shape;
    shape.records = 1000000;
    shape.csvFiles = 4;
    shape.hashFiles = 4;
    shape.heldShare = 0.5;
    shape.otherHashEntries = 165000;  // with the held half, about 100 MB of hash files
    int repeat = 5;
    std::string profile;
    const vorlat::bench::BenchArgs args(argc, argv);
    args.Read("--data", data);
    args.Read("--records", shape.records);
    args.Read("--repeat", repeat);
    args.Read("--profile", profile);

    const std::string csvFolder = data + "/csv";
    const std::string hashFolder = data + "/tth";
    vorlat::bench::EnsureIndex(data, shape);

    // Plain ASCII paths: the same text in 1251.
    const auto csvPaths = Listed(csvFolder, "*.csv");
    const auto hashPaths = Listed(hashFolder, "*.xml");
    std::uintmax_t csvBytes = 0, hashBytes = 0;
    for (const auto& f : csvPaths) csvBytes += std::filesystem::file_size(f.Native());
    for (const auto& f : hashPaths) hashBytes += std::filesystem::file_size(f.Native());

    CountingProgress progress;
    vorlat::SetProgressSink(&progress);
    CountingLog log;
    bool stop = false;
    vorlat::DownloadListOptions options;
    options.csvFolder = csvFolder;
    options.tthFolder = hashFolder;
    options.url = "http://libgen.example/get?md5=";
    options.outputPath = data + "/list.txt";

    if (!profile.empty()) {
        vorlat::DownloadCandidates held;
        vorlat::GatherCandidates(csvPaths, options, log, stop, held);
        for (int i = 0; i < repeat; ++i) {
            if (profile == "catalogue") {
                vorlat::DownloadCandidates again;
                vorlat::GatherCandidates(csvPaths, options, log, stop, again);
            } else {
                vorlat::MarkHeldCandidates(hashFolder, log, stop, held);
            }
        }
        return 0;
    }

    // Each round measures every item once, a baseline next to the phase it is compared with,
    // so that both see the machine in the same state; ratios are taken within a round.
    vorlat::DownloadCandidates gathered;
    std::size_t candidates = 0, written = 0;
    struct Item {
        const char* name;
        std::function<void()> prepare;  // not measured
        Work work;
    };
    const auto nothing = [] {};
    const auto release = [&] { gathered = vorlat::DownloadCandidates(); };
    const std::vector<Item> items = {
        {"wc -l over the csv files", nothing, [&] { return WcLines(csvPaths); }},
        {"catalogue phase", release,
         [&] {
             vorlat::GatherCandidates(Listed(csvFolder, "*.csv"), options, log, stop, gathered);
             candidates = gathered.Count();
             return 0.0;
         }},
        {"wc -l over the hash files", nothing, [&] { return WcLines(hashPaths); }},
        {"hash phase", nothing,
         [&] {
             vorlat::MarkHeldCandidates(hashFolder, log, stop, gathered);
             return 0.0;
         }},
        {"writing phase", nothing,
         [&] {
             log.Clear();
             vorlat::WriteDownloadList(options, gathered, log, stop);
             written = log.lines - 1;
             return 0.0;
         }},
        {"BuildDownloadList, whole run", release,
         [&] {
             vorlat::BuildDownloadList(options, {log, stop});
             return 0.0;
         }},
    };
    std::vector<std::vector<Cost>> costs(items.size());
    for (int round = 0; round <= repeat; ++round) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].prepare();
            const Cost cost = Measure(items[i].work);
            if (round > 0) costs[i].push_back(cost);  // round 0 warms the caches
        }
    }

    const auto cpuOf = [&](std::size_t item) {
        std::vector<double> values;
        for (const Cost& c : costs[item]) values.push_back(c.cpu);
        return values;
    };
    const auto wallOf = [&](std::size_t item) {
        std::vector<double> values;
        for (const Cost& c : costs[item]) values.push_back(c.wall);
        return values;
    };
    const auto ratios = [&](std::size_t phase, std::size_t baseline) {
        std::vector<double> values;
        for (std::size_t r = 0; r < costs[phase].size(); ++r)
            values.push_back(costs[phase][r].cpu / costs[baseline][r].cpu);
        return values;
    };

    std::printf("index: %zu csv files, %.1f MB, %llu records; %zu hash files, %.1f MB\n",
                csvPaths.size(), csvBytes / 1e6, static_cast<unsigned long long>(shape.records),
                hashPaths.size(), hashBytes / 1e6);
    std::printf("candidates %zu, addresses written %zu\n", candidates, written);
    std::printf("%d rounds, seconds                 cpu median  cpu best  wall median\n", repeat);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto cpu = cpuOf(i);
        std::printf("  %-30s %10.3f %9.3f %12.3f\n", items[i].name, Median(cpu),
                    *std::min_element(cpu.begin(), cpu.end()), Median(wallOf(i)));
    }
    const auto catalogueRatios = ratios(1, 0);
    const auto hashRatios = ratios(3, 2);
    const double catalogueRatio = Median(catalogueRatios);
    const double hashRatio = Median(hashRatios);
    std::printf("catalogue phase / wc -l, cpu: median %.2f, best %.2f (target 4)\n", catalogueRatio,
                *std::min_element(catalogueRatios.begin(), catalogueRatios.end()));
    std::printf("hash phase / wc -l, cpu:      median %.2f, best %.2f (target 10)\n", hashRatio,
                *std::min_element(hashRatios.begin(), hashRatios.end()));
    vorlat::SetProgressSink(nullptr);
    const bool met = catalogueRatio <= 4 && hashRatio <= 10;
    std::printf("targets %s\n", met ? "met" : "NOT met");
    return met ? 0 : 2;
}
