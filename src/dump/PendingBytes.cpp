#include "dump/PendingBytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vorlat {
namespace {

constexpr std::size_t kMinCapacity = 1 << 16;
// Past this a buffer mostly empty again is given back.
constexpr std::size_t kKeptCapacity = 8 << 20;

}  // namespace

PendingBytes::~PendingBytes() {
    std::free(data_);
}

void PendingBytes::Reallocate(std::size_t capacity) {
    void* grown = std::realloc(data_, capacity);
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
}

void PendingBytes::Append(std::string_view bytes) {
    if (bytes.empty()) return;
    if (capacity_ - size_ < bytes.size())
        // A quarter more each time: a long row costs little more than its size.
        Reallocate(std::max({size_ + bytes.size(), capacity_ + capacity_ / 4, kMinCapacity}));
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void PendingBytes::Assign(std::string_view bytes) {
    size_ = 0;
    Append(bytes);
}

void PendingBytes::Erase(std::size_t count) {
    count = std::min(count, size_);
    if (count == 0) return;
    std::memmove(data_, data_ + count, size_ - count);
    size_ -= count;
    if (capacity_ > kKeptCapacity && size_ < capacity_ / 4)
        Reallocate(std::max(size_ * 2, kMinCapacity));
}

}  // namespace vorlat
