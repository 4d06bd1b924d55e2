/*
 * Falls through from one source of a thread count to the next until one is positive.
 */
#include "platform/ThreadCount.h"

#include <cstdlib>
#include <thread>

namespace vorlat {

std::size_t WorkerThreadCount(std::size_t asked) {
    if (asked > 0) return asked;
    if (const char* text = std::getenv("VORLAT_THREADS")) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(text, &end, 10);
        // The whole text must be a number: "4x", "" and "0" are passed over.
        if (end != text && *end == '\0' && value > 0) return value;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

}  // namespace vorlat
