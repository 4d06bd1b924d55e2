// Measures the download list builder on a generated index of the library's shape, beside
// `wc -l` over the same files, and prints the phase times and their ratios to the baselines.
// Times are CPU times (user + system) of this process and of the wc process, which other work
// on a shared machine disturbs far less than wall-clock times; wall times are shown beside.
//
//   download_list_bench [--data DIR] [--records N] [--repeat R] [--profile catalogue|hash]
//
// --profile runs only that phase, repeat times, for a profiler.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "IndexGenerator.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"
#include "catalog/ScanFolder.h"
#include "platform/LogSink.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the window's sinks cost at least: a virtual call per line and per candidate.
class CountingProgress final : public vorlat::ProgressSink {
public:
    void Show(std::string_view text) override { shownBytes += text.size(); }
    void Pump() override { ++pumps; }
    void Beep() override {}
    void Pause(int) override {}
    std::size_t shownBytes = 0;
    std::size_t pumps = 0;
};

class CountingLog final : public vorlat::LogSink {
public:
    void Clear() override { lines = 0; }
    void Add(std::string_view) override { ++lines; }
    std::size_t lines = 0;
};

struct Cost {
    double cpu = 0;
    double wall = 0;
};

double CpuSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

// Work that reports its own CPU time (a child process), or 0 to count this process's.
using Work = std::function<double()>;

Cost Measure(const Work& work) {
    const auto start = Clock::now();
    const double cpuBefore = ProcessCpuSeconds();
    const double childCpu = work();
    Cost cost;
    cost.wall = std::chrono::duration<double>(Clock::now() - start).count();
    cost.cpu = childCpu > 0 ? childCpu : ProcessCpuSeconds() - cpuBefore;
    return cost;
}

// The medians of repeat runs, after one run that warms the caches.
Cost Median(int repeat, const Work& work) {
    work();
    std::vector<double> cpu, wall;
    for (int i = 0; i < repeat; ++i) {
        const Cost c = Measure(work);
        cpu.push_back(c.cpu);
        wall.push_back(c.wall);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    return {cpu[cpu.size() / 2], wall[wall.size() / 2]};
}

// Runs wc -l on the files, output discarded; returns its CPU time.
double WcLines(const std::vector<std::string>& paths) {
    std::vector<std::string> args = {"wc", "-l"};
    args.insert(args.end(), paths.begin(), paths.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "wc", &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start wc\n");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "wc failed\n");
        std::exit(1);
    }
    return CpuSeconds(usage);
}

std::vector<std::string> Listed(const std::string& folder, const char* mask) {
    std::vector<std::string> paths;
    vorlat::ScanFolder(folder + vorlat::kPathSeparator, mask, paths);
    return paths;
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
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--data")
            data = argv[i + 1];
        else if (flag == "--records")
            shape.records = std::stoull(argv[i + 1]);
        else if (flag == "--repeat")
            repeat = std::stoi(argv[i + 1]);
        else if (flag == "--profile")
            profile = argv[i + 1];
    }

    const std::string csvFolder = data + "/csv";
    const std::string hashFolder = data + "/tth";
    const std::string stamp = data + "/shape.txt";
    const std::string shapeText =
        std::to_string(shape.records) + " " + std::to_string(shape.otherHashEntries) + " v1";
    std::string existing;
    std::getline(std::ifstream(stamp), existing);
    if (existing != shapeText) {
        std::printf("generating %llu records in %s ...\n",
                    static_cast<unsigned long long>(shape.records), data.c_str());
        std::filesystem::remove_all(data);
        vorlat::bench::GenerateIndex(csvFolder, hashFolder, shape);
        std::ofstream(stamp) << shapeText << "\n";
    }

    // Plain ASCII paths: the same text in 1251.
    const auto csvPaths = Listed(csvFolder, "*.csv");
    const auto hashPaths = Listed(hashFolder, "*.xml");
    std::uintmax_t csvBytes = 0, hashBytes = 0;
    for (const auto& p : csvPaths) csvBytes += std::filesystem::file_size(p);
    for (const auto& p : hashPaths) hashBytes += std::filesystem::file_size(p);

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
        vorlat::DownloadCandidates gathered;
        vorlat::GatherCandidates(csvPaths, options, log, stop, gathered);
        for (int i = 0; i < repeat; ++i) {
            if (profile == "catalogue") {
                vorlat::DownloadCandidates again;
                vorlat::GatherCandidates(csvPaths, options, log, stop, again);
            } else {
                vorlat::MarkHeldCandidates(hashFolder, log, stop, gathered);
            }
        }
        return 0;
    }

    const Cost wcCsv = Median(repeat, [&] { return WcLines(csvPaths); });
    const Cost wcHash = Median(repeat, [&] { return WcLines(hashPaths); });

    std::size_t candidates = 0;
    const Cost catalogue = Median(repeat, [&] {
        vorlat::DownloadCandidates gathered;
        vorlat::GatherCandidates(Listed(csvFolder, "*.csv"), options, log, stop, gathered);
        candidates = gathered.Count();
        return 0.0;
    });

    vorlat::DownloadCandidates gathered;
    vorlat::GatherCandidates(csvPaths, options, log, stop, gathered);
    const Cost hash = Median(repeat, [&] {
        vorlat::MarkHeldCandidates(hashFolder, log, stop, gathered);
        return 0.0;
    });
    std::size_t written = 0;
    const Cost writing = Median(repeat, [&] {
        log.Clear();
        vorlat::WriteDownloadList(options, gathered, log, stop);
        written = log.lines - 1;
        return 0.0;
    });
    const Cost whole = Median(repeat, [&] {
        vorlat::BuildDownloadList(options, log, stop);
        return 0.0;
    });

    std::printf("index: %zu csv files, %.1f MB, %llu records; %zu hash files, %.1f MB\n",
                csvPaths.size(), csvBytes / 1e6, static_cast<unsigned long long>(shape.records),
                hashPaths.size(), hashBytes / 1e6);
    std::printf("candidates %zu, addresses written %zu\n", candidates, written);
    std::printf("median of %d runs, seconds      cpu     wall\n", repeat);
    const auto row = [](const char* name, const Cost& c) {
        std::printf("  %-28s %8.3f %8.3f\n", name, c.cpu, c.wall);
    };
    row("wc -l over the csv files", wcCsv);
    row("wc -l over the hash files", wcHash);
    row("catalogue phase", catalogue);
    row("hash phase", hash);
    row("writing phase", writing);
    row("BuildDownloadList, whole run", whole);
    std::printf("catalogue phase / wc -l: cpu %.2f, wall %.2f (target 4)\n",
                catalogue.cpu / wcCsv.cpu, catalogue.wall / wcCsv.wall);
    std::printf("hash phase / wc -l:      cpu %.2f, wall %.2f (target 10)\n", hash.cpu / wcHash.cpu,
                hash.wall / wcHash.wall);
    vorlat::SetProgressSink(nullptr);
    const bool met = catalogue.cpu <= 4 * wcCsv.cpu && hash.cpu <= 10 * wcHash.cpu;
    std::printf("targets %s\n", met ? "met" : "NOT met");
    return met ? 0 : 2;
}
