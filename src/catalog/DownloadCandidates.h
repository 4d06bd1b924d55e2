#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ByteArena.h"
#include "platform/LargeAllocator.h"

namespace vorlat {

// The working table of the download list: one row per catalogue record that passed the
// filters, in reading order. A million rows cost one arena of their texts and 32 bytes each,
// in blocks that are never moved or copied as the table grows.
class DownloadCandidates {
public:
    struct LogParts {
        std::string_view title, author, year, pages;
    };
    struct Mark {
        std::size_t count;
        ByteArena::Mark arena;
    };

    // LogLine is made of title, author, year and pages with one blank between them. With
    // fromUtf8 the texts are valid UTF-8 (a checked file's) and kept in 1251. The Filename is
    // kept only for lists that name it.
    void Add(std::string_view md5, std::string_view tth, const LogParts& log, std::string_view size,
             bool fromUtf8, std::string_view filename = {});

    std::size_t Count() const { return count_; }
    std::string_view Md5(std::size_t i) const;  // empty once the file is known to be held
    std::string_view Tth(std::size_t i) const;
    std::string_view LogLine(std::size_t i) const;
    std::string_view Size(std::size_t i) const;
    std::string_view Filename(std::size_t i) const;

    void MarkHeld(std::size_t i) { RowAt(i).md5Length |= kHeld; }

    // Drops the rows added after mark was taken.
    Mark Position() const { return {count_, arena_.Position()}; }
    void Rewind(const Mark& mark);
    // Keeps the first count rows; their texts stay where they are, the others' bytes unused
    // until the table goes.
    void Truncate(std::size_t count);
    // Appends the first count rows of part, a table read apart, taking over its texts without
    // moving them; part is left empty.
    void Append(DownloadCandidates&& part, std::size_t count);

private:
    static constexpr std::uint32_t kHeld = 0x80000000u;  // in md5Length
    static constexpr int kRowsPerBlockBits = 17;

    struct Row {
        const char* text;  // md5, tth, log line, size and Filename, one after the other
        std::uint32_t md5Length;
        std::uint32_t tthLength;
        std::uint32_t logLength;
        std::uint32_t sizeLength;
        std::uint32_t filenameLength;
    };
    struct FreeBlock {
        void operator()(Row* rows) const noexcept { FreeLarge(rows); }
    };

    void ResizeBlocks();
    Row& RowAt(std::size_t i) const {
        return blocks_[i >> kRowsPerBlockBits]
            .get()[i & ((std::size_t{1} << kRowsPerBlockBits) - 1)];
    }

    ByteArena arena_;
    std::vector<std::unique_ptr<Row, FreeBlock>> blocks_;
    std::size_t count_ = 0;
};

}  // namespace vorlat
