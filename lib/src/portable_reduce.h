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

namespace portable_math {
namespace reduce {

// An unsigned fixed-point number: limb[i] weighs 2^(32*i - 256), so limb[8] is
// the integer part and limb[0..7] the 256 fraction bits.
constexpr int kLimbs = 9;
struct Fixed {
    std::uint32_t limb[kLimbs];
};

// pi/2 truncated to 256 fraction bits.
extern const Fixed kHalfPi;

// For finite ax >= pi/4: k mod 4, and r = ax - k*pi/2 as a double-double with
// relative error below 2^-80. Below 2^19, Cody and Waite's reduction with pi/2
// in three parts (the first two short enough that k times them is exact) gives
// r = (ax - k*C1) - k*C2 - k*C3; it returns -1 instead when |r| < 2^-20, where
// its error bound no longer holds. From 2^19 up, the exact reduction below.
int reduceFast(double ax, dd::DD& r);

// For finite ax >= 2^-10: k mod 4, f = |ax*2/pi - k| (in [0, 1/2], truncated
// to 256 fraction bits: error below 2^-200) and whether ax*2/pi < k. Integer
// operations only: the 53-bit significand times a 256-bit window of 2/pi's bits.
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

// a rounded to the nearest double (ties to even), as a positive number. 0 gives 0.
double toDouble(const Fixed& a);

// n / d rounded to the nearest double (ties to even), from 192 quotient bits and
// the remainder. Needs n, d > 0 and n/d within the normal doubles.
double quotient(const Fixed& n, const Fixed& d);

} // namespace reduce
} // namespace portable_math
