#pragma once

// Asks for a cache line ahead of its use, where a look-up in a large table would otherwise wait
// for memory.
#if defined(_MSC_VER) && !defined(__clang__)
#include <xmmintrin.h>
#define VORLAT_PREFETCH(address) _mm_prefetch(reinterpret_cast<const char*>(address), _MM_HINT_T0)
#else
#define VORLAT_PREFETCH(address) __builtin_prefetch(address)
#endif
