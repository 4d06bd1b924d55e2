#pragma once

#include <cstddef>
#include <new>

namespace vorlat {

// Memory for the big tables of a run (a million candidates, their texts, the TTH table). On
// Linux it is backed by huge pages where the kernel allows it: page faults are costly, in
// virtual machines most of all, and 4 KiB pages would take a hundred thousand of them.
void* AllocateLarge(std::size_t bytes);
// Memory that reads as zero bytes; fresh pages from the system are not cleared twice.
void* AllocateLargeZeroed(std::size_t bytes);
void FreeLarge(void* memory) noexcept;

template <class T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { FreeLarge(p); }

    template <class U>
    bool operator==(const LargeAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace vorlat
