/*
 * Builds the command line, parses it, runs the one subcommand it names and turns the outcome into
 * an exit status. The subcommands are registered first, each with a callback, and the parse fills
 * the variables bound to their options. Only then are the progress line, the logs and the session
 * made and the callback called with them. Failures travel as exceptions to RunCli, which clears
 * the progress line before it prints the message.
 */
#include "cli/CliProgram.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <new>

#include "cli/ConsoleText.h"
#include "cli/Interrupt.h"
#include "cli/StderrProgress.h"
#include "cli/StreamLog.h"
#include "cli/Subcommands.h"
#include "platform/PlatformError.h"

namespace vorlat::cli {
namespace {

// CLI11 writes into these fields during the parse, so the object must stay in place until the
// parse is over.
struct GlobalArguments {
    std::string settings;
    CLI::Option* settingsOption = nullptr;
    bool quiet = false;
    bool progress = false;
};

void AddGlobalOptions(CLI::App& program, GlobalArguments& global) {
    global.settingsOption = program.add_option(
        "--settings", global.settings,
        "the window's OpsVorlat.txt (with RootLG.txt beside it) for the defaults");
    program.add_flag("-q,--quiet", global.quiet, "no log lines and no progress on standard error");
    program.add_flag("--progress", global.progress,
                     "progress on standard error every 10 s even when it is not a terminal");
    // The options of the program are taken after a subcommand too.
    program.fallthrough();
}

// The message and the help of the subcommand given.
int UsageFailure(const CLI::App& program, const std::string& message) {
    WriteUtf8(stderr, "vorlat-cli: " + message + "\n\n" + program.help());
    return kExitUsage;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments) {
    CLI::App program(
        "Vorlat's commands without a window: the dump import, the download list, "
        "the catalogue search, the collection audit and the proxy commands.",
        "vorlat-cli");
    GlobalArguments global;
    AddGlobalOptions(program, global);
    // Each entry points at a command owned by program, so the list must not be used after program
    // is gone.
    std::vector<Subcommand> subcommands = {AddImportDumpCommand(program),
                                           AddDownloadListCommand(program),
                                           AddSearchCommand(program), AddAuditCommand(program)};
    for (Subcommand& proxies : AddProxiesCommands(program))
        subcommands.push_back(std::move(proxies));
    // Exactly one subcommand is accepted; none, or two, is a parse error and gives the usage
    // status.
    program.require_subcommand(1);

    // The pointers borrow the strings of arguments, which must stay unchanged until the parse is
    // done.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    try {
        program.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp& help) {
        // Both help exceptions derive from ParseError, so they have to be caught before it.
        // Otherwise --help would end as a usage error instead of printing the help with status 0.
        return program.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return program.exit(help);
    } catch (const CLI::ParseError& error) {
        return UsageFailure(program, error.what());
    }

    bool stopRequested = false;
    // A terminal wins over --progress, and --quiet overrides both on the next statement:
    // redirected standard error with --progress gives Periodic, and adding -q gives None.
    const ProgressMode mode = IsTerminal(stderr) ? ProgressMode::Terminal
                              : global.progress  ? ProgressMode::Periodic
                                                 : ProgressMode::None;
    StderrProgress progress(global.quiet ? ProgressMode::None : mode, stopRequested);
    StreamLog log(stderr, global.quiet, &progress);
    // Results are not silenced by --quiet, so a script can drop the log and still read standard
    // output.
    StreamLog results(stdout, false, &progress);
    // Caught only from here on: a Ctrl+C during the parse still ends the program in the system's
    // default way.
    CatchInterrupt();
    try {
        CliSession session{{log, stopRequested, &progress}, results, std::nullopt};
        // Read inside the try, so that an exception from reading the settings file also ends in a
        // message and an exit status.
        if (global.settingsOption->count() > 0)
            session.settings = ReadWindowSettings(ArgumentPath(global.settings));
        for (const Subcommand& subcommand : subcommands) {
            // For a nested command such as "proxies stats" the list holds the inner command, not
            // its parent, so one entry matches.
            if (!subcommand.command->parsed()) continue;
            const bool done = subcommand.run(session);
            progress.ClearLine();
            std::fflush(stdout);
            // A callback that returns true still gives status 130 if Ctrl+C came while it ran,
            // since some commands do not look at the stop flag themselves.
            return done && !Interrupted() ? kExitDone : kExitInterrupted;
        }
        return UsageFailure(program, "a subcommand is needed");
    } catch (const UsageError& error) {
        progress.ClearLine();
        return UsageFailure(program, error.message);
    } catch (const PlatformError& error) {
        progress.ClearLine();
        WriteCp1251(stderr, std::string(error.what()) + "\n");
    } catch (const std::bad_alloc&) {
        progress.ClearLine();
        WriteUtf8(stderr, "vorlat-cli: out of memory\n");
    } catch (const std::exception& error) {
        progress.ClearLine();
        WriteUtf8(stderr, std::string("vorlat-cli: ") + error.what() + "\n");
    }
    // Reached only from the handlers that do not return; an error after Ctrl+C counts as an
    // interruption, not as a failure.
    return Interrupted() ? kExitInterrupted : kExitFailed;
}

}  // namespace vorlat::cli
