#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/LargeAllocator.h"

namespace vorlat {

// Append-only storage for many small texts in large chunks. A stored text never moves, so
// views of it stay valid, and growing never copies what is already stored.
class ByteArena {
public:
    struct Mark {
        std::size_t chunks = 0;
        std::size_t used = 0;
    };

    // Room for size bytes in one piece, to be written by the caller.
    char* Allocate(std::size_t size);
    // Returns the last bytes of the latest allocation, which the caller did not need.
    void GiveBack(std::size_t size) { chunks_.back().used -= size; }

    Mark Position() const { return {chunks_.size(), chunks_.empty() ? 0 : chunks_.back().used}; }
    // Drops everything allocated after mark was taken.
    void Rewind(const Mark& mark);
    void Clear() { chunks_.clear(); }

    // Free bytes of the last chunk.
    std::size_t Room() const {
        return chunks_.empty() ? 0 : chunks_.back().capacity - chunks_.back().used;
    }
    // Takes over chunk of other, of which used bytes count, as the last chunk; its texts do not
    // move. Returns its number here. Other keeps an empty slot in its place.
    std::size_t AdoptChunk(ByteArena& other, std::size_t chunk, std::size_t used);

    // The chunks in the order they were taken; an allocation lies inside one chunk.
    std::size_t ChunkCount() const { return chunks_.size(); }
    const char* ChunkStart(std::size_t chunk) const { return chunks_[chunk].bytes.get(); }
    std::size_t ChunkUsed(std::size_t chunk) const { return chunks_[chunk].used; }
    // Bytes taken from the system, for measuring.
    std::size_t CapacityBytes() const;

private:
    struct Free {
        void operator()(char* p) const noexcept { FreeLarge(p); }
    };
    struct Chunk {
        std::unique_ptr<char, Free> bytes;
        std::size_t capacity;
        std::size_t used;
    };

    std::vector<Chunk> chunks_;
};

}  // namespace vorlat
