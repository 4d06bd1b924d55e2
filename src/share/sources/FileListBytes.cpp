#include "share/sources/FileListBytes.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "share/sources/ShareSource.h"

namespace vorlat {
namespace {

constexpr std::size_t kInputBytes = 1 << 16;
constexpr std::size_t kOutputBytes = 1 << 18;

}  // namespace

FileListBytes::FileListBytes(const FilePath& path)
    : path_(path), file_(OpenFileForReading(path)), input_(kInputBytes) {
    FillInput();
    compressed_ = std::string_view(input_.data(), stream_.avail_in).starts_with(kBzip2Magic);
    if (compressed_) {
        output_.resize(kOutputBytes);
        StartStream();
    }
}

FileListBytes::~FileListBytes() {
    EndStream();
}

// Reads the next part of the file into the input buffer; false at the end of the file.
bool FileListBytes::FillInput() {
    const std::size_t read = std::fread(input_.data(), 1, input_.size(), file_.get());
    if (read == 0 && std::ferror(file_.get())) ThrowReadError(path_, errno);
    stream_.next_in = input_.data();
    stream_.avail_in = static_cast<unsigned>(read);
    if (read == 0) inputAtEnd_ = true;
    return read > 0;
}

void FileListBytes::StartStream() {
    stream_.bzalloc = nullptr;
    stream_.bzfree = nullptr;
    stream_.opaque = nullptr;
    if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK) {
        ThrowShareDataError(path_, "out of memory for unpacking it");
    }
    streamOpen_ = true;
}

void FileListBytes::EndStream() {
    if (streamOpen_) BZ2_bzDecompressEnd(&stream_);
    streamOpen_ = false;
}

void FileListBytes::ThrowDamaged(std::string_view what) const {
    ThrowShareDataError(path_, "the bzip2 data " + std::string(what));
}

bool FileListBytes::Next(std::string_view& block) {
    if (finished_) return false;
    return compressed_ ? NextUnpacked(block) : NextPlain(block);
}

bool FileListBytes::NextPlain(std::string_view& block) {
    // The first part of the file is already in the buffer, read to tell the format.
    if (stream_.avail_in == 0 && !FillInput()) {
        finished_ = true;
        return false;
    }
    block = std::string_view(stream_.next_in, stream_.avail_in);
    stream_.avail_in = 0;
    return true;
}

bool FileListBytes::NextUnpacked(std::string_view& block) {
    for (;;) {
        if (stream_.avail_in == 0 && !inputAtEnd_) FillInput();
        stream_.next_out = output_.data();
        stream_.avail_out = static_cast<unsigned>(output_.size());
        const int result = BZ2_bzDecompress(&stream_);
        const std::size_t produced = output_.size() - stream_.avail_out;
        if (result == BZ_STREAM_END) {
            EndStream();
            // Parallel packers write one stream after another: whatever follows is tried as
            // the next one.
            if (stream_.avail_in == 0 && !inputAtEnd_) FillInput();
            if (stream_.avail_in == 0) {
                finished_ = true;
            } else {
                StartStream();
                ++streams_;
            }
        } else if (result == BZ_DATA_ERROR_MAGIC && streams_ > 0) {
            // Bytes after the last stream that start none: ignored, as bzip2 itself does.
            EndStream();
            finished_ = true;
        } else if (result != BZ_OK) {
            ThrowDamaged(result == BZ_MEM_ERROR ? "needs more memory than there is" : "is damaged");
        } else if (produced == 0 && stream_.avail_in == 0 && inputAtEnd_) {
            ThrowDamaged("ends too early: the file is cut short");
        }
        if (produced > 0) {
            block = std::string_view(output_.data(), produced);
            return true;
        }
        if (finished_) return false;
    }
}

}  // namespace vorlat
