#pragma once

// Double-double arithmetic for the library's own elementary functions.
//
// A double-double is an unevaluated sum hi + lo with |lo| <= ulp(hi) / 2, good
// to about 106 bits. Everything here is built from IEEE-754 binary64 +, - and *
// rounded to nearest, each rounded on its own: the files that include this
// header are compiled with contraction off, so no product is fused into a sum
// and every result is the same on every target. The one fused multiply-add is
// the error term of an exact product (twoProd, twoSquare) on the fused path
// (portable_product.h), where it gives the same double as Dekker's product.
//
// Doubles are read and written as 64-bit integer patterns through memcpy, never
// as bytes, so byte order does not matter.

#include "portable_product.h"

#include <cstdint>
#include <cstring>

namespace varnolo {
namespace portable_math {
namespace VARNOLO_PRODUCT_PATH {
namespace dd {

// The bit pattern of x.
inline std::uint64_t bitsOf(double x)
{
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// The double whose bit pattern is u.
inline double fromBits(std::uint64_t u)
{
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// 2^e for -1022 <= e <= 1023, exactly (no subnormal results).
inline double pow2(int e)
{
    return fromBits(static_cast<std::uint64_t>(e + 1023) << 52);
}

// |x| by clearing the sign bit (NaN payloads kept), in the floating-point
// registers: the fabs instruction of every target clears that bit alone,
// where going through the integer registers costs two moves.
inline double absBits(double x)
{
    return __builtin_fabs(x);
}

// 1 with the sign bit given (0 or 0x8000000000000000): a factor that flips
// the sign of a product exactly.
inline double unitWithSign(std::uint64_t sign)
{
    return fromBits(sign | 0x3ff0000000000000ULL);
}

struct DD {
    double hi;
    double lo;
};

// s + e = a + b exactly, s = fl(a + b) (Knuth's two-sum: six operations, any order
// of magnitude). Infinite or NaN input gives a NaN e.
inline DD twoSum(double a, double b)
{
    double s = a + b;
    double bb = s - a;
    double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// s + e = a + b exactly when a is zero or |a| >= |b| (Dekker's fast two-sum:
// s = a + b, e = b - (s - a)). Otherwise e may be wrong.
inline DD fastTwoSum(double a, double b)
{
    double s = a + b;
    double e = b - (s - a);
    return {s, e};
}

// hi + lo = a with hi holding the top 26 bits of the significand (Veltkamp's split
// with c = 2^27 + 1: t = c*a, hi = t - (t - a), lo = a - hi). Needs |a| < 2^995
// so that c*a does not overflow.
inline DD split(double a)
{
    double t = 134217729.0 * a;
    double hi = t - (t - a);
    return {hi, a - hi};
}

// p + e = a * b exactly, p = fl(a * b), by Dekker's product over the splits
// of a and b: e = ((ah*bh - p) + ah*bl + al*bh) + al*bl, left to right. Exact
// unless the product underflows below 2^-969 or |a| or |b| reaches 2^995.
inline DD twoProdSplit(double a, double b)
{
    double p = a * b;
    DD as = split(a);
    DD bs = split(b);
    double e = (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

// The same two doubles by one fused multiply-add, e = fma(a, b, -p), wherever
// twoProdSplit is exact (outside that range the two may differ, so the
// functions call neither there). One instruction on the fused path only.
inline DD twoProdFused(double a, double b)
{
    double p = a * b;
    return {p, __builtin_fma(a, b, -p)};
}

// x*x exactly as p + e with one split: e = ((h*h - p) + 2h*l) + l*l. Exact
// where twoProdSplit(x, x) is.
inline DD twoSquareSplit(double x)
{
    double p = x * x;
    DD s = split(x);
    double e = ((s.hi * s.hi - p) + (s.hi + s.hi) * s.lo) + s.lo * s.lo;
    return {p, e};
}

// The exact product of the path this copy is built for: twoProdFused on the
// fused path, twoProdSplit on the split path; the same two doubles either way.
inline DD twoProd(double a, double b)
{
#if defined(VARNOLO_FUSED_PRODUCT)
    return twoProdFused(a, b);
#else
    return twoProdSplit(a, b);
#endif
}

// x*x exactly as p + e: twoProdFused(x, x) on the fused path, twoSquareSplit
// on the split path.
inline DD twoSquare(double x)
{
#if defined(VARNOLO_FUSED_PRODUCT)
    return twoProdFused(x, x);
#else
    return twoSquareSplit(x);
#endif
}

// a + b in double-double: twoSum of the high parts, then the low parts added to
// the error term (e + a.lo + b.lo, left to right), renormalised by fastTwoSum.
// Relative error about 2^-105 unless the high parts nearly cancel.
inline DD add(DD a, DD b)
{
    DD s = twoSum(a.hi, b.hi);
    double e = (s.lo + a.lo) + b.lo;
    return fastTwoSum(s.hi, e);
}

// a + b with b a double: twoSum(a.hi, b), then (e + a.lo), renormalised.
inline DD add(DD a, double b)
{
    DD s = twoSum(a.hi, b);
    double e = s.lo + a.lo;
    return fastTwoSum(s.hi, e);
}

// a * b in double-double: twoProd(a.hi, b.hi), then e + (a.hi*b.lo + a.lo*b.hi),
// renormalised by fastTwoSum; a.lo*b.lo is below the result's precision and left out.
// Relative error below 2^-102.
inline DD mul(DD a, DD b)
{
    DD p = twoProd(a.hi, b.hi);
    double e = p.lo + (a.hi * b.lo + a.lo * b.hi);
    return fastTwoSum(p.hi, e);
}

// a * b with b a double: twoProd(a.hi, b), then e + a.lo*b, renormalised.
inline DD mul(DD a, double b)
{
    DD p = twoProd(a.hi, b);
    double e = p.lo + a.lo * b;
    return fastTwoSum(p.hi, e);
}

} // namespace dd
} // namespace VARNOLO_PRODUCT_PATH
} // namespace portable_math
} // namespace varnolo
