#pragma once

#include <cstddef>
#include <filesystem>

namespace vorlat {

// The number of lines of a file by the program's rule (a line ends at CR, LF or CR LF; a break
// at the very end adds no line), read in blocks. Throws PlatformError when it cannot be read.
std::size_t CountLinesInFile(const std::filesystem::path& path);

}  // namespace vorlat
