#pragma once

// Loads and sums of lanes for the inline map operations, and which of those
// operations take lanes on which compiler and target.

#include "exact_products.h"

namespace varnolo {

namespace linear_exact {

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
