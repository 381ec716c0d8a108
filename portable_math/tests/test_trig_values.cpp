// Special and hand-checkable values of the library's own sin, cos and tan,
// compared bit for bit (the sign of zero counts; any NaN matches NaN).

#include "value_table.h"

#include <portable_math.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Checks each function in two ways: against a table of wanted bits, which expectAll walks for all
// three, and against itself at x and -x, which needs no wanted values. Many wanted values are
// built from the distance between pi and its double, so the constants below must stay consistent
// with each other.
constexpr double kInf = INFINITY;
constexpr double kNaN = NAN;
constexpr double kMinSub = 0x1p-1074;
// pi, pi/2 and pi/4 rounded to doubles: pi = kPi + 0x1.1a62633145c07p-53 + O(2^-160),
// so sin(kPi) is that remainder and cos(kHalfPi) half of it.
constexpr double kPi = 0x1.921fb54442d18p+1;
// Halving a double is exact here, so the distance from the true value halves too: kPiLow / 2 for
// this one and kPiLow / 4 for kQuarterPi.
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// Positive, about 1.22e-16: kPi lies below pi, which makes sin(kPi) and cos(kHalfPi) positive and
// tan(kPi) negative.
constexpr double kPiLow = 0x1.1a62633145c07p-53;
// The double nearest to a multiple of pi/2: 6381956970095103 * 2^797, about 2^-61
// from it.
constexpr double kClosest = 0x1.6ac5b262ca1ffp+849;

// The tables reach this function as pointers, which carry no length, so each caller works out n
// with sizeof while its table is still an array.
void expectAll(double (*f)(double), const char* name, const One* cases, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(same(f(cases[i].x), cases[i].want))
            << name << "(" << std::hexfloat << cases[i].x << "): " << cases[i].why;
    }
}

TEST(PortableSin, Table)
{
    // The kQuarterPi row here and the one in the cos table differ by one ulp for the same input.
    // The square root of 2 over 2 lies about 0.56 ulp above the double ending in bcc; the input is
    // below pi/4, which moves sin down to about 0.37 and cos up to about 0.76, so they round to
    // bcc and bcd.
    const One cases[] = {
        {0.0, 0.0, "sin(+0) = +0"},
        {-0.0, -0.0, "sin(-0) = -0"},
        {kInf, kNaN, "sin(inf) is NaN"},
        {-kInf, kNaN, "sin(-inf) is NaN"},
        {kNaN, kNaN, "NaN"},
        {kMinSub, kMinSub, "the smallest subnormal: x - x^3/6 rounds to x"},
        {-DBL_MIN, -DBL_MIN, "the smallest normal, negative"},
        {0x1p-27, 0x1p-27, "x^3/6 is below half an ulp of x"},
        {kPi, kPiLow, "sin(pi - d) = d - d^3/6, d = pi - kPi"},
        {-kPi, -kPiLow, "odd"},
        {2 * kPi, -2 * kPiLow, "sin(2pi - 2d) = -2d"},
        {kHalfPi, 1.0, "1 - d^2/8 rounds to 1"},
        {kQuarterPi, 0x1.6a09e667f3bccp-1, "sqrt(2)/2 minus 3e-17 * sqrt(2)/2 rounds down"},
        {1.0, 0x1.aed548f090ceep-1, "sin 1 = 0.8414709848078965"},
        {1e22, -0x1.b453ab76bf397p-1, "sin 1e22 = -0.8522008497671888"},
        {DBL_MAX, 0x1.452fc98b34e97p-8, "sin DBL_MAX = 0.004961954789184062"},
        {kClosest, 1.0, "an odd multiple of pi/2 plus 2^-61"},
    };
    expectAll(portable_math::sin, "sin", cases, sizeof cases / sizeof cases[0]);
}

