#include "platform/ByteArena.h"

#include <algorithm>

namespace vorlat {
namespace {

// Chunks grow from small to large, so that a small arena (a piece of a file read apart) costs
// little, and a large one takes few chunks.
constexpr std::size_t kFirstChunkSize = 64 << 10;
constexpr std::size_t kChunkSize = 8 << 20;

}  // namespace

char* ByteArena::Allocate(std::size_t size) {
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < size) {
        const std::size_t grown =
            chunks_.empty() ? kFirstChunkSize : std::min(2 * chunks_.back().capacity, kChunkSize);
        const std::size_t capacity = std::max(size, std::max(grown, kFirstChunkSize));
        chunks_.push_back({std::unique_ptr<char, Free>(static_cast<char*>(AllocateLarge(capacity))),
                           capacity, 0});
    }
    Chunk& chunk = chunks_.back();
    char* place = chunk.bytes.get() + chunk.used;
    chunk.used += size;
    return place;
}

void ByteArena::Rewind(const Mark& mark) {
    chunks_.resize(mark.chunks);
    if (!chunks_.empty()) chunks_.back().used = mark.used;
}

std::size_t ByteArena::AdoptChunk(ByteArena& other, std::size_t chunk, std::size_t used) {
    Chunk& taken = other.chunks_[chunk];
    chunks_.push_back({std::move(taken.bytes), taken.capacity, used});
    taken.capacity = taken.used = 0;
    return chunks_.size() - 1;
}

std::size_t ByteArena::CapacityBytes() const {
    std::size_t bytes = 0;
    for (const Chunk& chunk : chunks_) bytes += chunk.capacity;
    return bytes;
}

}  // namespace vorlat
