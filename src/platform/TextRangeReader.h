#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace vorlat {

// Reads the lines of a file that start within a range of its bytes, in blocks of whole lines,
// so that one file can be parsed in pieces side by side: cut at any offsets, every line falls
// into exactly one piece, whole. A line starts at offset 0, after an LF, and after a CR that no
// LF follows. Read from 0 to the end, the blocks are those of TextBlockReader's line cut.
class TextRangeReader {
public:
    static constexpr std::uint64_t kToEnd = ~std::uint64_t{0};

    // The lines starting in [begin, end). Throws PlatformError when the file cannot be opened.
    explicit TextRangeReader(const FilePath& path, std::uint64_t begin = 0,
                             std::uint64_t end = kToEnd, std::size_t blockSize = 1 << 18);

    // The next block of whole lines (the file's last line may lack its break). False at the end
    // of the range. The view stays valid until the next call. Throws PlatformError on a read
    // error.
    bool Next(std::string_view& block);
    // The file offset just past the last block handed out.
    std::uint64_t Offset() const { return offset_ + handed_; }

private:
    void Fill();
    void Drop(std::size_t bytes);
    void SkipToFirstLine(std::uint64_t begin);
    std::size_t CutPoint(std::string_view bytes) const;

    FilePath path_;
    FileHandle file_;
    std::vector<char> buffer_;
    std::uint64_t offset_ = 0;  // the file offset of buffer_[0]
    std::uint64_t end_;
    std::size_t filled_ = 0;
    std::size_t handed_ = 0;
    bool atEnd_ = false;     // the file has no more bytes to read
    bool finished_ = false;  // the range has been handed out
};

}  // namespace vorlat
