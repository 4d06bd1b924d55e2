// audit: the root folders checked against the catalogue, the held file and the report.
#include <memory>

#include "cli/CliOptions.h"
#include "cli/ConsoleText.h"
#include "cli/Subcommands.h"
#include "collection/AuditOutputs.h"
#include "collection/CollectionAudit.h"

namespace vorlat::cli {

// The option variables live on the heap because CLI11 keeps references to them and fills them
// during the parse, after this function has returned. The run callback holds a copy of the shared
// pointer, so they last as long as the returned Subcommand does.
Subcommand AddAuditCommand(CLI::App& program) {
    struct Arguments {
        CatalogueArguments catalogue;
        std::vector<std::string> roots;
        std::string hashes, report;
        CLI::Option* rootsOption = nullptr;
        CLI::Option* hashesOption = nullptr;
        bool md5 = false;
        CLI::Option* reportOption = nullptr;
    };
    auto arguments = std::make_shared<Arguments>();
    CLI::App* command = program.add_subcommand(
        "audit",
        "Check the root folders against the catalogue and write CollectionHeld.xml "
        "into the hash folder");
    arguments->catalogue.AddTo(*command, false);
    arguments->rootsOption = AddRootsOption(*command, arguments->roots);
    arguments->hashesOption = command->add_option(
        "--hashes", arguments->hashes, "the hash folder CollectionHeld.xml goes to (EditDirTTH)");
    command->add_flag("--md5", arguments->md5, "check the MD5 of every file's content");
    arguments->reportOption = command->add_option(
        "--report", arguments->report, "write the records not held and the stray files as CSV");
    const auto run = [arguments](CliSession& session) {
        const SettingsValues& defaults = Defaults(session);
        const CatalogFileOptions catalogue = arguments->catalogue.Resolve(session);
        AuditOptions options;
        options.csvFolder = catalogue.csvFolder;
        options.utf8ToAnsi = catalogue.utf8ToAnsi;
        options.roots = RootsOption(arguments->rootsOption, arguments->roots, session);
        // An empty hash folder throws UsageError here, before the audit has started.
        options.hashFolder =
            RequiredText(arguments->hashesOption, arguments->hashes, defaults.EditDirTTH);
        // The flag can only switch the check on: when the settings have it ticked, leaving out
        // --md5 does not switch it off.
        options.checkMd5 = arguments->md5 || defaults.CkBoxAuditMd5;
        // The window keeps its MD5s beside its settings; without them every run hashes afresh.
        if (session.settings)
            options.cacheFile = session.settings->folder / "CollectionMd5Cache.txt";
        AuditResult result;
        RunCollectionAudit(options, result, session.context);
        // A stopped audit writes no report, since its result covers only part of the folders.
        // RunCli turns the false into the interrupted exit status.
        if (result.stopped) return false;
        // Without --report the audit still runs in full, and only the CSV is skipped.
        if (arguments->reportOption->count() > 0)
            WriteAuditReport(result, ArgumentPath(arguments->report));
        return true;
    };
    return {command, run};
}

}  // namespace vorlat::cli
