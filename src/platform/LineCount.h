#pragma once

#include <cstddef>
#include <string_view>

#include "platform/FilePath.h"

namespace vorlat {

// Counts lines block by block by the program's rule (a line ends at CR, LF or CR LF; a break at
// the very end adds no line); a CR LF may be cut by a block end.
class LineCounter {
public:
    void Feed(std::string_view block);
    std::size_t Lines() const;

private:
    std::size_t breaks_ = 0;
    bool crAtBlockEnd_ = false;
    char lastByte_ = '\n';
};

// The number of lines of a file by the program's rule (a line ends at CR, LF or CR LF; a break
// at the very end adds no line), read in blocks. Throws PlatformError when it cannot be read.
std::size_t CountLinesInFile(const FilePath& path);

}  // namespace vorlat
