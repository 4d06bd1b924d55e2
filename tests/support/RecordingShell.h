/*
 * Stands in for the system shell in tests: a test sets associations and startSucceeds beforehand,
 * then reads started, opened and clipboard, which grow in call order.
 */
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace vorlat::test {

// Records what a command would start, open or copy, and starts nothing. associations gives
// the program for a document's extension (".pdf").
class RecordingShell final : public Shell {
public:
    struct Started {
        std::filesystem::path program;
        std::vector<std::string> arguments;
        bool operator==(const Started&) const = default;
    };

    // The attempt is recorded even when startSucceeds is false, so a test can check what a failed
    // start was given.
    bool StartProgram(const FilePath& program, const std::vector<std::string>& arguments) override {
        started.push_back({program.Native(), arguments});
        return startSucceeds;
    }
    bool OpenDocument(const FilePath& document) override {
        opened.push_back(document.Native());
        return true;
    }
    FilePath FindAssociatedProgram(const FilePath& document) override {
        // The key includes the dot and its case counts: "report.pdf" looks up ".pdf", not ".PDF".
        // Without an entry the result is a default FilePath.
        const auto it = associations.find(document.Native().extension().string());
        return it == associations.end() ? FilePath() : FilePath::FromNative(it->second);
    }
    void SetClipboardText(std::string_view text) override { clipboard.emplace_back(text); }

    std::vector<Started> started;
    std::vector<std::filesystem::path> opened;
    std::vector<std::string> clipboard;
    std::map<std::string, std::filesystem::path> associations;
    bool startSucceeds = true;
};

}  // namespace vorlat::test
