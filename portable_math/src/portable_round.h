#pragma once

// Rounding of a double-double result that may land among the subnormals, for
// the library's own exp.

#include "portable_dd.h"

namespace varnolo {
namespace portable_math {
namespace VARNOLO_PRODUCT_PATH {
namespace round {

// (h + l) * 2^e rounded to nearest as one double, subnormal results included,
// where |l| <= ulp(h), 2^-60 <= |h| < 2^60 and -1200 <= e <= -900.
// From 2^-1021 up the grid is that of h's significand: h + l rounded, then
// scaled exactly. Below, h is scaled first (the rounding of h alone), then
// moved to its neighbour on the grid of 2^-1074 when l takes the sum across
// the midpoint. An exact tie is left at the rounding of h (the exact results
// of exp are never ties).
inline double scaledDown(double h, double l, int e)
{
    double up = dd::pow2(-e - 600);         // 2^-(e + 600) >= 2^-300
    double down = dd::pow2(e + 600);        // 2^(e + 600) >= 2^-600
    double s = (h * down) * dd::pow2(-600); // one rounding, in the second product
    if (dd::absBits(s) >= 0x1p-1021) {
        return ((h + l) * down) * dd::pow2(-600);
    }
    // Every double below 2^-1021 (the normal binade [2^-1022, 2^-1021) too) is
    // a multiple of 2^-1074: the grid scaled back up has spacing 2^(-1074 - e),
    // and d = h - s scaled back is exact.
    double back = (s * 0x1p600) * up;
    double d = h - back;
    double half = dd::pow2(-1075 - e);
    if ((d - half) + l > 0) {
        return s + 0x1p-1074;
    }
    if ((d + half) + l < 0) {
        return s - 0x1p-1074;
    }
    return s;
}

} // namespace round
} // namespace VARNOLO_PRODUCT_PATH
} // namespace portable_math
} // namespace varnolo
