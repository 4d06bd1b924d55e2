/*
 * Settles each option's value from two sources: the command line first, then the window's settings
 * or their built-in defaults. The commands register options while the program is being set up,
 * CLI11 fills the bound strings during the parse, and the resolving functions are called only
 * after that, when the count of an option tells whether it was given. Text from the command line
 * is converted to 1251 on the way, while text from the settings is passed on as it stands.
 */
#include "cli/CliOptions.h"

#include "cli/ConsoleText.h"
#include "settings/SiteNames.h"

namespace vorlat::cli {

// The returned reference points into the session or at the static, so it must not outlive the
// session. The static is built once, on first use, and differs from a plain SettingsValues only in
// its download address.
const SettingsValues& Defaults(const CliSession& session) {
    static const SettingsValues controls = [] {
        SettingsValues values;
        values.EditURL = kLibraryDownloadAddress;
        return values;
    }();
    return session.settings ? session.settings->values : controls;
}

std::string TextOption(const CLI::Option* option, const std::string& given,
                       const std::string& setting) {
    // The count decides, not the text, so an option given as an empty string overrides a setting
    // that is filled in.
    return option->count() > 0 ? ArgumentText(given) : setting;
}

std::string RequiredText(const CLI::Option* option, const std::string& given,
                         const std::string& setting) {
    std::string text = TextOption(option, given, setting);
    // An option given as "" ends here too, even when the settings hold a value, because TextOption
    // has already preferred it.
    if (text.empty())
        throw UsageError{option->get_name() + " is required (or a --settings file that names it)"};
    return text;
}

bool SwitchOption(const CLI::Option* option, const std::string& given, bool setting) {
    return option->count() > 0 ? given == "on" : setting;
}

CLI::Option* AddRootsOption(CLI::App& command, std::vector<std::string>& roots) {
    return command.add_option("--roots", roots,
                              "the library's root folders (RootLG.txt beside --settings)");
}

std::vector<std::string> RootsOption(const CLI::Option* option,
                                     const std::vector<std::string>& given,
                                     const CliSession& session) {
    // With neither the option nor settings the result is the given list, which is empty because
    // nothing was parsed into it.
    if (option->count() == 0) return session.settings ? session.settings->roots : given;
    std::vector<std::string> roots;
    for (const std::string& root : given) roots.push_back(ArgumentText(root));
    return roots;
}

void CatalogueArguments::AddTo(CLI::App& command, bool withFilters) {
    folderOption = command.add_option("--catalogue", folder,
                                      "folder of the catalogue's *.csv files (EditDirCSV)");
    utf8ToAnsiOption =
        command.add_option("--utf8-to-ansi", utf8ToAnsi, "the catalogue files are UTF-8")
            ->check(CLI::IsMember({"on", "off"}));
    if (!withFilters) return;
    extensionsOption = command.add_option(
        "--ext", extensions, "file extensions to take, separated by ';' (all when empty)");
    needFilenameOption =
        command.add_option("--need-filename", needFilename, "skip records without a Filename")
            ->check(CLI::IsMember({"on", "off"}));
}

CatalogFileOptions CatalogueArguments::Resolve(const CliSession& session) const {
    const SettingsValues& defaults = Defaults(session);
    CatalogFileOptions options;
    options.csvFolder = RequiredText(folderOption, folder, defaults.EditDirCSV);
    options.utf8ToAnsi = SwitchOption(utf8ToAnsiOption, utf8ToAnsi, defaults.CBoxUtf8ToAnsi);
    // AddTo registers both filter options or neither, so this one pointer answers for both.
    // Without the test SwitchOption would dereference a null needFilenameOption for a command that
    // has no filters.
    if (extensionsOption) {
        options.extensions = TextOption(extensionsOption, extensions, defaults.EditExt);
        options.requireFilename =
            SwitchOption(needFilenameOption, needFilename, defaults.CkBoxFilename);
    }
    return options;
}

}  // namespace vorlat::cli
