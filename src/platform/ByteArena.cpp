#include "platform/ByteArena.h"

namespace vorlat {
namespace {

constexpr std::size_t kChunkSize = 8 << 20;

}  // namespace

char* ByteArena::Allocate(std::size_t size) {
    if (chunks_.empty() || chunks_.back().capacity - used_ < size) {
        const std::size_t capacity = size > kChunkSize ? size : kChunkSize;
        chunks_.push_back(
            {std::unique_ptr<char, Free>(static_cast<char*>(AllocateLarge(capacity))), capacity});
        used_ = 0;
    }
    char* place = chunks_.back().bytes.get() + used_;
    used_ += size;
    return place;
}

void ByteArena::Rewind(const Mark& mark) {
    chunks_.resize(mark.chunks);
    used_ = mark.chunks == 0 ? 0 : mark.used;
}

}  // namespace vorlat