TEST(PortableCos, Table)
{
    // 1e22 is the largest power of ten that a double holds exactly, so its result belongs to the
    // decimal number as written. DBL_MAX is near 2^1024, where the reduction needs more than a
    // thousand bits of pi to leave a correct remainder.
    const One cases[] = {
        {0.0, 1.0, "cos(+0) = 1"},
        {-0.0, 1.0, "cos(-0) = 1"},
        {kInf, kNaN, "cos(inf) is NaN"},
        {-kInf, kNaN, "cos(-inf) is NaN"},
        {kNaN, kNaN, "NaN"},
        {kMinSub, 1.0, "1 - x^2/2 rounds to 1"},
        {0x1p-27, 1.0, "x^2/2 = 2^-55 is below half an ulp under 1"},
        {kHalfPi, kPiLow / 2, "cos(pi/2 - d) = d - d^3/6, d = (pi - kPi)/2"},
        {-kHalfPi, kPiLow / 2, "even"},
        {kPi, -1.0, "-1 + d^2/2 rounds to -1"},
        {kQuarterPi, 0x1.6a09e667f3bcdp-1, "sqrt(2)/2 plus 3e-17 * sqrt(2)/2 rounds up"},
        {1.0, 0x1.14a280fb5068cp-1, "cos 1 = 0.5403023058681398"},
        {1e22, 0x1.0be2cef01c8f4p-1, "cos 1e22 = 0.523214785395139"},
        {DBL_MAX, -0x1.fffe62ecfab75p-1, "cos DBL_MAX = -0.9999876894265599"},
        {kClosest, -0x1.14ae72e6ba22fp-61, "cos at 2^-61 past an odd multiple of pi/2"},
    };
    expectAll(portable_math::cos, "cos", cases, sizeof cases / sizeof cases[0]);
}

TEST(PortableTan, Table)
{
    // At kQuarterPi the value is about 1 - 6.1e-17. Doubles just under 1 are 1.1e-16 apart and the
    // midpoint is at 5.55e-17, so the result falls to 1 - 2^-53 and not to 1.
    const One cases[] = {
        {0.0, 0.0, "tan(+0) = +0"},
        {-0.0, -0.0, "tan(-0) = -0"},
        {kInf, kNaN, "tan(inf) is NaN"},
        {-kInf, kNaN, "tan(-inf) is NaN"},
        {kNaN, kNaN, "NaN"},
        {-kMinSub, -kMinSub, "x + x^3/3 rounds to x"},
        {0x1p-27, 0x1p-27, "x^3/3 is below half an ulp of x"},
        {kPi, -kPiLow, "sin over cos = d / -1"},
        {kHalfPi, 0x1.d02967c31cdb5p+53, "1/d, d = (pi - kPi)/2: 16331239353195370"},
        {kQuarterPi, 0x1.fffffffffffffp-1, "1 - 2 * 3.06e-17 rounds to 1 - 2^-53"},
        {1.0, 0x1.8eb245cbee3a6p+0, "tan 1 = 1.5574077246549023"},
        {-1.0, -0x1.8eb245cbee3a6p+0, "odd"},
        {DBL_MAX, -0x1.4530cfe729484p-8, "tan DBL_MAX = -0.004962015874444895"},
        {kClosest, -0x1.d9ba9a7975636p+60, "-1/(2^-61 * 0.54): the largest tan of a double"},
    };
    expectAll(portable_math::tan, "tan", cases, sizeof cases / sizeof cases[0]);
}

// sin and tan are odd and cos is even, bit for bit, in every quadrant and at
// every scale of the reduction.
TEST(PortableTrig, Symmetry)
{
    // The inputs run from 2^-26 to DBL_MAX and include the doubles close to multiples of pi/2,
    // where a remainder can change sign.
    const double xs[] = {0x1p-20, 0.1,     kQuarterPi, 1.0,    2.0,     3.0,   4.0,      5.5,
                         100.0,   1e5,     0x1p19,     0x1p20, 1e10,    1e22,  0x1p600,  DBL_MAX,
                         kPi,     kHalfPi, kClosest,   6.0,    0x1p-26, 1e300, 123456.7, 0.7};
    for (double x : xs) {
        // Negating a double flips only its sign bit and rounds nothing, so any difference comes
        // from the function itself.
        EXPECT_TRUE(same(portable_math::sin(-x), -portable_math::sin(x))) << std::hexfloat << x;
        EXPECT_TRUE(same(portable_math::cos(-x), portable_math::cos(x))) << std::hexfloat << x;
        EXPECT_TRUE(same(portable_math::tan(-x), -portable_math::tan(x))) << std::hexfloat << x;
    }
}

} // namespace
