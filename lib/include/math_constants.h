#pragma once

// Named double-precision constants and two scalar helpers used by the
// three-dimensional library.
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

// A quiet NaN with the sign bit set on every target, as sqrt(-1.0) gives on x86-64.
static constexpr double NotANumber = -std::numeric_limits<double>::quiet_NaN();
// exp(1.0)
static constexpr double EulerNumber = 0x1.5bf0a8b145769p+1;
// (sqrt(5.0) + 1.0) * 0.5
static constexpr double GoldenRatio = 0x1.9e3779b97f4a8p+0;
// (sqrt(5.0) - 1.0) * 0.5
static constexpr double GoldenRatioInverse = 0x1.3c6ef372fe950p-1;
// sqrt(3.0) / 2.0
static constexpr double HalfRootThree = 0x1.bb67ae8584caap-1;
// log(2.0)
static constexpr double LogTwo = 0x1.62e42fefa39efp-1;
// 1.0 / log(2.0)
static constexpr double InvLogTwo = 0x1.71547652b82fep+0;
// log(3.141592653589793)
static constexpr double LogPi = 0x1.250d048e7a1bdp+0;
// sqrt(2.0)
static constexpr double RootTwo = 0x1.6a09e667f3bcdp+0;
// 1.0 / sqrt(2.0), one unit below sqrt(0.5)
static constexpr double InvRootTwo = 0x1.6a09e667f3bccp-1;
// sqrt(3.0)
static constexpr double RootThree = 0x1.bb67ae8584caap+0;
// 1.0 / sqrt(6.283185307179586)
static constexpr double InvRootTwoPi = 0x1.9884533d43651p-2;

// a if a > b, otherwise b: on a tie, or when either is a NaN, the result is b.
inline double Max(const double& a, const double& b)
{
    return a > b ? a : b;
}

// x·x, rounded on its own: Square(a) + b is a sum, never fused.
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
