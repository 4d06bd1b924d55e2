#pragma once

#include <bzlib.h>

#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace vorlat {

// How every bzip2 stream starts.
inline constexpr std::string_view kBzip2Magic = "BZh";

// The bytes of a file list in blocks: a files.xml.bz2 (told by its "BZh" start) unpacked as it
// is read, or a plain files.xml as it is. Buffers are fixed, so memory stays flat however large
// the list. Throws PlatformError naming the file when the bzip2 data ends early or is damaged.
class FileListBytes {
public:
    explicit FileListBytes(const FilePath& path);
    ~FileListBytes();
    FileListBytes(const FileListBytes&) = delete;
    FileListBytes& operator=(const FileListBytes&) = delete;

    // The next block; false at the end. The view stays valid until the next call.
    bool Next(std::string_view& block);

private:
    bool FillInput();
    bool NextPlain(std::string_view& block);
    bool NextUnpacked(std::string_view& block);
    void StartStream();
    void EndStream();
    [[noreturn]] void ThrowDamaged(std::string_view what) const;

    FilePath path_;
    FileHandle file_;
    std::vector<char> input_;
    std::vector<char> output_;
    bool compressed_ = false;
    bool inputAtEnd_ = false;
    bool streamOpen_ = false;
    bool finished_ = false;
    int streams_ = 0;  // streams begun after the first
    bz_stream stream_{};
};

}  // namespace vorlat
