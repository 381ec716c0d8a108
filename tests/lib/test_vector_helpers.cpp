// Indexing, component-wise Min, Max, Clamp and Lerp of both vector types, and
// the homogeneous VectorR4 of a VectorR3 and back. The expected values are
// worked out by hand: the comparisons on each component, and for Lerp and the
// divide the few rounded products of the stated order.

#include "linearr4.h"
#include "linearr4_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

using r4test::kInf;
using r4test::kNaN;

namespace {

void expectVector3(const VectorR3& v, double x, double y, double z)
{
    EXPECT_BITS(v.x, x);
    EXPECT_BITS(v.y, y);
    EXPECT_BITS(v.z, z);
}

// One component's operands and both results: a row of the tables below is
// put in each component in turn, so that every component's own comparison
// is checked.
struct MinMaxRow {
    double u, v, min, max;
};

const MinMaxRow kMinMax[] = {
    {1, 2, 1, 2},
    {2, 1, 1, 2},
    {3, 3, 3, 3},
    // On a tie the second operand: the zero of v's sign both ways.
    {0.0, -0.0, -0.0, -0.0},
    {-0.0, 0.0, 0.0, 0.0},
    // A NaN fails the comparison: v's component, which is the NaN when v has it.
    {kNaN, 1, 1, 1},
    {1, kNaN, kNaN, kNaN},
    {-kInf, kInf, -kInf, kInf},
    {-1e-300, 1e-300, -1e-300, 1e-300},
};

// The row in component k, the other components 0 against 0.
VectorR3 withComponent3(int k, double value)
{
    VectorR3 v;
    v[k] = value;
    return v;
}

VectorR4 withComponent4(int k, double value)
{
    VectorR4 v;
    v[k] = value;
    return v;
}

TEST(VectorMinMax, EachComponentComparesOnItsOwn)
{
    for (const MinMaxRow& row : kMinMax) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message()
                         << "VectorR3 component " << k << ": " << row.u << ", " << row.v);
            const VectorR3 u = withComponent3(k, row.u);
            const VectorR3 v = withComponent3(k, row.v);
            EXPECT_BITS(Min(u, v)[k], row.min);
            EXPECT_BITS(Max(u, v)[k], row.max);
            // The other components: 0 against 0, v's zero.
            EXPECT_BITS(Min(u, v)[(k + 1) % 3], 0.0);
            EXPECT_BITS(Max(u, v)[(k + 2) % 3], 0.0);
        }
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message()
                         << "VectorR4 component " << k << ": " << row.u << ", " << row.v);
            const VectorR4 u = withComponent4(k, row.u);
            const VectorR4 v = withComponent4(k, row.v);
            EXPECT_BITS(Min(u, v)[k], row.min);
            EXPECT_BITS(Max(u, v)[k], row.max);
            EXPECT_BITS(Min(u, v)[(k + 1) % 4], 0.0);
            EXPECT_BITS(Max(u, v)[(k + 3) % 4], 0.0);
        }
    }
}

struct ClampRow {
    double v, lo, hi, expected;
};

const ClampRow kClamp[] = {
    {0.5, 0, 1, 0.5},
    {5, 0, 1, 1},
    {-5, 0, 1, 0},
    {0, 0, 1, 0},
    {1, 0, 1, 1},
    // A NaN in v stays; a NaN bound is passed over.
    {kNaN, 0, 1, kNaN},
    {0.5, kNaN, 1, 0.5},
    {2, kNaN, 1, 1},
    {0.5, 0, kNaN, 0.5},
    {-1, 0, kNaN, 0},
    {kNaN, kNaN, kNaN, kNaN},
    // lo above hi gives hi.
    {0, 2, 1, 1},
    {5, 2, 1, 1},
    // Zeros: a tie keeps v's zero, so both signs come through a [0, 0] clamp.
    {-0.0, 0.0, 1, -0.0},
    {0.0, -0.0, 1, 0.0},
    {-0.0, 0.0, 0.0, -0.0},
    {kInf, 0, 1, 1},
    {-kInf, -kInf, kInf, -kInf},
};

TEST(VectorClamp, EachComponentBetweenItsBounds)
{
    for (const ClampRow& row : kClamp) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << "VectorR3 component " << k << ": " << row.v
                                            << " in [" << row.lo << ", " << row.hi << "]");
            const VectorR3 c = Clamp(withComponent3(k, row.v), withComponent3(k, row.lo),
                                     withComponent3(k, row.hi));
            EXPECT_BITS(c[k], row.expected);
            EXPECT_BITS(c[(k + 1) % 3], 0.0);
        }
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "VectorR4 component " << k << ": " << row.v
                                            << " in [" << row.lo << ", " << row.hi << "]");
            const VectorR4 c = Clamp(withComponent4(k, row.v), withComponent4(k, row.lo),
                                     withComponent4(k, row.hi));
            EXPECT_BITS(c[k], row.expected);
            EXPECT_BITS(c[(k + 1) % 4], 0.0);
        }
    }
}

struct LerpRow {
    double a, b, t, expected;
};

