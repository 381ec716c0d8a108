#pragma once

// Named double-precision constants that need a library call to compute, and
// two scalar helpers used by the three-dimensional library.
//
// Each constant has internal linkage: every source that includes this header
// holds its own copy, computed during static initialisation. exp and log are
// the C library's, or with VARNOLO_PORTABLE_MATH defined (which the portable
// library gives its users) the library's own, as in the library's sources.

#include "linear_exact.h"

#include <cmath>

#if defined(VARNOLO_PORTABLE_MATH)
#include "portable_math.h"
#endif

namespace varnolo {

#if defined(VARNOLO_PORTABLE_MATH)
namespace math_constants_elementary {
using portable_math::exp;
using portable_math::log;
} // namespace math_constants_elementary
#else
namespace math_constants_elementary {
using std::exp;
using std::log;
} // namespace math_constants_elementary
#endif

static const double NotANumber = std::sqrt(-1.0);
static const double EulerNumber = math_constants_elementary::exp(1.0);
static const double GoldenRatio = (std::sqrt(5.0) + 1.0) * 0.5;
static const double GoldenRatioInverse = (std::sqrt(5.0) - 1.0) * 0.5;
static const double HalfRootThree = std::sqrt(3.0) / 2.0;
static const double LogTwo = math_constants_elementary::log(2.0);
static const double InvLogTwo = 1.0 / math_constants_elementary::log(2.0);
static const double LogPi = math_constants_elementary::log(3.141592653589793);
static const double RootTwo = std::sqrt(2.0);
static const double InvRootTwo = 1.0 / RootTwo;
static const double RootThree = std::sqrt(3.0);
static const double InvRootTwoPi = 1.0 / std::sqrt(6.283185307179586);

// a if a > b, otherwise b: on a tie, or when either is a NaN, the result is b.
inline double Max(const double& a, const double& b)
{
    return a > b ? a : b;
}

// x * x.
inline double Square(const double& x)
{
    return x * x;
}

} // namespace varnolo

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
