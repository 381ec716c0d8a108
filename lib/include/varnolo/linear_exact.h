#pragma once

// The one helper that lets the library's headers sum products inline.
//
// Inline code is compiled with the including program's flags, and those may
// fuse a·b + c into a single rounding (g++ with -mfma or -march=native, and
// on aarch64 always; clang with its default contraction; -ffp-contract=fast,
// under which clang also ignores `#pragma clang fp contract(off)`), which
// would change the last bit of results that the library fixes.
//
// Where the target has no fused instruction (x86 without FMA or FMA4) no
// compiler can fuse anything, so product is the plain product.
//
// Elsewhere product(a, b) goes through negativeZero, -0.0 read from the
// compiled library, a value the including program's compiler cannot know,
// in one of two forms with the same bits.
//
// Where the compiler emits the target's fused multiply-add for it, product
// is that one instruction, fma(a, b, negativeZero) (__builtin_fma with clang
// for FMA on x86 and for aarch64; the FMA intrinsics in the lanes below, with
// both compilers): a·b exactly, plus -0, rounded once, which is a·b rounded.
// A non-zero product is not changed by adding -0 before its one rounding, so
// underflow (to a subnormal, or to a zero of the product's sign), overflow
// and NaN come out as for a·b; an exact zero keeps its sign, since +0 + -0 is
// +0 and -0 + -0 is -0 in round-to-nearest. It is one instruction whatever
// the program's contraction setting, -ffp-contract=off included.
//
// Otherwise product is a·b + negativeZero. a·b feeds only that sum, so it is
// either rounded on its own and then added to -0, which gives it back
// unchanged, or fused into it, and a·b - 0 rounded once is a·b rounded: the
// same bits either way. Where the compiler fuses (g++ by default) this costs
// nothing, the fused instruction replacing the multiply; with contraction off
// it costs one add per product.
//
// Either way the result is not a product, so no compiler fuses it into the
// sum that follows, and unlike an asm statement on each product it leaves
// the code open to the vectoriser: a loop around it is vectorised as any
// other.
//
// The headers form every product through it, not only those they sum
// themselves: a bare product that an inline operation returns or stores
// (s * v, v / s, a normalised vector) is, once inlined, one multiply in the
// program's own expression, and its compiler fuses it into the sum that
// receives it (a + s * b), which is also the library's operator. Rounded
// here, what the operation hands on is a sum, which nothing can fuse.
//
// Two builds of the including program cannot keep the bits, and say so here:
// - x87 arithmetic (i386 without SSE2 maths) keeps intermediates in 80 bits
//   and rounds them twice, so the inline code would give other bits: an error
//   that names the flags that give SSE2 arithmetic.
// - -ffast-math and -Ofast link start-up code (g++ and clang alike) that sets
//   flush-to-zero and denormals-are-zero for the whole process, so subnormal
//   inputs read as 0 and subnormal results become 0 in the library's own
//   compiled code too, which no header can undo; and they let the compiler
//   reassociate the inline sums (dot products, norms, 3x3 and 4x4
//   determinants, a 4x4 map times a vector). A warning, which defining
//   LINEAR_EXACT_ACCEPT_FAST_MATH before the first include silences.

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

// a·b, rounded on its own whatever the including program's flags.
inline double product(double a, double b)
{
    return laneProducts(a, b);
}

#if LINEAR_EXACT_LANES
// Lanes read from consecutive entries one by one. A map the program has just
// written entry by entry is then read from registers or from those stores;
// one wide load of narrower stores would wait for them to reach the cache,
// tens of cycles for each load.
inline void loadLanes(Lanes2& v, const double* p)
{
    v = Lanes2{p[0], p[1]};
}
#if LINEAR_EXACT_LANES4
inline void loadLanes(Lanes4& v, const double* p)
{
    v = Lanes4{p[0], p[1], p[2], p[3]};
}
#endif
#if LINEAR_EXACT_LANES8
inline void loadLanes(Lanes8& v, const double* p)
{
    v = Lanes8{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
}
#endif

// (a1·b1 + a2·b2) + a3·b3 in every lane, each product rounded on its own.
template <class V>
inline V laneSum(const V& a1, const V& a2, const V& a3, double b1, double b2, double b3)
{
    LINEAR_EXACT_SUMS
    return (laneProducts(a1, b1) + laneProducts(a2, b2)) + laneProducts(a3, b3);
}

// ((a1·b1 + a2·b2) + a3·b3) + a4·b4 in every lane, likewise.
template <class V>
inline V laneSum(const V& a1, const V& a2, const V& a3, const V& a4, double b1, double b2,
                 double b3, double b4)
{
    LINEAR_EXACT_SUMS
    return laneSum(a1, a2, a3, b1, b2, b3) + laneProducts(a4, b4);
}
#endif

// Whether a map's transpose times a vector takes each column's first two
// products in one pair of lanes. Faster with clang in every build and with g++
// where nothing fuses; g++ with FMA packs the scalar form better itself.
#if LINEAR_EXACT_LANES && (defined(__clang__) || LINEAR_EXACT_PLAIN_PRODUCTS)
#define LINEAR_EXACT_PAIRED_TRANSPOSE_TIMES 1
#else
#define LINEAR_EXACT_PAIRED_TRANSPOSE_TIMES 0
#endif

// Whether the products of two maps are inline. g++ 12 with AVX-512 emits a
// wrong instruction for some permutations of eight doubles, and its SLP
// vectoriser forms such permutations from the scalar formulas of a map times
// itself (docs/gcc12-avx512-permutations.md). It does not vectorise lane
// code, so on x86-64 the products are lane code wherever g++ has AVX-512
// (pairs on Windows, four lanes elsewhere). They are calls into the library,
// whose objects are built without that vectoriser, only where g++ may fuse
// and the headers have no lanes: on 32-bit x86 for the fault, on other
// processors (where the fault cannot occur) because no timing on their
// hardware says the inline forms are faster.
#if LINEAR_EXACT_PLAIN_PRODUCTS || LINEAR_EXACT_LANES || defined(__clang__) || !defined(__GNUC__)
#define LINEAR_EXACT_INLINE_MAP_PRODUCTS 1
#else
#define LINEAR_EXACT_INLINE_MAP_PRODUCTS 0
#endif

} // namespace linear_exact

} // namespace varnolo

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
