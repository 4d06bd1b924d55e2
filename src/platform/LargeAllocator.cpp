#include "platform/LargeAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vorlat {
namespace {

[[maybe_unused]] constexpr std::size_t kHugePage = 2 << 20;

}  // namespace

#ifdef _WIN32

void* AllocateLarge(std::size_t bytes) {
    void* memory = _aligned_malloc(bytes == 0 ? 1 : bytes, 64);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void* AllocateLargeZeroed(std::size_t bytes) {
    void* memory = AllocateLarge(bytes);
    std::memset(memory, 0, bytes);
    return memory;
}

void FreeLarge(void* memory) noexcept {
    _aligned_free(memory);
}

#else

void* AllocateLarge(std::size_t bytes) {
    void* memory = nullptr;
    if (bytes >= kHugePage) {
        // aligned_alloc wants a multiple of the alignment.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        memory = std::aligned_alloc(kHugePage, rounded);
#ifdef __linux__
        if (memory) ::madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    } else {
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (!memory) throw std::bad_alloc();
    return memory;
}

void* AllocateLargeZeroed(std::size_t bytes) {
    // calloc takes big blocks straight from the system, already zero, and then skips clearing.
    void* memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (!memory) throw std::bad_alloc();
#ifdef __linux__
    // Huge pages for the aligned middle part: the pages are not touched yet.
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (begin + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t last = (begin + bytes) / kHugePage * kHugePage;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    return memory;
}

void FreeLarge(void* memory) noexcept {
    std::free(memory);
}

#endif

}  // namespace vorlat
