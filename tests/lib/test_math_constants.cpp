/*
 * Checks the library's numeric constants and its Square and Max helpers, mostly down to the last
 * bit of the double. Two tables drive the parameterised tests: a row reaches the test body through
 * GetParam, and its name field becomes the test's suffix. Plain tests cover the NaN constant, the
 * golden ratio pair, Square, and the formulas behind the constants. NaN results go through isnan
 * instead of a bit comparison.
 */
#include "constant_formulas.h"
#include "math_constants.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ConstantCase {
    const char* name;
    // A pointer, so the constant is read when the test body runs, not when the row is built.
    const double* constant;
    double expected;
};

class MathConstantsValue : public testing::TestWithParam<ConstantCase> {};

} // namespace

TEST_P(MathConstantsValue, Rounded)
{
    const ConstantCase& c = GetParam();
    EXPECT_TRUE(sameBits(*c.constant, c.expected))
        << c.name << " = " << testing::PrintToString(*c.constant);
}

// GoogleTest needs the names from the last argument to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    All, MathConstantsValue,
    testing::Values(ConstantCase{"EulerNumber", &EulerNumber, 2.718281828459045},
                    ConstantCase{"GoldenRatio", &GoldenRatio, 1.618033988749895},
                    ConstantCase{"GoldenRatioInverse", &GoldenRatioInverse, 0.6180339887498949},
                    ConstantCase{"HalfRootThree", &HalfRootThree, 0.8660254037844386},
                    ConstantCase{"LogTwo", &LogTwo, 0.6931471805599453},
                    ConstantCase{"InvLogTwo", &InvLogTwo, 1.4426950408889634},
                    ConstantCase{"LogPi", &LogPi, 1.1447298858494002},
                    ConstantCase{"RootTwo", &RootTwo, 1.4142135623730951},
                    // 1/sqrt(2) rounded, one unit below sqrt(0.5).
                    ConstantCase{"InvRootTwo", &InvRootTwo, 0.7071067811865475},
                    ConstantCase{"RootThree", &RootThree, 1.7320508075688772},
                    ConstantCase{"InvRootTwoPi", &InvRootTwoPi, 0.3989422804014327}),
    [](const testing::TestParamInfo<ConstantCase>& info) { return info.param.name; });

TEST(MathConstants, NotANumberIsAQuietNaN)
{
    EXPECT_TRUE(std::isnan(NotANumber));
    EXPECT_FALSE(NotANumber == NotANumber);
    EXPECT_TRUE(NotANumber != NotANumber);
    std::uint64_t bits;
    std::memcpy(&bits, &NotANumber, sizeof bits);
    // Bit 51 is the top bit of the 52-bit fraction.
    EXPECT_NE(bits & (std::uint64_t(1) << 51), 0u) << "the quiet bit is set";
}

TEST(MathConstants, GoldenRatioAndItsInverse)
{
    // The ratio exceeds its inverse by exactly 1, and the rounded doubles keep that. Their product
    // rounds once more, so it gets a tolerance of one epsilon.
    EXPECT_TRUE(sameBits(GoldenRatio - GoldenRatioInverse, 1.0));
    const double product = GoldenRatio * GoldenRatioInverse;
    EXPECT_LE(std::fabs(product - 1.0), std::numeric_limits<double>::epsilon());
}

TEST(MathConstantsSquare, MultipliesTheValueByItself)
{
    EXPECT_TRUE(sameBits(Square(-3.0), 9.0));
    EXPECT_TRUE(sameBits(Square(-0.0), 0.0));
    // The product is not the double nearest 0.01, so the expected value is the same
    // multiplication.
    EXPECT_TRUE(sameBits(Square(0.1), 0.1 * 0.1));
    // 1e400 is beyond the largest double, about 1.8e308, and overflows to infinity.
    EXPECT_TRUE(sameBits(Square(1e200), std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(std::isnan(Square(kNaN)));
    static_assert(std::is_same<decltype(Square(1.0)), double>::value, "returns a value");
}

namespace {

struct MaxCase {
    const char* name;
    double a, b;
    double expected;
};

class MathConstantsMax : public testing::TestWithParam<MaxCase> {};

} // namespace

TEST_P(MathConstantsMax, Returns)
{
    // A reference result would fail here; bound to temporaries such as these, it could dangle.
    static_assert(std::is_same<decltype(Max(1.0, 2.0)), double>::value, "returns a value");
    const MaxCase& c = GetParam();
    const double m = Max(c.a, c.b);
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(m)) << m;
    } else {
        EXPECT_TRUE(sameBits(m, c.expected)) << "Max(" << c.a << ", " << c.b << ") = " << m;
    }
}

// The NaN rows fit a > b ? a : b, where a comparison with NaN is false and the second argument
// comes back. std::fmax would give 2 for both.
INSTANTIATE_TEST_SUITE_P(
    Cases, MathConstantsMax,
    testing::Values(MaxCase{"secondGreater", 1.0, 2.0, 2.0}, MaxCase{"firstGreater", 2.0, 1.0, 2.0},
                    MaxCase{"negatives", -3.0, -5.0, -3.0},
                    // A tie returns the second argument: the sign of zero tells which.
                    MaxCase{"plusZeroMinusZero", 0.0, -0.0, -0.0},
                    MaxCase{"minusZeroPlusZero", -0.0, 0.0, 0.0},
                    MaxCase{"nanSecond", 2.0, kNaN, kNaN}, MaxCase{"nanFirst", kNaN, 2.0, 2.0},
                    MaxCase{"infinity", std::numeric_limits<double>::infinity(), 1e308,
                            std::numeric_limits<double>::infinity()}),
    [](const testing::TestParamInfo<MaxCase>& info) { return info.param.name; });

TEST(MathConstants, AreTheirFormulasWithTheCLibrary)
{
    // std::exp and std::log are overloaded; the lambdas pick the double versions.
    expectConstantsAreTheirFormulas([](double x) { return std::exp(x); },
                                    [](double x) { return std::log(x); });
}
