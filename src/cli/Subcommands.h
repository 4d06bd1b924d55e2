#pragma once

#include <CLI/CLI.hpp>
#include <functional>

#include "cli/CliSession.h"

namespace vorlat::cli {

// A subcommand registered on the program: its arguments live in the run function, which is
// called when it is the one given. The run returns false when the command was stopped; a
// failure throws PlatformError.
struct Subcommand {
    CLI::App* command = nullptr;
    std::function<bool(CliSession&)> run;
};

Subcommand AddImportDumpCommand(CLI::App& program);
Subcommand AddDownloadListCommand(CLI::App& program);
Subcommand AddSearchCommand(CLI::App& program);
Subcommand AddAuditCommand(CLI::App& program);
// The proxy commands are one subcommand with one of its own each.
std::vector<Subcommand> AddProxiesCommands(CLI::App& program);

}  // namespace vorlat::cli
