// Special and hand-checkable values of the library's own exp, log and atan2,
// compared bit for bit (the sign of zero counts; any NaN matches NaN).

#include "value_table.h"

#include <portable_math.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Runs each function over a table of inputs and wanted results, one row at a time, so a failing
// row is reported and the rows after it still run. The wanted values are mostly hexadecimal
// literals, which fix every bit without a decimal conversion. The three tests are independent and
// share only the constants below.
constexpr double kInf = INFINITY;
constexpr double kNaN = NAN;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// Exactly three quarters of kPi: its significand ends in three zero bits, which leaves room for
// the factor 3 without rounding.
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;

TEST(PortableExp, Table)
{
    // Several rows stand in pairs on both sides of a limit. Near -1075 ln 2 the result is about
    // 2^-1075, halfway between 0 and the smallest subnormal 2^-1074, so two neighbouring inputs
    // give 2^-1074 and +0. The row 2^-53 needs the square term: 1 + 2^-53 alone is a tie that
    // would go to the even neighbour 1, and x^2/2 = 2^-107 lifts it to 1 + 2^-52.
    const One cases[] = {
        {0.0, 1.0, "e^0"},
        {-0.0, 1.0, "e^-0"},
        {kInf, kInf, "e^inf"},
        {-kInf, 0.0, "e^-inf is +0"},
        {kNaN, kNaN, "NaN"},
        {1.0, 0x1.5bf0a8b145769p+1, "e = 2.718281828459045"},
        {-1.0, 0x1.78b56362cef38p-2, "1/e = 0.36787944117144233"},
        {0.5, 0x1.a61298e1e069cp+0, "sqrt(e) = 1.6487212707001282"},
        {0x1p-61, 1.0, "1 + 2^-61 rounds to 1"},
        {-0x1p-61, 1.0, "1 - 2^-61 rounds to 1"},
        {0x1.62e42fefa39efp+9, 0x1.fffffffffff2ap+1023, "the largest x with a finite result"},
        {0x1.62e42fefa39f0p+9, kInf, "the next x overflows"},
        {710.0, kInf, "overflow"},
        {DBL_MAX, kInf, "overflow"},
        {0x1p-53, 0x1.0000000000001p+0, "1 + 2^-53 + 2^-107: just above the midpoint"},
        {-0x1p-54, 1.0, "1 - 2^-54 + 2^-109: just above the midpoint"},
        {-0x1.6232bdd7abcd2p+9, 0x1.000000000007cp-1022,
         "x is 2.75e-14 above -1022 ln 2: 2^-1022 (1 + 124 2^-52)"},
        {-0x1.74910d52d3051p+9, 0x1p-1074, "just above (-1075 ln2): the smallest subnormal"},
        {-0x1.74910d52d3052p+9, 0.0, "just below (-1075 ln2): +0"},
        {-746.0, 0.0, "underflow"},
        {-DBL_MAX, 0.0, "underflow"},
    };
    for (const One& c : cases) {
        EXPECT_TRUE(same(portable_math::exp(c.x), c.want))
            << "exp(" << std::hexfloat << c.x << "): " << c.why;
    }
}

