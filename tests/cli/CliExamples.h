#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "MakeExamples.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/Files.h"
#include "settings/Settings.h"

namespace vorlat::test {

// The window's example data and its settings pointing at them. The files the tests add have
// Cyrillic names, which 1251 and UTF-8 write differently. (The example generator takes an ASCII
// folder only.)
class CliExamples {
public:
    CliExamples() : root_(temp_.Path() + "/examples root") { Make(); }

    // Everything made afresh, so a second command finds what the first found.
    void Make() const {
        std::filesystem::remove_all(Native(""));
        MakeExamples(Native("examples"));
        std::filesystem::create_directories(Native("settings"));
        WriteExampleSettings(Native("settings"), Native("examples"));
        for (const auto& [name, bytes] : extraFiles_) Write(name, bytes);
    }
    // A file the next Make writes too (UTF-8 name below the root).
    void Add(const std::string& name, const std::string& bytes) {
        extraFiles_[name] = bytes;
        Write(name, bytes);
    }

    // A path below the root: as the window holds it (1251), as a shell gives it (UTF-8), native.
    std::string Text(std::string_view name) const {
        return name.empty() ? root_ : root_ + "/" + Utf8ToCp1251(name);
    }
    std::string Utf8(std::string_view name) const { return Cp1251ToUtf8(Text(name)); }
    FilePath File(std::string_view name) const { return FilePath(Text(name)); }
    std::filesystem::path Native(std::string_view name) const { return File(name).Native(); }

    // The settings the window reads at start.
    SettingsValues Settings() const {
        SettingsValues values;
        ApplySettingsLines(ReadLines(File("settings/" + std::string(kSettingsFileName))), values);
        return values;
    }
    std::vector<std::string> Roots() const {
        return ReadLines(File("settings/" + std::string(kRootListFileName)));
    }

private:
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(Native(name).parent_path());
        WriteFileBytes(File(name), bytes);
    }

    TempFolder temp_;
    std::string root_;
    std::map<std::string, std::string> extraFiles_;
};

}  // namespace vorlat::test
