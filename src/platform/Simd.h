#pragma once

// Which vector instructions the fast text routines may use, decided once for the program.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VORLAT_HAVE_SSE2 1
#endif
// AVX2 is chosen at run time, by the processor found, where the compiler can target it per
// function.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VORLAT_HAVE_AVX2_DISPATCH 1
#endif
