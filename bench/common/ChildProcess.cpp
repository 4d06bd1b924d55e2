/*
 * Starts a program with its output sent to a file, waits for it and returns the CPU and wall time
 * it took. A program that cannot start or fails ends the benchmark, so callers get times of
 * completed runs only. CPU time of this process and of a child goes through the same conversion,
 * which keeps the two comparable.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vorlat::bench {
namespace {

// User 1.7 s and system 0.5 s add up as 1 + 1200000 / 1e6 = 2.2.
double CpuSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RunTimes RunForTimes(const std::vector<std::string>& args, const std::string& outputFile,
                     const std::string& inputFile) {
    // argv needs writable pointers; they point into these copies, which must stay unchanged until
    // the spawn.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!inputFile.empty())
        posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
    pid_t pid = 0;
    const double start = WallSeconds();
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // wait4 reports this child's usage alone, where RUSAGE_CHILDREN would add up earlier ones.
    wait4(pid, &status, 0, &usage);
    const double wall = WallSeconds() - start;
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) {
        // rg and grep say 1 for "nothing found".
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return {CpuSeconds(usage), wall};
}

double RunForCpuSeconds(const std::vector<std::string>& args, const std::string& outputFile,
                        const std::string& inputFile) {
    return RunForTimes(args, outputFile, inputFile).cpu;
}

}  // namespace vorlat::bench
