#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ByteArena.h"
#include "platform/LargeAllocator.h"

namespace vorlat {

// A list of texts for millions of entries: the bytes in an arena, which never copies them as
// it grows, and eight bytes an entry for where its text starts. Entry i's number is i.
class TextColumn {
public:
    void Add(std::string_view text);
    // Appends a text written in place by write(char* room), which writes at most maxSize
    // bytes and returns how many it wrote: no copy through a buffer of the caller's.
    template <class Write>
    void AddWritten(std::size_t maxSize, Write write) {
        char* place = bytes_.Allocate(maxSize);
        const std::size_t size = write(place);
        bytes_.GiveBack(maxSize - size);
        AddStart(place);
    }
    // Room for at least entries entries without moving the list again; grows it at least
    // twofold, so that reserving file by file stays linear.
    void Reserve(std::size_t entries);
    std::size_t Size() const { return starts_.size(); }
    bool Empty() const { return starts_.empty(); }
    std::string_view operator[](std::size_t i) const;
    void Clear();
    // Bytes held for the texts and the entries, for measuring.
    std::size_t CapacityBytes() const;

    // Where the column stood, to drop what was added after (a file found bad half way).
    struct Mark {
        std::size_t entries = 0;
        ByteArena::Mark bytes;
    };
    Mark Position() const { return {starts_.size(), bytes_.Position()}; }
    void Rewind(const Mark& mark);
    // Keeps the first entries entries.
    void Truncate(std::size_t entries);
    // Appends the first entries entries of other, which is left empty: its chunks are taken
    // over without copying, except small ones that fit into the last chunk here, so that many
    // appended columns do not leave a partly used chunk each.
    void Append(TextColumn&& other, std::size_t entries);

    // The texts lie one after another in chunks of the arena, for scanning many at once: entry
    // i of the column starts at OffsetInChunk(i) of its chunk and ends where the next entry of
    // the chunk starts, or at the chunk's end.
    struct Chunk {
        std::string_view bytes;
        std::size_t firstEntry;
        std::size_t entries;
    };
    std::vector<Chunk> Chunks() const;
    std::size_t OffsetInChunk(std::size_t i) const { return OffsetOf(starts_[i]); }

private:
    void AddStart(const char* place);

    static constexpr int kOffsetBits = 40;
    static std::size_t ChunkOf(std::uint64_t start) { return start >> kOffsetBits; }
    static std::uint64_t StartOf(std::size_t chunk, std::size_t offset) {
        return (std::uint64_t{chunk} << kOffsetBits) | offset;
    }
    static std::size_t OffsetOf(std::uint64_t start) {
        return start & ((std::uint64_t{1} << kOffsetBits) - 1);
    }

    ByteArena bytes_;
    // Chunk number and offset in it; a text ends where the next one of its chunk starts, or
    // where the chunk's used bytes end.
    // Large memory: a million entries on small pages would cost a page fault per 512 of them.
    std::vector<std::uint64_t, LargeAllocator<std::uint64_t>> starts_;
};

}  // namespace vorlat
