// π and its double and half, and the conversions between degrees and radians.

#include "math_constants.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Constant-initialised: usable where a constant expression is needed.
static_assert(Pi == 3.141592653589793, "π rounded to the nearest double");
static_assert(TwoPi == 2 * Pi && HalfPi == Pi / 2, "exact double and half");
constexpr double kFullTurn = TwoPi;

struct Conversion {
    double in, out;
};

TEST(Angles, RadiansIsOneProductByTheRoundedRatio)
{
    // The ratio π/180 rounded once is 0.017453292519943295; multiples of 90
    // degrees come out as the rounded multiples of π, 30 degrees one unit in
    // the last place below π/6 rounded (0.5235987755982989).
    const Conversion rows[] = {
        {0, 0},
        {-0.0, -0.0},
        {1, 0.017453292519943295},
        {30, 0.5235987755982988},
        // 3·π/180 divided instead would be 0.05235987755982988.
        {3, 0.05235987755982989},
        {90, HalfPi},
        {180, Pi},
        {-180, -Pi},
        {360, kFullTurn},
        {kInf, kInf},
        {kNaN, kNaN},
    };
    for (const Conversion& row : rows) {
        EXPECT_TRUE(sameBitsAnyNaN(Radians(row.in), row.out))
            << row.in << " degrees gave " << Radians(row.in);
    }
}

TEST(Angles, DegreesIsOneProductByTheRoundedRatio)
{
    const Conversion rows[] = {
        {0, 0},
        {-0.0, -0.0},
        {1, 57.29577951308232},
        {Pi, 180},
        {HalfPi, 90},
        {TwoPi, 360},
        {-Pi, -180},
        // 0.1·180/π divided instead would be 5.729577951308232.
        {0.1, 5.729577951308233},
        // Radians(30) back: 29.999999999999996, the rounding of both ratios.
        {0.5235987755982988, 29.999999999999996},
        {1e307, kInf},
        {kNaN, kNaN},
    };
    for (const Conversion& row : rows) {
        EXPECT_TRUE(sameBitsAnyNaN(Degrees(row.in), row.out))
            << row.in << " radians gave " << Degrees(row.in);
    }
}

} // namespace
