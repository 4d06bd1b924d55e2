#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "catalog/CatalogFileOptions.h"
#include "cli/CliSession.h"

namespace vorlat::cli {

// The window's settings, or the state of its controls before any settings file is read.
const SettingsValues& Defaults(const CliSession& session);

// An option's 1251 text: as given, else the window's setting.
std::string TextOption(const CLI::Option* option, const std::string& given,
                       const std::string& setting);
// The same, and a usage error when neither gives one.
std::string RequiredText(const CLI::Option* option, const std::string& given,
                         const std::string& setting);
// An "on"/"off" option, else the window's check box.
bool SwitchOption(const CLI::Option* option, const std::string& given, bool setting);
// --roots, the library's root folders, and what it resolves to: the folders as given, else the
// window's root list.
CLI::Option* AddRootsOption(CLI::App& command, std::vector<std::string>& roots);
std::vector<std::string> RootsOption(const CLI::Option* option,
                                     const std::vector<std::string>& given,
                                     const CliSession& session);

// The catalogue as the window's first tab names it, for every command that reads it.
struct CatalogueArguments {
    std::string folder;
    std::string extensions;
    std::string utf8ToAnsi;
    std::string needFilename;
    CLI::Option* folderOption = nullptr;
    CLI::Option* extensionsOption = nullptr;
    CLI::Option* utf8ToAnsiOption = nullptr;
    CLI::Option* needFilenameOption = nullptr;

    // withFilters adds --ext and --need-filename, which the audit does not take.
    void AddTo(CLI::App& command, bool withFilters);
    CatalogFileOptions Resolve(const CliSession& session) const;
};

}  // namespace vorlat::cli
