#include "linearr3.h"
#include "linearr3_test_support.h"

#include <gtest/gtest.h>

#include <limits>

using r3test::expectSameVector;
using r3test::expectVector;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct VectorPairCase {
    VectorR3 u, v;
    double s;
    VectorR3 difference, negated, scaled, cross;
    double dot;
};

// Small integers and halves, so every expected value is exact and can be
// checked by hand.
const VectorPairCase kPairCases[] = {
    {{1, 0, 0}, {0, 1, 0}, 2, {1, -1, 0}, {-1, -0.0, -0.0}, {2, 0, 0}, {0, 0, 1}, 0},
    {{1, 2, 3}, {4, 5, 6}, -1, {-3, -3, -3}, {-1, -2, -3}, {-1, -2, -3}, {-3, 6, -3}, 32},
    {{1.5, -2, 0.25},
     {0.5, 4, -3},
     4,
     {1, -6, 3.25},
     {-1.5, 2, -0.25},
     {6, -8, 1},
     {5, 4.625, 7},
     -8},
    {{0, 0, 0}, {7, -8, 9}, 0.5, {-7, 8, -9}, {-0.0, -0.0, -0.0}, {0, 0, 0}, {0, 0, -0.0}, 0},
    {{2, 4, 6}, {1, 2, 3}, 0, {1, 2, 3}, {-2, -4, -6}, {0, 0, 0}, {0, 0, 0}, 28},
};

TEST(VectorR3Values, DifferenceNegationScaleDotCross)
{
    int index = 0;
    for (const VectorPairCase& c : kPairCases) {
        SCOPED_TRACE(testing::Message() << "case " << index++);
        expectSameVector(c.u - c.v, c.difference);
        expectSameVector(-c.u, c.negated);
        expectSameVector(c.u * c.s, c.scaled);
        expectSameVector(Cross(c.u, c.v), c.cross);
        EXPECT_BITS(Dot(c.u, c.v), c.dot);
    }
}

TEST(VectorR3Values, ValueFormsMatchTheOperatorsTheyName)
{
    // v * s and s * v, Dot and ^, Cross and *= give the same bits, also where
    // rounding happens and on infinities and NaNs.
    r3test::Random random(20261224);
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(testing::Message() << "draw " << k);
        VectorR3 u = random.vector(-10, 10);
        const VectorR3 v = random.vector(-10, 10);
        double s = random.uniform(-3, 3);
        if (k % 10 == 1) {
            u.y = kInf;
        } else if (k % 10 == 2) {
            s = kNaN;
        }
        expectSameVector(u * s, s * u);
        EXPECT_BITS(Dot(u, v), u ^ v);
        VectorR3 inPlace = u;
        inPlace *= v;
        expectSameVector(Cross(u, v), inPlace);
    }
}

TEST(VectorR3Values, CrossOfAVectorWithItselfIsZero)
{
    // Unlike v *= v, which reads components it has already replaced.
    const VectorR3 v(1, 2, 3);
    expectVector(Cross(v, v), 0, 0, 0);
    VectorR3 inPlace = v;
    inPlace *= inPlace;
    expectVector(inPlace, 0, -3, -3);
    // An overflowing product gives infinity minus infinity.
    const VectorR3 huge(1e300, 1e300, 1);
    EXPECT_TRUE(std::isnan(Cross(huge, huge).z));
}

TEST(VectorR3Values, EqualityComparesComponents)
{
    const struct {
        VectorR3 u, v;
        bool equal;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},
        {{0, -0.0, 0}, {-0.0, 0, 0}, true},
        {{1, 2, 3}, {1, 2, 3.0000000000000004}, false},
        {{1, 2, 3}, {3, 2, 1}, false},
        {{kInf, 0, 0}, {kInf, 0, 0}, true},
        {{kNaN, 0, 0}, {kNaN, 0, 0}, false},
        {{1, kNaN, 3}, {1, 2, 3}, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.u == c.v, c.equal) << "case " << index;
        EXPECT_EQ(c.u != c.v, !c.equal) << "case " << index;
        ++index;
    }
    const VectorR3 withNaN(0, 0, kNaN);
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
}

} // namespace

