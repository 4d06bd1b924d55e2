#pragma once

#include <leveldb/env.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace vorlat {

// The longest record of a LevelDB log that is read: far more than a client's batch of writes,
// which LevelDB itself keeps near 1 MB. LevelDB gathers a record in memory, then copies it into
// its tables, so a huge one would take several times its size.
inline constexpr std::uint64_t kMaxLevelDbLogRecordBytes = 16 << 20;

// A LevelDB log read through: the log's 32 KB blocks are followed fragment by fragment, and a
// record that grows past the bound ends the read with an error and sets tooLong. LevelDB then
// keeps the records before it.
class LevelDbLogBound final : public leveldb::SequentialFile {
public:
    LevelDbLogBound(leveldb::SequentialFile* file, std::atomic<bool>& tooLong)
        : file_(file), tooLong_(tooLong) {}

    leveldb::Status Read(size_t n, leveldb::Slice* result, char* scratch) override;
    leveldb::Status Skip(uint64_t n) override;

private:
    static constexpr std::uint64_t kBlockBytes = 32768;
    static constexpr std::size_t kHeaderBytes = 7;  // checksum (4), length (2), type (1)

    // Follows the fragments through bytes; false once a record is too long.
    bool Follow(const char* bytes, std::size_t size);
    bool EndHeader();

    std::unique_ptr<leveldb::SequentialFile> file_;
    std::atomic<bool>& tooLong_;
    std::uint64_t inBlock_ = 0;      // position in the current block
    std::uint64_t payloadLeft_ = 0;  // of the current fragment
    unsigned char header_[kHeaderBytes] = {};
    std::size_t headerHave_ = 0;
    std::uint64_t record_ = 0;  // bytes of the record being gathered
};

}  // namespace vorlat
