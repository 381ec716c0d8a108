#pragma once

// Two or four doubles worked on lane by lane, for the larger operations. A
// multiply, add or subtract in a lane rounds exactly as the scalar one does,
// and the library's sources are compiled with contraction off, so no product
// is fused into a sum: lane code gives the bits of the scalar formulas it
// carries out, as long as each lane carries out one of them in its own order.
// Vectors of four lanes are passed by reference only: by value they would be
// passed differently with and without AVX.
namespace varnolo {
typedef double Lanes __attribute__((vector_size(2 * sizeof(double))));
typedef double Lanes4 __attribute__((vector_size(4 * sizeof(double))));
} // namespace varnolo

// ThreadSanitizer's runtime is not ready when the resolvers of target_clones
// run, before main, and a program built with it crashes there: under it the
// marked functions are built once, for the build's own flags. The lanes give
// the same bits at any width, so only the speed differs.
#if defined(__SANITIZE_THREAD__)
#define LINEAR_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LINEAR_THREAD_SANITIZER 1
#endif
#endif

// Functions marked with this are also built for AVX2 where the build's own
// flags lack it, and the variant is picked at run time: the same lane
// operations, in three-operand instructions on wider registers. AVX2 brings no
// fused multiply-add (that is the separate FMA extension), so the bits stay.
// Only internal functions are marked: clang makes no symbol under the
// function's own name for a function built in variants.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__AVX2__) &&                             \
    !defined(LINEAR_THREAD_SANITIZER)
#define LINEAR_LANE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LINEAR_LANE_CLONES
#endif

// The batch forms over arrays are built for AVX-512 as well: eight lanes per
// register. AVX-512F has fused multiply-adds, but the library's sources are
// compiled with contraction off, so none is formed (the reproducibility
// matrix checks the object code of every variant).
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__AVX512F__) &&                          \
    !defined(LINEAR_THREAD_SANITIZER)
#define LINEAR_BATCH_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define LINEAR_BATCH_CLONES
#endif
