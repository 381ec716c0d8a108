// linear_exact::product and laneProducts round each product on its own: the
// same bits as a plain multiply, signed zeros, subnormals, overflow and NaN
// included, in every form the headers take it (one double, lanes times a
// scalar, lanes times lanes).

#include "linear_exact.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The product rounded once, as this file's own multiply (built without
// contraction) gives it; volatile so that nothing is folded or fused.
double plainProduct(double a, double b)
{
    volatile double r = a * b;
    return r;
}

struct ProductCase {
    const char* what;
    double a, b, expected;
};

const double kTiny = std::ldexp(1.0, -1074); // the least subnormal

// Each expected value by hand; NAN stands for any NaN.
const ProductCase kCases[] = {
    {"+0 times a positive", 0.0, 3.0, 0.0},
    {"-0 times a positive", -0.0, 3.0, -0.0},
    {"+0 times a negative", 0.0, -3.0, -0.0},
    {"-0 times a negative", -0.0, -3.0, 0.0},
    {"a positive times -0", 3.0, -0.0, -0.0},
    {"a negative times +0", -3.0, 0.0, -0.0},
    {"a negative times -0", -3.0, -0.0, 0.0},
    {"underflow to +0", std::ldexp(1.0, -600), std::ldexp(1.0, -600), 0.0},
    {"underflow to -0", -std::ldexp(1.0, -600), std::ldexp(1.0, -600), -0.0},
    {"the least subnormal", std::ldexp(1.0, -537), std::ldexp(1.0, -537), kTiny},
    {"a subnormal tie, to even above", 1.5, kTiny, 2 * kTiny},
    {"a subnormal tie, to even below", 2.5, kTiny, 2 * kTiny},
    {"half the least subnormal, to +0", 0.5, kTiny, 0.0},
    {"half the least subnormal, to -0", -0.5, kTiny, -0.0},
    {"a normal tie, to even", 1.0 + DBL_EPSILON, 1.0 + DBL_EPSILON, 1.0 + 2 * DBL_EPSILON},
    {"the largest finite value kept", DBL_MAX, 1.0, DBL_MAX},
    {"overflow to +inf", DBL_MAX, 1.0 + DBL_EPSILON, INFINITY},
    {"overflow to -inf", std::ldexp(1.0, 600), -std::ldexp(1.0, 600), -INFINITY},
    {"inf times a negative", INFINITY, -2.0, -INFINITY},
    {"inf times 0", INFINITY, 0.0, NAN},
    {"NaN times 1", NAN, 1.0, NAN},
};

bool expectedBits(double expected, double actual)
{
    return std::isnan(expected) ? std::isnan(actual) : sameBits(expected, actual);
}

TEST(LinearExactProduct, RoundsEachProductOnItsOwn)
{
    for (const ProductCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(expectedBits(c.expected, plainProduct(c.a, c.b))) << "the table itself";
        EXPECT_TRUE(expectedBits(c.expected, linear_exact::product(c.a, c.b)));
        EXPECT_TRUE(expectedBits(c.expected, linear_exact::product(c.b, c.a)));
    }
}

// Doubles over the whole range: a random sign, exponent and significand
// each, so that every exponent difference and rounding occurs.
std::vector<double> sweptDoubles(std::size_t count)
{
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::vector<double> out;
    for (std::size_t k = 0; k < count; ++k) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        std::uint64_t bits = state;
        // Half of them with exponents near the ends, where products
        // underflow and overflow.
        if (k % 2 == 0) {
            const std::uint64_t exponent =
                (state >> 52) % 2 == 0 ? (state >> 40) % 64 : 2046 - (state >> 40) % 64;
            bits = (bits & 0x800FFFFFFFFFFFFFu) | (exponent << 52);
        }
        double x;
        std::memcpy(&x, &bits, sizeof x);
        out.push_back(x);
    }
    return out;
}

TEST(LinearExactProduct, PlainMultiplyBitsOverTheWholeRange)
{
    const std::vector<double> x = sweptDoubles(20000);
    int differences = 0;
    for (std::size_t k = 0; k + 1 < x.size(); ++k) {
        if (!sameBitsAnyNaN(plainProduct(x[k], x[k + 1]), linear_exact::product(x[k], x[k + 1]))) {
            ++differences;
        }
    }
    EXPECT_EQ(differences, 0);
}

#if LINEAR_EXACT_LANES

// Every lane of laneProducts against product of that lane, for a scalar and
// for lanes as the second operand.
template <class V> void expectLaneProducts(const std::vector<double>& x)
{
    constexpr int kLanes = sizeof(V) / sizeof(double);
    for (std::size_t k = 0; k + 2 * kLanes < x.size(); k += kLanes) {
        V a, b;
        std::memcpy(&a, &x[k], sizeof a);
        std::memcpy(&b, &x[k + kLanes], sizeof b);
        const double s = x[k + 2 * kLanes];
        const V byLanes = linear_exact::laneProducts(a, b);
        const V byScalar = linear_exact::laneProducts(a, s);
        for (int i = 0; i < kLanes; ++i) {
            ASSERT_TRUE(sameBitsAnyNaN(plainProduct(a[i], b[i]), byLanes[i])) << k << " " << i;
            ASSERT_TRUE(sameBitsAnyNaN(plainProduct(a[i], s), byScalar[i])) << k << " " << i;
        }
    }
}

// The table's operands in every lane, the scalar ones spread over the lanes.
template <class V> void expectLaneCases()
{
    constexpr int kLanes = sizeof(V) / sizeof(double);
    for (const ProductCase& c : kCases) {
        SCOPED_TRACE(c.what);
        V a, b;
        for (int i = 0; i < kLanes; ++i) {
            a[i] = c.a;
            b[i] = c.b;
        }
        const V byLanes = linear_exact::laneProducts(a, b);
        const V byScalar = linear_exact::laneProducts(a, c.b);
        for (int i = 0; i < kLanes; ++i) {
            EXPECT_TRUE(expectedBits(c.expected, byLanes[i])) << "lane " << i;
            EXPECT_TRUE(expectedBits(c.expected, byScalar[i])) << "lane " << i;
        }
    }
}

TEST(LinearExactProduct, EveryLaneAsProduct)
{
    const std::vector<double> x = sweptDoubles(6000);
    expectLaneCases<linear_exact::Lanes2>();
    expectLaneProducts<linear_exact::Lanes2>(x);
#if LINEAR_EXACT_LANES4
    expectLaneCases<linear_exact::Lanes4>();
    expectLaneProducts<linear_exact::Lanes4>(x);
#endif
#if LINEAR_EXACT_LANES8
    expectLaneCases<linear_exact::Lanes8>();
    expectLaneProducts<linear_exact::Lanes8>(x);
#endif
}

#endif

} // namespace