namespace {

using r3test::fromRows;

struct MapOnVectorCase {
    LinearMapR3 a;
    VectorR3 v, product, transposeProduct;
};

TEST(MapsOnVectors, MapAndTransposeTimesVector)
{
    const MapOnVectorCase cases[] = {
        {fromRows(1, 2, 3, 4, 5, 6, 7, 8, 10), {1, -1, 2}, {5, 11, 19}, {11, 13, 17}},
        {fromRows(2, 0, 0, 0, 3, 0, 0, 0, 4), {1, 1, 1}, {2, 3, 4}, {2, 3, 4}},
        {fromRows(0, 1, 0, 0, 0, 1, 1, 0, 0), {1, 2, 3}, {2, 3, 1}, {3, 1, 2}},
        {fromRows(1, 2, 3, 4, 5, 6, 7, 8, 9), {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        // (1 + 2^-30)(1 - 2^-30) rounds to 1; kept unrounded in a fused sum
        // it would leave -2^-60 in the first two components of Aᵀv.
        {fromRows(1 + 0x1p-30, 0, 0, 1, 1, 0, 0, 1 + 0x1p-30, 1),
         {1 - 0x1p-30, -1, 1 - 0x1p-30},
         {1, -0x1p-30, -0x1p-29},
         {0, 0, 1 - 0x1p-30}},
    };
    int index = 0;
    for (const MapOnVectorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << index++);
        expectSameVector(c.a * c.v, c.product);
        expectSameVector(TransposeTimes(c.a, c.v), c.transposeProduct);
        expectSameVector(TransposeTimes(c.a, c.v), r3test::transposed(c.a) * c.v);
    }
}

TEST(MapsOnVectors, RotationAndItsInverse)
{
    // A quarter turn about z, exactly: x goes to y, and the transpose undoes it.
    RotationMapR3 quarter(0, 1, 0, -1, 0, 0, 0, 0, 1);
    expectVector(quarter * VectorR3(1, 0, 0), 0, 1, 0);
    expectVector(quarter * VectorR3(0, 1, 0), -1, 0, 0);
    expectVector(TransposeTimes(quarter, VectorR3(0, 1, 0)), 1, 0, 0);

    r3test::Random random(11);
    for (int k = 0; k < 50; ++k) {
        const RotationMapR3 r = RotationAxisAngle(random.uniform(-3, 3), random.unitVector());
        const VectorR3 v = random.vector(-4, 4);
        EXPECT_LT(r3test::distance(TransposeTimes(r, r * v), v), 1e-14) << "draw " << k;
        // The general map with the same entries gives the same bits.
        expectSameVector(r * v, LinearMapR3(r) * v);
    }
}

TEST(MapsOnVectors, SpecialValuesFollowTheOrdinaryRules)
{
    const LinearMapR3 a = fromRows(1, 0, 0, 0, 1, 0, 0, 0, 1);
    const VectorR3 withInf(kInf, 1, 2);
    // 0·∞ is a NaN, so every row that does not pick x up is a NaN.
    const VectorR3 r = a * withInf;
    EXPECT_EQ(r.x, kInf);
    EXPECT_TRUE(std::isnan(r.y));
    EXPECT_TRUE(std::isnan(r.z));
    const VectorR3 t = TransposeTimes(a, VectorR3(1, kNaN, 2));
    EXPECT_TRUE(std::isnan(t.x) && std::isnan(t.y) && std::isnan(t.z));
}

TEST(AffineOnVectors, PointsAndDirections)
{
    const AffineMapR3 a(1, 4, 7, 2, 5, 8, 3, 6, 10, 10, 20, 30);
    expectVector(a * VectorR3(1, -1, 2), 15, 31, 49);
    expectVector(a.TransformDirection(VectorR3(1, -1, 2)), 5, 11, 19);
    expectVector(a * VectorR3(), 10, 20, 30);
    expectVector(a.TransformDirection(VectorR3()), 0, 0, 0);

    // A point's image is the direction's image plus the translation, bit for
    // bit, and the linear part acts as the 3x3 map with the same entries.
    r3test::Random random(12);
    for (int k = 0; k < 100; ++k) {
        const LinearMapR3 l = random.matrix(-2, 2);
        const VectorR3 t = random.vector(-10, 10);
        const AffineMapR3 m(l.m11, l.m21, l.m31, l.m12, l.m22, l.m32, l.m13, l.m23, l.m33, t.x, t.y,
                            t.z);
        const VectorR3 p = random.vector(-5, 5);
        SCOPED_TRACE(testing::Message() << "draw " << k);
        expectSameVector(m.TransformDirection(p), l * p);
        expectSameVector(m * p, l * p + t);
        expectSameVector(m * p, r3test::apply(m, p));
    }
}

TEST(AffineOnVectors, CompositionAppliesTheSecondMapFirst)
{
    // A scale by 2 then a shift by (1, 0, 0), and the other way round.
    const AffineMapR3 scale(2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0);
    const AffineMapR3 shift(1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0);
    const VectorR3 p(1, 1, 1);
    expectVector((shift * scale) * p, 3, 2, 2);
    expectVector(shift * (scale * p), 3, 2, 2);
    expectVector((scale * shift) * p, 4, 2, 2);
    // A direction ignores the shift.
    expectVector((shift * scale).TransformDirection(p), 2, 2, 2);
}

} // namespace
