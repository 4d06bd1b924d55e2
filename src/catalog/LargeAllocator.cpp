/*
 * Serves requests of 2 MiB and more with memory aligned to that size and smaller ones from malloc;
 * free takes back both, so FreeLarge needs no size.
 */
#include "catalog/LargeAllocator.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vorlat {
namespace {

constexpr std::size_t kHugePage = 2 << 20;

}  // namespace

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
        // malloc(0) may return null, which the check below would take for failure.
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (!memory) throw std::bad_alloc();
    return memory;
}

void FreeLarge(void* memory) noexcept {
    std::free(memory);
}

}  // namespace vorlat
