/*
 * Passes reads through to the wrapped file and tracks the log's fragments in the bytes that come
 * back. Read hands each chunk to Follow, which collects headers and has EndHeader add up the
 * record's length. The position, the partial header and the running length live in fields, so a
 * header or a payload may be split between two reads.
 */
#include "share/sources/LevelDbLogBound.h"

#include <algorithm>

namespace vorlat {
namespace {

// The fragment types of LevelDB's log format.
enum : unsigned char { kFull = 1, kFirst = 2, kMiddle = 3, kLast = 4 };

}  // namespace

leveldb::Status LevelDbLogBound::Read(size_t n, leveldb::Slice* result, char* scratch) {
    leveldb::Status status = file_->Read(n, result, scratch);
    if (!status.ok()) return status;
    if (!Follow(result->data(), result->size())) {
        tooLong_ = true;
        *result = leveldb::Slice();
        return leveldb::Status::IOError("a record of the log is longer than 16 MB");
    }
    return status;
}

leveldb::Status LevelDbLogBound::Skip(uint64_t n) {
    // Only a reader that starts part way into the log skips: it resynchronises itself.
    inBlock_ = (inBlock_ + n) % kBlockBytes;
    payloadLeft_ = 0;
    headerHave_ = 0;
    record_ = 0;
    return file_->Skip(n);
}

bool LevelDbLogBound::Follow(const char* bytes, std::size_t size) {
    for (std::size_t at = 0; at < size;) {
        const std::uint64_t blockLeft = kBlockBytes - inBlock_;
        std::uint64_t take = 1;
        if (payloadLeft_ > 0) {
            take = std::min<std::uint64_t>({payloadLeft_, size - at, blockLeft});
            payloadLeft_ -= take;
        } else if (headerHave_ == 0 && blockLeft < kHeaderBytes) {
            // Fewer than 7 bytes cannot hold a header: at position 32765 the last 3 bytes are
            // passed over.
            take = std::min<std::uint64_t>(blockLeft, size - at);  // the block's padding
        } else {
            header_[headerHave_++] = static_cast<unsigned char>(bytes[at]);
            if (headerHave_ == kHeaderBytes && !EndHeader()) return false;
        }
        at += take;
        inBlock_ = (inBlock_ + take) % kBlockBytes;
    }
    return true;
}

bool LevelDbLogBound::EndHeader() {
    headerHave_ = 0;
    // Little-endian: the bytes 0x34, 0x12 give 0x1234, or 4660. Below, inBlock_ does not yet count
    // the header's last byte, hence the 1 taken off: after a header at the block's start it is 6,
    // which leaves 32768 - 1 - 6 = 32761 bytes.
    const std::uint64_t length = header_[4] | (std::uint64_t{header_[5]} << 8);
    // A length past the block is damage, which LevelDB's reader reports: the block ends here.
    payloadLeft_ = std::min<std::uint64_t>(length, kBlockBytes - 1 - inBlock_);
    switch (header_[6]) {
        case kFull:
        case kFirst:
            record_ = length;
            break;
        case kMiddle:
        case kLast:
            record_ += length;
            break;
        default:
            break;
    }
    // Compared before the reset, so that a record's last fragment counts too.
    const bool fits = record_ <= kMaxLevelDbLogRecordBytes;
    if (header_[6] == kFull || header_[6] == kLast) record_ = 0;
    return fits;
}

}  // namespace vorlat