const LerpRow kLerp[] = {
    {0, 10, 0.25, 2.5},
    {10, 20, 0.25, 12.5},
    {-4, 4, 0.75, 2},
    // The ends exactly: a + t·(b - a) would give 0.9000000000000001 at t = 1.
    {0.3, 0.9, 1, 0.9},
    {0.3, 0.9, 0, 0.3},
    {0.2, 0.9, 1, 0.9},
    // Outside [0, 1]: s = 1 - 2 = -1.
    {0, 10, 2, 20},
    {1, 3, -1, -1},
    // Zeros: (+0)·3 + 1·(-0) is +0, not b's -0; equal signs stay.
    {3, -0.0, 1, 0.0},
    {-3, -0.0, 1, -0.0},
    {-0.0, 5, 0, 0.0},
    // The other endpoint infinite: 0·∞ is NaN even at its weight 0.
    {kInf, 1, 1, kNaN},
    {1, kInf, 0, kNaN},
    {kInf, 1, 0.5, kInf},
    {kNaN, 1, 1, kNaN},
};

TEST(VectorLerp, EachComponentBlendsItsEnds)
{
    for (const LerpRow& row : kLerp) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << "VectorR3 component " << k << ": " << row.a << " to "
                                            << row.b << " at " << row.t);
            const VectorR3 l = Lerp(withComponent3(k, row.a), withComponent3(k, row.b), row.t);
            EXPECT_BITS(l[k], row.expected);
        }
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "VectorR4 component " << k << ": " << row.a << " to "
                                            << row.b << " at " << row.t);
            const VectorR4 l = Lerp(withComponent4(k, row.a), withComponent4(k, row.b), row.t);
            EXPECT_BITS(l[k], row.expected);
        }
    }
}

TEST(VectorLerp, OneWeightForAllComponents)
{
    // s = 1 - 0.1 rounded once (to 0.9); each component s·a + 0.1·b, each
    // product and the sum rounded on their own (this file is built without
    // contraction).
    const double s = 1 - 0.1;
    const VectorR3 l = Lerp(VectorR3(1, 2, 3), VectorR3(11, 12, 13), 0.1);
    expectVector3(l, s * 1 + 0.1 * 11, s * 2 + 0.1 * 12, s * 3 + 0.1 * 13);
    const VectorR4 m = Lerp(VectorR4(1, 2, 3, 4), VectorR4(11, 12, 13, 14), 0.1);
    r4test::expectVector(m, s * 1 + 0.1 * 11, s * 2 + 0.1 * 12, s * 3 + 0.1 * 13, s * 4 + 0.1 * 14);
}

TEST(VectorIndex, ReadsAndWritesTheComponents)
{
    VectorR3 v(1.5, -2, 0.25);
    const VectorR3& c = v;
    EXPECT_EQ(&v[0], &v.x);
    EXPECT_EQ(&v[1], &v.y);
    EXPECT_EQ(&v[2], &v.z);
    EXPECT_EQ(&c[0], &v.x);
    EXPECT_EQ(&c[1], &v.y);
    EXPECT_EQ(&c[2], &v.z);
    v[std::size_t{1}] = 7;
    v[static_cast<unsigned char>(2)] = -0.0;
    v[0L] = 3;
    expectVector3(v, 3, 7, -0.0);

    VectorR4 p(1, 2, 3, 4);
    const VectorR4& d = p;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d[k], k + 1.0);
    }
    EXPECT_EQ(&p[3], &p.w);
    EXPECT_EQ(&d[std::uint64_t{2}], &p.z);
    p[3] = 0.5;
    r4test::expectVector(p, 1, 2, 3, 0.5);
}

TEST(VectorR3Setters, SetUnitZ)
{
    VectorR3 v(7, -8, kNaN);
    EXPECT_EQ(&v.SetUnitZ(), &v);
    expectVector3(v, 0, 0, 1);
}

TEST(VectorR4Homogeneous, FromAVectorR3AndBack)
{
    constexpr VectorR4 point(VectorR3(1, 2, 3), 1.0);
    static_assert(point.x == 1 && point.y == 2 && point.z == 3 && point.w == 1,
                  "built at compile time");
    r4test::expectVector(VectorR4(VectorR3(-0.0, kInf, 5), 0.0), -0.0, kInf, 5, 0.0);
    expectVector3(VectorR4(1.5, -0.0, kNaN, 9).Xyz(), 1.5, -0.0, kNaN);
}

struct DivideRow {
    VectorR4 p;
    double x, y, z;
};

TEST(VectorR4Homogeneous, DivideByOneReciprocal)
{
    const DivideRow rows[] = {
        {VectorR4(2, 4, -6, 2), 1, 2, -3},
        {VectorR4(-1, 0.5, 8, -0.5), 2, -1, -16},
        // 3·(1/5): 1/5 rounds up, so 0.6000000000000001, not 3/5 = 0.6.
        {VectorR4(3, 4, 0, 5), 0.6000000000000001, 0.8, 0},
        // w = ±0: r = ±∞, and 0·∞ is NaN.
        {VectorR4(1, -2, 0, 0.0), kInf, -kInf, kNaN},
        {VectorR4(1, -2, 0, -0.0), -kInf, kInf, kNaN},
        {VectorR4(1, -2, 0, kInf), 0, -0.0, 0},
        {VectorR4(1, -2, 0, kNaN), kNaN, kNaN, kNaN},
        // The smallest subnormal's reciprocal overflows.
        {VectorR4(1e-300, 0, 0, 4.9e-324), kInf, kNaN, kNaN},
    };
    for (const DivideRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "w = " << row.p.w);
        const VectorR3 v = row.p.PerspectiveDivide();
        expectVector3(v, row.x, row.y, row.z);
        const VectorR3 quotient = row.p.Xyz() / row.p.w;
        expectVector3(v, quotient.x, quotient.y, quotient.z);
    }
}

} // namespace
