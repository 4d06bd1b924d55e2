#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePath.h"

namespace vorlat {

// What the commands ask of the desktop: starting a program, opening a document with the
// program associated with its type, finding that program, and the clipboard. The window
// installs the real one; tests install a recording one, so that nothing is started.
class Shell {
public:
    virtual ~Shell() = default;

    // Starts program with the arguments (1251 texts), each of which reaches it unchanged as one
    // argument with no command interpreter in between. False when the program could not be
    // started.
    virtual bool StartProgram(const FilePath& program,
                              const std::vector<std::string>& arguments) = 0;
    // Opens a document as a double click in the file manager would. False on failure.
    virtual bool OpenDocument(const FilePath& document) = 0;
    // The full path of the program associated with the document's type; empty when none is.
    virtual FilePath FindAssociatedProgram(const FilePath& document) = 0;
    // Puts 1251 text on the clipboard.
    virtual void SetClipboardText(std::string_view text) = 0;
};

}  // namespace vorlat