TEST(PortableLog, Table)
{
    // Zero of either sign gives -inf while the smallest negative subnormal gives NaN, so a bare
    // test of the sign bit cannot tell them apart. The results for DBL_MAX and 2^-1022 are also
    // inputs of the exp table, and rounding keeps them from returning exactly: exp of log DBL_MAX
    // ends in f2a, 213 ulp below DBL_MAX.
    const One cases[] = {
        {1.0, 0.0, "log 1 is +0"},
        {0.0, -kInf, "log +0"},
        {-0.0, -kInf, "log -0"},
        {-1.0, kNaN, "negative"},
        {-0x1p-1074, kNaN, "negative subnormal"},
        {-kInf, kNaN, "log -inf"},
        {kInf, kInf, "log inf"},
        {kNaN, kNaN, "NaN"},
        {2.0, 0x1.62e42fefa39efp-1, "ln 2 = 0.6931471805599453"},
        {10.0, 0x1.26bb1bbb55516p+1, "ln 10 = 2.302585092994046"},
        {0x1.5bf0a8b145769p+1, 1.0, "log of e's double is 1 - 5.3e-17, which rounds to 1"},
        {0x1p-1074, -0x1.74385446d71c3p+9, "-1074 ln 2"},
        {0x1p-1022, -0x1.6232bdd7abcd2p+9, "-1022 ln 2"},
        {DBL_MAX, 0x1.62e42fefa39efp+9, "log of the largest double"},
        {0x1.0000000000001p+0, 0x1.fffffffffffffp-53, "log(1 + 2^-52) = 2^-52 - 2^-105"},
        {0x1.fffffffffffffp-1, -0x1.0000000000000p-53, "log(1 - 2^-53) = -2^-53 - 2^-107"},
        {0x1.0000000000006p+0, 0x1.7fffffffffffcp-50,
         "d = 6 2^-52: d - d^2/2 is the midpoint d - 4.5 ulp, d^3/3 takes it to d - 4 ulp"},
        {0x1.ffffffffffffap-1, -0x1.8000000000002p-51,
         "d = -6 2^-53: -|d| - d^2/2 = -|d| - 2.25 ulp, nearest -|d| - 2 ulp"},
    };
    for (const One& c : cases) {
        EXPECT_TRUE(same(portable_math::log(c.x), c.want))
            << "log(" << std::hexfloat << c.x << "): " << c.why;
    }
}

TEST(PortableAtan2, Table)
{
    // The fields follow the argument order of atan2, y before x. There is no text for the reason,
    // so a failure is identified by its two inputs.
    struct Two {
        double y;
        double x;
        double want;
    };
    // The last rows have subnormal results, where atan(r) being slightly less than r decides the
    // rounding. For y = 3 * 2^-1074 and x = 2 the ratio is 1.5 * 2^-1074, a tie that a plain
    // division would round to the even 2^-1073; the true angle lies just below it, so 2^-1074 is
    // wanted. DBL_MAX over 2^-1074 is a ratio too large for a double, yet its angle is an ordinary
    // pi/2.
    const Two cases[] = {
        // The signed zeros and infinities of C99 Annex F.
        {0.0, 0.0, 0.0},
        {-0.0, 0.0, -0.0},
        {0.0, -0.0, kPi},
        {-0.0, -0.0, -kPi},
        {0.0, -1.0, kPi},
        {-0.0, -1.0, -kPi},
        {0.0, 1.0, 0.0},
        {-0.0, 1.0, -0.0},
        {1.0, 0.0, kHalfPi},
        {1.0, -0.0, kHalfPi},
        {-1.0, 0.0, -kHalfPi},
        {-1.0, -0.0, -kHalfPi},
        {1.0, -kInf, kPi},
        {-1.0, -kInf, -kPi},
        {1.0, kInf, 0.0},
        {-1.0, kInf, -0.0},
        {kInf, 1.0, kHalfPi},
        {-kInf, -1.0, -kHalfPi},
        {kInf, -kInf, kThreeQuarterPi},
        {-kInf, -kInf, -kThreeQuarterPi},
        {kInf, kInf, kQuarterPi},
        {-kInf, kInf, -kQuarterPi},
        {kNaN, 1.0, kNaN},
        {1.0, kNaN, kNaN},
        {kNaN, kInf, kNaN},
        // Ordinary and extreme values.
        {1.0, 1.0, kQuarterPi},
        {1.0, -1.0, kThreeQuarterPi},
        {-1.0, -1.0, -kThreeQuarterPi},
        {DBL_MAX, DBL_MAX, kQuarterPi},
        {0x1p-1074, 0x1p-1074, kQuarterPi},
        {1.0, 2.0, 0x1.dac670561bb4fp-2},
        {0x1p-1074, 1.0, 0x1p-1074},
        {1.0, DBL_MAX, 0x1p-1024},
        {DBL_MAX, 0x1p-1074, kHalfPi},
        {-0x1p-1074, -1.0, -kPi},
        {
            0x1p-1074,
            2.0,
            0.0,
        },
        {0x1.8p-1073, 2.0, 0x1p-1074},
        {-0x1.8p-1073, 2.0, -0x1p-1074},
        {0x1.8p-1000, 0x1p+74, 0x1p-1074},
    };
    for (const Two& c : cases) {
        EXPECT_TRUE(same(portable_math::atan2(c.y, c.x), c.want))
            << "atan2(" << std::hexfloat << c.y << ", " << c.x << ")";
    }
}

} // namespace
