#pragma once

// Argument reduction for the library's own sin, cos and tan, and the
// fixed-point numbers their accurate path computes with.
//
// x is reduced to r = x - k*pi/2 with k the integer nearest to x*2/pi, |r| <=
// pi/4. The fast reduction gives r as a double-double; the exact one gives
// x*2/pi - k with 256 fraction bits from 2/pi's binary expansion and integer
// arithmetic only (Payne and Hanek's method), for any finite x up to the
// largest double. No double is within 2^-62 of a multiple of pi/2 (in units of
// pi/2), so r keeps at least 190 correct bits there.

#include "portable_dd.h"

#include <cstdint>

namespace varnolo {
namespace portable_math {
namespace VARNOLO_PRODUCT_PATH {
namespace reduce {

// An unsigned fixed-point number: limb[i] weighs 2^(32*i - 256), so limb[8] is
// the integer part and limb[0..7] the 256 fraction bits.
constexpr int kLimbs = 9;
struct Fixed {
    std::uint32_t limb[kLimbs];
};

// pi/2 truncated to 256 fraction bits.
extern const Fixed kHalfPi;

// For finite ax >= 2^-10: k mod 4, and r = ax - k*pi/2 as a double-double
// with relative error below 2^-100, from the exact reduction below.
int reduceFar(double ax, dd::DD& r);

// For 2^19 <= ax < 2^30: as reduceFar, with relative error below 2^-82, from
// pi/2 as three doubles P1 + P2 + P3: k*P1 and k*P2 exact (Dekker's product),
// r = ((ax - k*P1) - k*P2) - k*P3 with the first two differences exact
// (two-sums) and the tails summed after: their rounding errors are below 2^-104,
// and below 2^-123 when |r| < 2^-20. Where that leaves |r| < 2^-40, reduceFar.
int reduceMedium(double ax, dd::DD& r);

// For finite ax >= pi/4: k mod 4, and r = ax - k*pi/2 as r.hi + r.lo with
// relative error below 2^-80 and |r.lo| < 2^-29 |r.hi| (not always a
// double-double: |r.lo| can exceed half an ulp of r.hi). Below 2^19, Cody and
// Waite's reduction with pi/2 in parts C1 + C2 + C3 + C4 (C1 and C2 short
// enough that k times them is exact): r.hi + r.lo = ((ax - k*C1) - k*C2) - k*C3,
// the first difference exact, the second a two-sum, k*C3 subtracted from its
// low part (error below 2^-100). Where that leaves |r| < 2^-20, k*C3 is taken
// exactly and k*C4 subtracted too (error below 2^-123); where even that leaves
// |r| < 2^-40, reduceFar; from 2^19 up, reduceMedium.
[[gnu::always_inline]] inline int reduceFast(double ax, dd::DD& r)
{
    // pi/2 = C1 + C2 + C3 + C4 + O(2^-176).
    constexpr double kC1 = 0x1.921fb544p+0;
    constexpr double kC2 = 0x1.0b4611a6p-34;
    constexpr double kC3 = 0x1.3198a2e037073p-69;
    constexpr double kC4 = 0x1.129024e088a68p-123;
    constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
    if (ax < 0x1p19) {
        // Below 3pi/4 (and above pi/4) k is 1. Otherwise the low bits of
        // ax * 2/pi + 1.5 * 2^52 are k, the nearest integer.
        double k = 1.0;
        int q = 1;
        if (ax >= 0x1.2d97c7f3321d2p+1) {
            double shifted = ax * kTwoOverPi + 0x1.8p52;
            q = static_cast<int>(dd::bitsOf(shifted) & 3);
            k = shifted - 0x1.8p52;
        }
        double a = ax - k * kC1; // exact: k*C1 is within a factor 2 of ax
        dd::DD s = dd::twoSum(a, -(k * kC2));
        if (dd::absBits(s.hi) >= 0x1p-20) {
            r = {s.hi, s.lo - k * kC3};
            return q;
        }
        dd::DD p = dd::twoProd(k, kC3);
        dd::DD u = dd::twoSum(s.hi, -p.hi);
        if (dd::absBits(u.hi) >= 0x1p-40) {
            r = dd::fastTwoSum(u.hi, ((u.lo + s.lo) - p.lo) - k * kC4);
            return q;
        }
        return reduceFar(ax, r);
    }
    return reduceMedium(ax, r);
}

// For finite ax >= 2^-10: k mod 4, f = |ax*2/pi - k| (in [0, 1/2], truncated
// to 256 fraction bits: error below 2^-200) and whether ax*2/pi < k. Integer
// operations only: the 53-bit significand times a 256-bit window of 2/pi's
// bits.
int reduceExact(double ax, Fixed& f, bool& below);

// f as a double-double, truncated after 106 significant bits. 0 gives 0.
dd::DD toDD(const Fixed& f);

// a exactly, for 2^-200 <= a < 2^32 (a's lowest bit at or above 2^-256).
Fixed fromDouble(double a);

// a*b truncated to 256 fraction bits (schoolbook product of the limbs).
// Needs a*b < 2^32.
Fixed mul(const Fixed& a, const Fixed& b);

// a / d truncated, limb by limb from the top. Needs d >= 1.
void divSmall(Fixed& a, std::uint32_t d);

// a + b and a - b, with carries and borrows; a - b needs a >= b.
void addTo(Fixed& a, const Fixed& b);
void subFrom(Fixed& a, const Fixed& b);

// Whether every limb is zero.
bool isZero(const Fixed& a);

// a rounded to the nearest double (ties to even), as a positive number. 0 gives
// 0.
double toDouble(const Fixed& a);

// n / d rounded to the nearest double (ties to even), from 192 quotient bits
// and the remainder. Needs n, d > 0 and n/d within the normal doubles.
double quotient(const Fixed& n, const Fixed& d);

} // namespace reduce
} // namespace VARNOLO_PRODUCT_PATH
} // namespace portable_math
} // namespace varnolo
