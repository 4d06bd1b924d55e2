#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/WindowSettings.h"
#include "platform/FilePath.h"
#include "platform/LogSink.h"
#include "platform/OperationContext.h"

namespace vorlat::cli {

// What a subcommand runs with: the commands' context (the log on standard error, the stop flag
// Ctrl+C sets, the progress line), the results, and the window's settings when --settings named
// them.
struct CliSession {
    OperationContext context;
    LogSink& results;  // standard output
    std::optional<WindowSettings> settings;

    // Where the window would keep its work files: beside the settings, else the current folder.
    FilePath WorkFolder() const { return settings ? settings->folder : FilePath::FromNative("."); }
};

// Thrown by a subcommand for arguments that do not make a command: exit status 2 with the usage.
struct UsageError {
    std::string message;
};

}  // namespace vorlat::cli
