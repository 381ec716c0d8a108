// The two error-free products of the library's own elementary functions:
// Dekker's product and the fused multiply-add give the same two doubles, the
// two copies of the functions built on them give the same bits, and the
// environment can keep Dekker's product.

#include "portable_dd.h"
#include "portable_product.h"
#include "value_table.h"

#include <portable_math.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <string>

namespace {

namespace dd = varnolo::portable_math::VARNOLO_PRODUCT_PATH::dd;

// A fixed generator of bit patterns (splitmix64): doubles are made from
// integers, so no arithmetic of this file's build can move an input.
class Bits {
public:
    explicit Bits(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }

    // A random significand and sign with the exponent uniform in [lo, hi].
    double withExponent(int lo, int hi)
    {
        const std::uint64_t r = next();
        const int e = lo + static_cast<int>(r % static_cast<std::uint64_t>(hi - lo + 1));
        const std::uint64_t word = (r & 0x8000000000000000u) |
                                   (static_cast<std::uint64_t>(e + 1023) << 52) | (next() >> 12);
        return dd::fromBits(word);
    }

private:
    std::uint64_t state_;
};

::testing::AssertionResult sameDD(dd::DD got, dd::DD want)
{
    if (dd::bitsOf(got.hi) == dd::bitsOf(want.hi) && dd::bitsOf(got.lo) == dd::bitsOf(want.lo)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << "got " << got.hi << " + " << got.lo
                                         << ", want " << want.hi << " + " << want.lo;
}

struct Product {
    double a;
    double b;
    double p;
    double e;
    const char* why;
};

TEST(ErrorFreeProduct, HandCheckedProducts)
{
    const Product cases[] = {
        {0x1.0000000000001p+0, 0x1.0000000000001p+0, 0x1.0000000000002p+0, 0x1p-104,
         "(1 + 2^-52)^2 = 1 + 2^-51 + 2^-104"},
        {0x1.fffffffffffffp-1, 0x1.fffffffffffffp-1, 0x1.ffffffffffffep-1, 0x1p-106,
         "(1 - 2^-53)^2 = 1 - 2^-52 + 2^-106"},
        {3.0, 0x1.5555555555555p-2, 1.0, -0x1p-54, "3 * fl(1/3) = 1 - 2^-54"},
        {0x1.0000000000001p+500, 0x1.0000000000001p+470, 0x1.0000000000002p+970, 0x1p+866,
         "near the top of the range"},
        {0x1.0000000000001p-500, 0x1.0000000000001p-469, 0x1.0000000000002p-969, 0x1p-1073,
         "the smallest products: the error term is a subnormal"},
        {-0x1.0000000000001p+0, 0x1.0000000000001p+0, -0x1.0000000000002p+0, -0x1p-104, "signs"},
        {0.0, 0x1.0000000000001p+0, 0.0, 0.0, "zero"},
    };
    for (const Product& c : cases) {
        EXPECT_TRUE(sameDD(dd::twoProdSplit(c.a, c.b), {c.p, c.e})) << "split: " << c.why;
        EXPECT_TRUE(sameDD(dd::twoProdFused(c.a, c.b), {c.p, c.e})) << "fused: " << c.why;
        if (c.a == c.b) {
            EXPECT_TRUE(sameDD(dd::twoSquareSplit(c.a), {c.p, c.e})) << "square: " << c.why;
        }
    }
}

// Across the whole range where Dekker's product is exact: operands below
// 2^995, products from 2^-969 up, operand exponents as far apart as that
// allows.
TEST(ErrorFreeProduct, SplitEqualsFusedOverTheRange)
{
    struct Range {
        int aLo, aHi, bLo, bHi;
        const char* why;
    };
    const Range ranges[] = {
        {-2, 2, -2, 2, "near 1"},
        {-484, 480, -484, 480, "both anywhere the product stays in range"},
        {900, 994, -1000, -100, "a huge, b tiny"},
        {-1000, -900, 100, 994, "a tiny, b huge"},
        {-485, -484, -485, -484, "products just above 2^-969"},
        {497, 511, 497, 511, "products just below overflow"},
    };
    Bits bits(22);
    for (const Range& r : ranges) {
        int checked = 0;
        for (int i = 0; i < 100000; ++i) {
            const double a = bits.withExponent(r.aLo, r.aHi);
            const double b = bits.withExponent(r.bLo, r.bHi);
            const double p = dd::absBits(a * b);
            if (p < 0x1p-969 || p > 0x1.fffffffffffffp+1023) {
                continue;
            }
            ++checked;
            ASSERT_TRUE(sameDD(dd::twoProdSplit(a, b), dd::twoProdFused(a, b)))
                << r.why << std::hexfloat << ": " << a << " * " << b;
            if (r.aLo == r.bLo && r.aHi == r.bHi) {
                ASSERT_TRUE(sameDD(dd::twoSquareSplit(a), dd::twoProdFused(a, a)))
                    << r.why << std::hexfloat << ": " << a << "^2";
            }
        }
        EXPECT_GT(checked, 50000) << r.why;
    }
}

TEST(ProductPath, FollowsTheProcessorAndTheEnvironment)
{
    const std::string path = varnolo::portable_math::ProductPath();
    const char* forced = std::getenv("VARNOLO_PORTABLE_PRODUCT");
#if defined(VARNOLO_FUSED_PRODUCT)
    EXPECT_EQ(path, "fused") << "a build with FMA enabled has only the fused copy";
#elif defined(VARNOLO_PRODUCT_COPIES)
    if (forced != nullptr && std::strcmp(forced, "split") == 0) {
        EXPECT_EQ(path, "split");
    } else {
        __builtin_cpu_init();
        EXPECT_EQ(path, __builtin_cpu_supports("fma") ? "fused" : "split");
    }
#else
    (void)forced;
    EXPECT_EQ(path, "split") << "no fused instruction on this target";
#endif
}

#if defined(VARNOLO_PRODUCT_COPIES)
namespace copies = varnolo::portable_math;

// Both copies on the same inputs, bit for bit (any NaN matches NaN): every
// range that reaches another step of the functions, where most products are.
TEST(ProductCopies, GiveTheSameBits)
{
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("fma")) {
        GTEST_SKIP() << "the processor has no FMA: the fused copy cannot run";
    }
    struct Unary {
        double (*fused)(double);
        double (*split)(double);
        const char* name;
        int lo, hi;
    };
    const Unary unary[] = {
        {copies::fused_product::sin, copies::split_product::sin, "sin", -30, 1023},
        {copies::fused_product::cos, copies::split_product::cos, "cos", -30, 1023},
        {copies::fused_product::tan, copies::split_product::tan, "tan", -30, 1023},
        {copies::fused_product::sin, copies::split_product::sin, "sin, |x| < 2^30", 18, 30},
        {copies::fused_product::tan, copies::split_product::tan, "tan, |x| < 2^30", 18, 30},
        {copies::fused_product::exp, copies::split_product::exp, "exp", -60, 9},
        {copies::fused_product::log, copies::split_product::log, "log", -1022, 1023},
    };
    Bits bits(23);
    for (const Unary& f : unary) {
        for (int i = 0; i < 20000; ++i) {
            const double x = bits.withExponent(f.lo, f.hi);
            ASSERT_TRUE(same(f.fused(x), f.split(x))) << f.name << std::hexfloat << "(" << x << ")";
        }
    }
    // log of subnormals and exp with subnormal results.
    for (int i = 0; i < 20000; ++i) {
        const double tiny = dd::fromBits(bits.next() >> 12);
        ASSERT_TRUE(same(copies::fused_product::log(tiny), copies::split_product::log(tiny)))
            << std::hexfloat << "log(" << tiny << ")";
        const double x = -708.0 - 37.0 * static_cast<double>(bits.next() >> 11) * 0x1p-53;
        ASSERT_TRUE(same(copies::fused_product::exp(x), copies::split_product::exp(x)))
            << std::hexfloat << "exp(" << x << ")";
    }
    // atan2 with the ratio of the two from 1 down to far below 2^-60.
    for (int i = 0; i < 40000; ++i) {
        const int apart = static_cast<int>(bits.next() % 1100);
        const double x = bits.withExponent(-40, 40);
        const double y = bits.withExponent(-40, 40) *
                         dd::fromBits(static_cast<std::uint64_t>(1023 - apart / 2) << 52);
        ASSERT_TRUE(same(copies::fused_product::atan2(y, x), copies::split_product::atan2(y, x)))
            << std::hexfloat << "atan2(" << y << ", " << x << ")";
    }
}
#endif

} // namespace
