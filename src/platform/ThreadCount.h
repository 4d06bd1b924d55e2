#pragma once

#include <cstddef>

namespace vorlat {

// The threads a command works with: asked, else VORLAT_THREADS, else the machine's cores; at
// least 1. VORLAT_THREADS=1 keeps every command on the calling thread, for comparison.
std::size_t WorkerThreadCount(std::size_t asked = 0);

}  // namespace vorlat
