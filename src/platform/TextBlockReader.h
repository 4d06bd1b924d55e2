#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace vorlat {

// Reads a text file in blocks, so that memory stays flat and the bytes stay in cache while they
// are parsed: the index files run to gigabytes.
class TextBlockReader {
public:
    enum class Cut {
        // Blocks of whole lines: no line and no UTF-8 sequence is cut between two blocks, and a
        // CR LF pair stays together. A line longer than the block grows the buffer to hold it.
        AtLineBreak,
        // Blocks of at most the block size that end before a byte that starts a UTF-8 sequence
        // (or an ASCII byte), for text searched without regard to lines: memory stays bounded
        // whatever the length of a line.
        AtCharacter,
    };

    // Throws PlatformError when the file cannot be opened.
    explicit TextBlockReader(const FilePath& path, Cut cut = Cut::AtLineBreak,
                             std::size_t blockSize = 1 << 18);

    // The next block (the last one may lack its line break). False at the end. The view stays
    // valid until the next call. Throws PlatformError on a read error.
    bool Next(std::string_view& block);

private:
    void Fill();
    std::size_t CutPoint(std::string_view bytes) const;

    FilePath path_;
    Cut cut_;
    FileHandle file_;
    std::vector<char> buffer_;
    std::size_t filled_ = 0;  // bytes held in buffer_
    std::size_t handed_ = 0;  // bytes of buffer_ already handed out
    bool atEnd_ = false;
};

}  // namespace vorlat
