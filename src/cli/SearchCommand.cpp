// search: the search tab's expression over the catalogue, the hits on standard output.
#include <cstdio>
#include <memory>

#include "catalog/CatalogCommands.h"
#include "catalog/CatalogLists.h"
#include "cli/CliOptions.h"
#include "cli/ConsoleText.h"
#include "cli/SearchOutput.h"
#include "cli/Subcommands.h"

namespace vorlat::cli {

// Only registers the options and hands back the run that uses them. CLI11 fills the fields of
// Arguments while the command line is parsed, so run gives meaningful results only after that.
Subcommand AddSearchCommand(CLI::App& program) {
    struct Arguments {
        std::string expression;
        CatalogueArguments catalogue;
        std::vector<std::string> roots;
        HitFormat format = HitFormat::Text;
        bool withFiles = false;
        bool withoutFiles = false;
        CLI::Option* rootsOption = nullptr;
    };
    // Shared because the options and the run outlive this function: CLI11 writes into these fields
    // during parsing, long after the return. The copies of the pointer held by run and by the
    // --format callback keep them alive.
    auto arguments = std::make_shared<Arguments>();
    CLI::App* command = program.add_subcommand(
        "search",
        "Search the catalogue with the search tab's expressions; the hits on standard "
        "output, their count on standard error");
    command->add_option("EXPR", arguments->expression, "the search expression")->required();
    arguments->catalogue.AddTo(*command, true);
    CLI::Option* withFiles = command->add_flag("--only-with-files", arguments->withFiles,
                                               "keep the hits whose file is in a root folder");
    command
        ->add_flag("--only-without-files", arguments->withoutFiles,
                   "keep the hits whose file is in no root folder")
        ->excludes(withFiles);
    arguments->rootsOption = AddRootsOption(*command, arguments->roots);
    command
        ->add_option_function<std::string>(
            "--format",
            [arguments](const std::string& name) {
                // Any name but csv and json would come out as Text; the check below lets only the
                // three known names through.
                arguments->format = name == "csv"    ? HitFormat::Csv
                                    : name == "json" ? HitFormat::Json
                                                     : HitFormat::Text;
            },
            "one title line a hit, or every field of each hit as CSV or JSON")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    const auto run = [arguments](CliSession& session) {
        CatalogLists catalog;
        LoadCatalog(arguments->catalogue.Resolve(session), catalog, session.context);
        // A stop during the load ends the command before the search, with nothing printed.
        if (session.context.StopRequested()) return false;
        // The search and its filter take no context yet: their status texts go to the
        // installed sink.
        const ProgressScope progress(session.context);
        ResultRows rows(catalog);
        SearchCatalog(catalog, ArgumentText(arguments->expression), rows);
        if (arguments->withFiles || arguments->withoutFiles) {
            // One flag is enough here, because the two options exclude each other: false means
            // --only-without-files was given. With neither option the hits stay as found and no
            // root folders are looked up.
            FilterByLocalFiles(arguments->withFiles,
                               RootsOption(arguments->rootsOption, arguments->roots, session),
                               rows);
        }
        WriteUtf8(stdout, FormatHits(rows, arguments->format));
        // Standard output is buffered, so it is flushed before the count is logged; on a shared
        // terminal the hits then come first.
        std::fflush(stdout);
        session.context.Log().AddUtf8("найдено " + std::to_string(rows.Size()));
        return true;
    };
    return {command, run};
}

}  // namespace vorlat::cli
