#pragma once

#include <string>
#include <vector>

namespace vorlat::cli {

// Exit statuses, as shell programs give them.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;

// Parses the arguments (UTF-8, the program's name first) and runs the subcommand they name.
int RunCli(const std::vector<std::string>& arguments);

}  // namespace vorlat::cli
