// import-dump: the library's database dump into the catalogue folder.
#include <memory>

#include "cli/CliOptions.h"
#include "cli/ConsoleText.h"
#include "cli/Subcommands.h"
#include "dump/ImportDump.h"

namespace vorlat::cli {

// The variables are shared with the callback, because CLI11 fills them only after this function
// has returned.
Subcommand AddImportDumpCommand(CLI::App& program) {
    struct Arguments {
        std::string dump;
        std::string folder;
        CLI::Option* dumpOption = nullptr;
        CLI::Option* folderOption = nullptr;
    };
    auto arguments = std::make_shared<Arguments>();
    CLI::App* command = program.add_subcommand(
        "import-dump",
        "Turn the library's database dump (.sql or an archive) into catalogue "
        "CSV files; the folder changes only when the import succeeds");
    // A name without dashes makes this a positional argument, so the dump is given without an
    // option name.
    arguments->dumpOption =
        command->add_option("DUMP", arguments->dump, "the dump, .sql or .rar/.7z/.zip/.gz/…");
    arguments->folderOption =
        command->add_option("--to", arguments->folder, "the catalogue folder (EditDirCSV)");
    const auto run = [arguments](CliSession& session) {
        const SettingsValues& defaults = Defaults(session);
        DumpImportOptions options;
        // A path from the command line keeps the characters that 1251 lacks, while one from the
        // settings is already 1251 text. RequiredText is reached only when the argument was not
        // given, so the empty text passed to it is never used: it returns the setting or throws
        // the usage error.
        options.dump =
            arguments->dumpOption->count() > 0
                ? ArgumentPath(arguments->dump)
                : FilePath(RequiredText(arguments->dumpOption, {}, defaults.EditDumpFile));
        options.csvFolder =
            arguments->folderOption->count() > 0
                ? ArgumentPath(arguments->folder)
                : FilePath(RequiredText(arguments->folderOption, {}, defaults.EditDirCSV));
        return ImportDump(options, session.context);
    };
    return {command, run};
}

}  // namespace vorlat::cli
