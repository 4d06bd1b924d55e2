// download-list: the addresses of the catalogue files not held yet.
#include <memory>

#include "catalog/DownloadListBuilder.h"
#include "cli/CliOptions.h"
#include "cli/Subcommands.h"

namespace vorlat::cli {

// The callback runs long after this function has returned, so it shares ownership of the variables
// that the options are bound to.
Subcommand AddDownloadListCommand(CLI::App& program) {
    struct Arguments {
        CatalogueArguments catalogue;
        std::string hashes, out, url;
        CLI::Option* hashesOption = nullptr;
        CLI::Option* outOption = nullptr;
        CLI::Option* urlOption = nullptr;
        bool aria2 = false;
    };
    auto arguments = std::make_shared<Arguments>();
    CLI::App* command = program.add_subcommand(
        "download-list", "Write the download addresses of the catalogue files not held yet");
    arguments->catalogue.AddTo(*command, true);
    arguments->hashesOption = command->add_option(
        "--hashes", arguments->hashes, "folder of the files naming the TTHs held (EditDirTTH)");
    arguments->outOption =
        command->add_option("--out", arguments->out, "the list to write (EditNameFileZadan)");
    arguments->urlOption = command->add_option(
        "--url", arguments->url, "the download address the MD5 is appended to (EditURL)");
    command->add_flag("--aria2", arguments->aria2,
                      "follow each address with aria2's out= and checksum= lines");
    const auto run = [arguments](CliSession& session) {
        const SettingsValues& defaults = Defaults(session);
        DownloadListOptions options;
        // Resolve gives only the catalogue part, so it is assigned to the base part of the
        // options; the members that DownloadListOptions adds are filled one by one below.
        static_cast<CatalogFileOptions&>(options) = arguments->catalogue.Resolve(session);
        options.tthFolder =
            RequiredText(arguments->hashesOption, arguments->hashes, defaults.EditDirTTH);
        options.outputPath =
            RequiredText(arguments->outOption, arguments->out, defaults.EditNameFileZadan);
        // Unlike the two paths above, an empty address is not refused here. When neither --url nor
        // a settings file is given, the built-in library address from Defaults is used.
        options.url = TextOption(arguments->urlOption, arguments->url, defaults.EditURL);
        // --aria2 adds to the setting and cannot switch it off.
        options.aria2Options = arguments->aria2 || defaults.CkBoxAria2;
        BuildDownloadList(options, session.context);
        // The result is taken from the stop flag: a run that was asked to stop counts as not done,
        // and RunCli then returns the interrupted status.
        return !session.context.StopRequested();
    };
    return {command, run};
}

}  // namespace vorlat::cli
