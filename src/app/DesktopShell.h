#pragma once

#include <filesystem>
#include <memory>

#include "platform/Shell.h"

namespace vorlat {

// The real desktop: QProcess, QDesktopServices, the clipboard, and the system's own record of
// which program opens which type (GIO on Linux, the shell's associations on Windows).
class DesktopShell final : public Shell {
public:
    bool StartProgram(const FilePath& program, const std::vector<std::string>& arguments) override;
    bool OpenDocument(const FilePath& document) override;
    FilePath FindAssociatedProgram(const FilePath& document) override;
    void SetClipboardText(std::string_view text) override;

private:
    // The application just found for a type, and the program named for it. The start that
    // follows goes through its desktop entry, whose command line may wrap the program
    // (flatpak run, env).
    std::shared_ptr<void> associatedApp_;
    std::filesystem::path associatedProgram_;
};

}  // namespace vorlat
