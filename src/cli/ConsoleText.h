#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePath.h"

namespace vorlat::cli {

// The program's arguments in UTF-8: on Windows read again from the wide command line, since
// argv there is in the ANSI code page and loses what it cannot hold.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// An argument as the core's 1251 text, as the window takes a typed text.
std::string ArgumentText(std::string_view utf8);

// An argument naming a file, kept as the system gives it, so a name 1251 cannot hold still opens.
FilePath ArgumentPath(std::string_view utf8);

// Writes UTF-8 text to a standard stream: as it is on Linux, in the console's code page on
// Windows (as UTF-16 straight to a console window).
void WriteUtf8(std::FILE* stream, std::string_view utf8);
// The same for the core's 1251 text.
void WriteCp1251(std::FILE* stream, std::string_view text);

// Whether the stream is a terminal, where progress is redrawn in place.
bool IsTerminal(std::FILE* stream);

}  // namespace vorlat::cli
