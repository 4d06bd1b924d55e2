#pragma once

#include <string>
#include <vector>

// CPU times of this process and of programs the benchmarks run beside it as baselines. CPU
// time (user + system) is disturbed far less than wall-clock time by other work on a shared
// machine.
namespace vorlat::bench {

double ProcessCpuSeconds();

// Wall-clock seconds since some fixed point, for the time a piece of work takes on several cores.
double WallSeconds();

struct RunTimes {
    double cpu = 0;   // user + system
    double wall = 0;  // from start to exit
};

// Runs the program (looked up on PATH) with its output to outputFile and its input from
// inputFile (none when empty); returns its times. Ends the benchmark when it fails.
RunTimes RunForTimes(const std::vector<std::string>& args,
                     const std::string& outputFile = "/dev/null",
                     const std::string& inputFile = "");

// The same, its CPU time alone.
double RunForCpuSeconds(const std::vector<std::string>& args,
                        const std::string& outputFile = "/dev/null",
                        const std::string& inputFile = "");

}  // namespace vorlat::bench
