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
