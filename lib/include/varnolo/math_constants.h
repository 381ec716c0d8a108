#pragma once

// Named double-precision constants, the conversions between degrees and
// radians, and two scalar helpers used by the three-dimensional library.
//
// Each constant has internal linkage and is constant-initialised: it holds
// its value before any dynamic initialisation runs, in every source that
// includes this header. Each is written as the exact bits of the formula
// beside it, evaluated in double arithmetic with sqrt, exp and log; the C
// library's exp and log and the portable library's give the same bits for
// these arguments, so both libraries' users see the same constants.

#include "linear_exact.h"

#include <cmath>
#include <limits>

namespace varnolo {

/// A quiet NaN with the sign bit set on every target, as sqrt(-1.0) gives on x86-64.
static constexpr double NotANumber = -std::numeric_limits<double>::quiet_NaN();
/// exp(1.0)
static constexpr double EulerNumber = 0x1.5bf0a8b145769p+1;
/// (sqrt(5.0) + 1.0) * 0.5
static constexpr double GoldenRatio = 0x1.9e3779b97f4a8p+0;
/// (sqrt(5.0) - 1.0) * 0.5
static constexpr double GoldenRatioInverse = 0x1.3c6ef372fe950p-1;
/// sqrt(3.0) / 2.0
static constexpr double HalfRootThree = 0x1.bb67ae8584caap-1;
/// log(2.0)
static constexpr double LogTwo = 0x1.62e42fefa39efp-1;
/// 1.0 / log(2.0)
static constexpr double InvLogTwo = 0x1.71547652b82fep+0;
/// log(3.141592653589793)
static constexpr double LogPi = 0x1.250d048e7a1bdp+0;
/// sqrt(2.0)
static constexpr double RootTwo = 0x1.6a09e667f3bcdp+0;
/// 1.0 / sqrt(2.0), one unit below sqrt(0.5)
static constexpr double InvRootTwo = 0x1.6a09e667f3bccp-1;
/// sqrt(3.0)
static constexpr double RootThree = 0x1.bb67ae8584caap+0;
/// 1.0 / sqrt(6.283185307179586)
static constexpr double InvRootTwoPi = 0x1.9884533d43651p-2;

/// π rounded to the nearest double, 3.141592653589793, and its exact double
/// and half, 6.283185307179586 and 1.5707963267948966.
static constexpr double Pi = 0x1.921fb54442d18p+1;
static constexpr double TwoPi = 0x1.921fb54442d18p+2;
static constexpr double HalfPi = 0x1.921fb54442d18p+0;

/// degrees · 0.017453292519943295, one product by π/180 rounded once to the
/// nearest double: glm::radians' constant and arithmetic, so the same bits.
/// Radians(180) is exactly Pi, Radians(90) HalfPi and Radians(360) TwoPi;
/// Radians(30) is 0.5235987755982988, one unit in the last place below π/6
/// rounded. Infinities stay infinite and a NaN stays a NaN.
inline double Radians(double degrees)
{
    return linear_exact::product(degrees, 0x1.1df46a2529d39p-6);
}

/// radians · 57.29577951308232, one product by 180/π rounded once to the
/// nearest double: glm::degrees' constant and arithmetic. Degrees(Pi) is
/// exactly 180, Degrees(HalfPi) 90 and Degrees(TwoPi) 360.
inline double Degrees(double radians)
{
    return linear_exact::product(radians, 0x1.ca5dc1a63c1f8p+5);
}

/// a if a > b, otherwise b: on a tie, or when either is a NaN, the result is b.
inline double Max(const double& a, const double& b)
{
    return a > b ? a : b;
}

/// x·x, rounded on its own: Square(a) + b is a sum, never fused.
inline double Square(const double& x)
{
    return linear_exact::product(x, x);
}

} // namespace varnolo

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
