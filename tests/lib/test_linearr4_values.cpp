/*
 * Checks VectorR4 operators and the LinearMapR4 product against hand-worked tables, then checks
 * different spellings of one operation against each other on random operands. The tables pin exact
 * answers, including the signs of zeros. The random loops start from constant seeds and trace the
 * draw number, so a failure points at one draw. Infinities and NaNs are mixed in because a
 * shortcut that skips zero terms or identical operands would change those results.
 */
#include "linearr4.h"
#include "linearr4_test_support.h"

#include <gtest/gtest.h>

#include <limits>

using r4test::expectSameVector;
using r4test::expectVector;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(VectorR4Values, CompoundOperatorsChain)
{
    VectorR4 v(1, 2, 3, 4);
    EXPECT_EQ(&(v += VectorR4(1, -2, 0.5, -4)), &v);
    expectVector(v, 2, 0, 3.5, 0);
    EXPECT_EQ(&(v *= -2), &v);
    // Zero times -2 is -0, so y and w change sign here.
    expectVector(v, -4, -0.0, -7, -0.0);
    (v += VectorR4(4, 0, 7, 0)) *= 0.25;
    // Adding +0 to -0 gives +0, so the last two steps leave positive zeros; the chain works
    // because += yields v itself.
    expectVector(v, 0, 0, 0, 0);
}

TEST(VectorR4Values, NegationScaleAndDot)
{
    // The second dot product is 0 - 0 + 3 - 3 = 0 and the third is 0.75 - 8 - 0.75 + 1 = -7.
    // Negation and a negative scale must flip the sign of zeros too.
    const struct {
        VectorR4 u, v;
        double s;
        VectorR4 negated, scaled;
        double dot;
    } cases[] = {
        {{1, 2, 3, 4}, {5, 6, 7, 8}, 2, {-1, -2, -3, -4}, {2, 4, 6, 8}, 70},
        {{0, -0.0, 1, -1}, {3, 3, 3, 3}, -0.5, {-0.0, 0, -1, 1}, {-0.0, 0, -0.5, 0.5}, 0},
        {{1.5, -2, 0.25, 8}, {0.5, 4, -3, 0.125}, 4, {-1.5, 2, -0.25, -8}, {6, -8, 1, 32}, -7},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << index++);
        expectSameVector(-c.u, c.negated);
        expectSameVector(c.u * c.s, c.scaled);
        EXPECT_BITS(Dot(c.u, c.v), c.dot);
    }
}

TEST(VectorR4Values, ValueFormsMatchTheOperatorsTheyName)
{
    r4test::Random random(20261224);
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(testing::Message() << "draw " << k);
        VectorR4 u = random.vector(-10, 10);
        const VectorR4 v = random.vector(-10, 10);
        double s = random.uniform(-3, 3);
        // One draw in ten gets an infinite component and another a NaN factor, so the paired forms
        // must also agree on special values.
        if (k % 10 == 1) {
            u.w = kInf;
        } else if (k % 10 == 2) {
            s = kNaN;
        }
        expectSameVector(u * s, s * u);
        EXPECT_BITS(Dot(u, v), u ^ v);
        VectorR4 scaled = u;
        scaled *= s;
        expectSameVector(scaled, s * u);
        VectorR4 sum = u;
        sum += v;
        expectSameVector(sum, u + v);
    }
}

TEST(VectorR4Values, EqualityComparesComponents)
{
    // Zeros of either sign compare equal and equal infinities match, but a NaN makes vectors
    // unequal. The third row differs only in the last bits of w, which rules out a tolerance.
    const struct {
        VectorR4 u, v;
        bool equal;
    } cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}, true},
        {{0, -0.0, 0, -0.0}, {-0.0, 0, 0, 0}, true},
        {{1, 2, 3, 4}, {1, 2, 3, 4.000000000000001}, false},
        {{1, 2, 3, 4}, {1, 2, 4, 3}, false},
        {{0, 0, 0, -kInf}, {0, 0, 0, -kInf}, true},
        {{0, 0, 0, kNaN}, {0, 0, 0, kNaN}, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.u == c.v, c.equal) << "case " << index;
        EXPECT_EQ(c.u != c.v, !c.equal) << "case " << index;
        ++index;
    }
    // An object holding a NaN differs even from itself, so == must not shortcut on identical
    // addresses.
    const VectorR4 withNaN(kNaN, 0, 0, 0);
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
}

} // namespace

namespace {

using r4test::expectRows;
using r4test::expectSameMatrix;
using r4test::fromRows;

TEST(MapProductR4, HandCheckedProducts)
{
    LinearMapR4 shift;
    shift.SetTranslation(1, 2, 3);
    const LinearMapR4 scale = fromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    // Scale first, then shift; and the other way round.
    expectRows(shift * scale, {2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 0, 0, 0, 1});
    // Here the offsets are scaled as well: (2·1, 3·2, 4·3) = (2, 6, 12).
    expectRows(scale * shift, {2, 0, 0, 2, 0, 3, 0, 6, 0, 0, 4, 12, 0, 0, 0, 1});
    expectRows(shift * shift, {1, 0, 0, 2, 0, 1, 0, 4, 0, 0, 1, 6, 0, 0, 0, 1});
    // The first entry of the square is 1·1 + 2·5 + 3·9 + 4·13 = 90.
    const LinearMapR4 counting = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    expectRows(counting * counting,
               {90, 100, 110, 120, 202, 228, 254, 280, 314, 356, 398, 440, 426, 484, 542, 600});
    expectSameMatrix(counting * LinearMapR4(Matrix4x4::Identity), counting);
}

TEST(MapProductR4, SameBitsAsInPlaceAndSafeOnOperands)
{
    r4test::Random random(4444);
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(testing::Message() << "draw " << k);
        const LinearMapR4 a = random.matrix(-3, 3);
        const LinearMapR4 b = random.matrix(-3, 3);
        LinearMapR4 inPlace = a;
        inPlace *= b;
        const LinearMapR4 value = a * b;
        expectSameMatrix(value, inPlace);
        expectSameMatrix(value, r4test::product(a, b));

        // Assigning the product over its left operand, then over its right one, must give the same
        // matrix as a fresh result.
        LinearMapR4 intoA = a;
        intoA = intoA * b;
        expectSameMatrix(intoA, value);
        LinearMapR4 intoB = b;
        intoB = a * intoB;
        expectSameMatrix(intoB, value);
        // Unlike a *= a, which reads rows it has already replaced.
        LinearMapR4 square = a;
        square = square * square;
        expectSameMatrix(square, r4test::product(a, a));
    }
}

TEST(MapProductR4, SpecialValuesFollowTheOrdinaryRules)
{
    LinearMapR4 a(Matrix4x4::Identity);
    a.m12 = std::numeric_limits<double>::infinity();
    const LinearMapR4 p = a * LinearMapR4(Matrix4x4::Identity);
    // Row 1 meets a 0·∞ in every column but the second.
    EXPECT_TRUE(std::isnan(p.m11));
    EXPECT_EQ(p.m12, kInf);
    EXPECT_TRUE(std::isnan(p.m13));
    // Row 2 holds no infinity, so it stays ordinary.
    EXPECT_EQ(p.m22, 1.0);
}

} // namespace
