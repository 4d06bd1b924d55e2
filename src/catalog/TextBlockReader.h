#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// Reads a text file in blocks that end at a line break, so that no line and no UTF-8
// sequence is cut between two blocks, and a CR LF pair stays together. The index files run to
// gigabytes: a block at a time keeps memory flat and the bytes in cache while they are parsed.
class TextBlockReader {
public:
    // Throws PlatformError when the file cannot be opened.
    explicit TextBlockReader(std::string_view path, std::size_t blockSize = 1 << 18);

    // The next block of whole lines (the last one may lack its line break). False at the end.
    // The view stays valid until the next call. Throws PlatformError on a read error.
    bool Next(std::string_view& block);

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    void Fill();

    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::vector<char> buffer_;
    std::size_t filled_ = 0;  // bytes held in buffer_
    std::size_t handed_ = 0;  // bytes of buffer_ already handed out
    bool atEnd_ = false;
};

}  // namespace vorlat
