#pragma once

#include <cstddef>
#include <memory>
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
    void GiveBack(std::size_t size) { used_ -= size; }

    Mark Position() const { return {chunks_.size(), used_}; }
    // Drops everything allocated after mark was taken.
    void Rewind(const Mark& mark);

private:
    struct Free {
        void operator()(char* p) const noexcept { FreeLarge(p); }
    };
    struct Chunk {
        std::unique_ptr<char, Free> bytes;
        std::size_t capacity;
    };

    std::vector<Chunk> chunks_;
    std::size_t used_ = 0;  // of the last chunk
};

}  // namespace vorlat
