#pragma once

// The forms linear_exact::product takes on each compiler and target, and the
// lanes of doubles whose products take the same forms; linear_exact.h says
// why each form gives a·b rounded.

#if (defined(__i386__) && !defined(__SSE2_MATH__)) ||                                              \
    (defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 2)
#error "x87 arithmetic changes the library's bits: compile with -msse2 -mfpmath=sse"
#endif

#if defined(__FAST_MATH__) && !defined(LINEAR_EXACT_ACCEPT_FAST_MATH)
#pragma GCC warning                                                                                \
    "-ffast-math/-Ofast: bits are not promised (flush-to-zero, reassociated inline sums); define LINEAR_EXACT_ACCEPT_FAST_MATH to silence"
#endif

#if defined(__GNUC__) && defined(__x86_64__) && defined(__FMA__) &&                                \
    !defined(LINEAR_EXACT_LIBRARY_OBJECTS)
#include <immintrin.h>
#endif

namespace varnolo {

namespace linear_exact {

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__FMA__) && !defined(__FMA4__) &&       \
    !defined(__FP_FAST_FMA)
#define LINEAR_EXACT_PLAIN_PRODUCTS 1
#else
#define LINEAR_EXACT_PLAIN_PRODUCTS 0
#endif

// Whether the products are fused instructions, a·b + negativeZero rounded
// once, where the program's target has them: in the lanes below wherever
// the program has FMA, and one double at a time with clang (FMA on x86, and
// aarch64), where __builtin_fma is that instruction, never a call to the C
// library's fma. g++ weighs a __builtin_fma as a call when it decides what
// to inline and how to vectorise (its quaternion product at -O2 -march=native
// took ten times as long), so its doubles keep a·b + negativeZero, which it
// fuses by default. Not in the library's own objects, which hold no fused
// instruction.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__FMA__) &&                                \
    !defined(LINEAR_EXACT_LIBRARY_OBJECTS)
#define LINEAR_EXACT_FUSED_LANES 1
#else
#define LINEAR_EXACT_FUSED_LANES 0
#endif
#if defined(__clang__) && !defined(LINEAR_EXACT_LIBRARY_OBJECTS) &&                                \
    (defined(__FMA__) || (defined(__aarch64__) && defined(__ARM_FEATURE_FMA)))
#define LINEAR_EXACT_FUSED_PRODUCTS 1
#else
#define LINEAR_EXACT_FUSED_PRODUCTS 0
#endif

#if !LINEAR_EXACT_PLAIN_PRODUCTS
// Exactly -0.0; defined in the library so that no including program sees its value.
extern const double negativeZero;
#endif

// Lanes of doubles for the inline map products (g++ and clang on x86-64):
// each lane carries out one entry's scalar formula in its order, and a
// multiply, add or subtract in a lane rounds as the scalar one does, so the
// lanes give the scalar bits. Written as vector code, these products need no
// vectoriser to find them. Four lanes only where the program has AVX (and
// not on Windows, whose stack keeps no 32-byte alignment for spills).
#if defined(__GNUC__) && defined(__x86_64__)
#define LINEAR_EXACT_LANES 1
typedef double Lanes2 __attribute__((vector_size(2 * sizeof(double))));
// Two lanes taken from a and b by index, those of b numbered 2 and 3.
#if defined(__clang__) || __GNUC__ >= 12
#define LINEAR_EXACT_SHUFFLE2(a, b, i, j) __builtin_shufflevector(a, b, i, j)
#else
typedef long long LaneIndices2 __attribute__((vector_size(2 * sizeof(long long))));
#define LINEAR_EXACT_SHUFFLE2(a, b, i, j) __builtin_shuffle(a, b, LaneIndices2{i, j})
#endif
#if defined(__AVX__) && !defined(_WIN32)
#define LINEAR_EXACT_LANES4 1
typedef double Lanes4 __attribute__((vector_size(4 * sizeof(double))));
// Four lanes taken from a and b by index, those of b numbered 4 to 7.
#if defined(__clang__) || __GNUC__ >= 12
#define LINEAR_EXACT_SHUFFLE4(a, b, i, j, k, l) __builtin_shufflevector(a, b, i, j, k, l)
#else
typedef long long LaneIndices4 __attribute__((vector_size(4 * sizeof(long long))));
#define LINEAR_EXACT_SHUFFLE4(a, b, i, j, k, l) __builtin_shuffle(a, b, LaneIndices4{i, j, k, l})
#endif
#else
#define LINEAR_EXACT_LANES4 0
#endif
// Eight lanes where the program has AVX-512 (likewise not on Windows).
#if defined(__AVX512F__) && !defined(_WIN32)
#define LINEAR_EXACT_LANES8 1
typedef double Lanes8 __attribute__((vector_size(8 * sizeof(double))));
// Eight lanes taken from a and b by index, those of b numbered 8 to 15.
#if defined(__clang__) || __GNUC__ >= 12
#define LINEAR_EXACT_SHUFFLE8(a, b, i0, i1, i2, i3, i4, i5, i6, i7)                                \
    __builtin_shufflevector(a, b, i0, i1, i2, i3, i4, i5, i6, i7)
#else
typedef long long LaneIndices8 __attribute__((vector_size(8 * sizeof(long long))));
#define LINEAR_EXACT_SHUFFLE8(a, b, i0, i1, i2, i3, i4, i5, i6, i7)                                \
    __builtin_shuffle(a, b, LaneIndices8{i0, i1, i2, i3, i4, i5, i6, i7})
#endif
#else
#define LINEAR_EXACT_LANES8 0
#endif
#else
#define LINEAR_EXACT_LANES 0
#define LINEAR_EXACT_LANES4 0
#define LINEAR_EXACT_LANES8 0
#endif

// Opens an inline function that sums products. Where a product is
// a·b + negativeZero, clang fuses a multiply into the add that follows only
// where both come from a region that allows it; in such a region the one
// fusion it can make of product's multiply is into the add of negativeZero,
// which is exact, and it saves an instruction per product. g++ fuses across
// functions anyway (and has no such pragma). Where the products are fused
// instructions there is no multiply left to fuse. The library's own objects
// are built without it and hold no fused instruction.
#if defined(__clang__) && !LINEAR_EXACT_PLAIN_PRODUCTS && !LINEAR_EXACT_FUSED_PRODUCTS &&          \
    !defined(LINEAR_EXACT_LIBRARY_OBJECTS)
#define LINEAR_EXACT_SUMS _Pragma("clang fp contract(fast)")
#else
#define LINEAR_EXACT_SUMS
#endif

// Marks an inline function that the compiler must inline wherever it is called
// (the headers say why beside each).
#if defined(__GNUC__)
#define LINEAR_EXACT_ALWAYS_INLINE __attribute__((always_inline))
#else
#define LINEAR_EXACT_ALWAYS_INLINE
#endif

#if !LINEAR_EXACT_PLAIN_PRODUCTS
// a·b, or a[i]·b (b[i]) in every lane, rounded on its own.
template <class V, class B> inline V roundedProduct(const V& a, const B& b)
{
    LINEAR_EXACT_SUMS
    return a * b + negativeZero;
}
#if LINEAR_EXACT_FUSED_PRODUCTS
inline double roundedProduct(double a, double b)
{
    return __builtin_fma(a, b, negativeZero);
}
#endif
#if LINEAR_EXACT_FUSED_LANES
// Each scalar is spread over the lanes as it is (adding it to zero lanes
// would turn -0 into +0).
inline Lanes2 roundedProduct(const Lanes2& a, const Lanes2& b)
{
    return _mm_fmadd_pd(a, b, _mm_set1_pd(negativeZero));
}
inline Lanes2 roundedProduct(const Lanes2& a, double b)
{
    return roundedProduct(a, Lanes2(_mm_set1_pd(b)));
}
#if LINEAR_EXACT_LANES4
inline Lanes4 roundedProduct(const Lanes4& a, const Lanes4& b)
{
    return _mm256_fmadd_pd(a, b, _mm256_set1_pd(negativeZero));
}
inline Lanes4 roundedProduct(const Lanes4& a, double b)
{
    return roundedProduct(a, Lanes4(_mm256_set1_pd(b)));
}
#endif
#if LINEAR_EXACT_LANES8
inline Lanes8 roundedProduct(const Lanes8& a, const Lanes8& b)
{
    return _mm512_fmadd_pd(a, b, _mm512_set1_pd(negativeZero));
}
inline Lanes8 roundedProduct(const Lanes8& a, double b)
{
    return roundedProduct(a, Lanes8(_mm512_set1_pd(b)));
}
#endif
#endif
#endif

// a[i]·b in every lane i of a (or a·b for a double), or a[i]·b[i] where b
// holds lanes of its own, each rounded on its own whatever the including
// program's flags.
template <class V, class B> inline V laneProducts(const V& a, const B& b)
{
#if LINEAR_EXACT_PLAIN_PRODUCTS
    return a * b;
#else
    return roundedProduct(a, b);
#endif
}

} // namespace linear_exact

} // namespace varnolo
