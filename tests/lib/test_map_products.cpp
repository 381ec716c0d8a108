// The products of two maps as values (3x3, 4x4, affine), inline in the
// including program, against hand-computed entries and against the same
// products compiled in the library.
#include "linearr3.h"
#include "linearr3_test_support.h"
#include "linearr4.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// 1 + 2^-30: its square rounds to 1 + 2^-29, so a sum that fuses the square
// with -(1 + 2^-30) gives 2^-30 + 2^-60 instead of 2^-30.
const double kOnePlus = 1.0 + 0x1.0p-30;
const double kE = 0x1.0p-30;

testing::AssertionResult sameEntries(const double* actual, const double* expected, int n)
{
    for (int k = 0; k < n; ++k) {
        if (!sameBitsAnyNaN(actual[k], expected[k])) {
            return testing::AssertionFailure()
                   << "entry " << k << " (in storage order) is " << r3test::show(actual[k])
                   << ", expected " << r3test::show(expected[k]);
        }
    }
    return testing::AssertionSuccess();
}

// Entries given row by row.
LinearMapR4 map4FromRows(const double (&r)[16])
{
    return LinearMapR4(r[0], r[4], r[8], r[12], r[1], r[5], r[9], r[13], r[2], r[6], r[10], r[14],
                       r[3], r[7], r[11], r[15]);
}

// A case: both factors and the product, entries by rows.
struct Case3 {
    const char* label;
    double a[9], b[9], ab[9];
};

// Every entry of A is 1 + 2^-30 in the first case; each column of B puts
// the square in another term, so that any product fused into the sum shows.
const Case3 kCases3[] = {
    {"rounded squares",
     {kOnePlus, kOnePlus, kOnePlus, kOnePlus, kOnePlus, kOnePlus, kOnePlus, kOnePlus, kOnePlus},
     {kOnePlus, -1, 0, -1, kOnePlus, -1, 0, 0, kOnePlus},
     {kE, kE, kE, kE, kE, kE, kE, kE, kE}},
    {"negative zeros",
     {-0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0},
     {1, 0, 0, 0, 1, 0, 0, 0, 1},
     {-0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0}},
    {"overflow",
     {1e300, 0, 0, 0, 1e300, 0, 0, 0, 1e300},
     {1e300, 0, 0, 0, -1e300, 0, 0, 0, 2},
     {kInf, 0, 0, 0, -kInf, 0, 0, 0, 2e300}},
    {"infinity times zero",
     {kInf, 0, 0, 0, 1, 0, 0, 0, 1},
     {0, 1, 0, 1, 0, 0, 0, 0, 1},
     {kNaN, kInf, kNaN, 1, 0, 0, 0, 0, 1}},
};

TEST(MapProducts, Table3x3)
{
    for (const Case3& c : kCases3) {
        const LinearMapR3 A = r3test::fromRows(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5],
                                               c.a[6], c.a[7], c.a[8]);
        const LinearMapR3 B = r3test::fromRows(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5],
                                               c.b[6], c.b[7], c.b[8]);
        const LinearMapR3 expected = r3test::fromRows(c.ab[0], c.ab[1], c.ab[2], c.ab[3], c.ab[4],
                                                      c.ab[5], c.ab[6], c.ab[7], c.ab[8]);
        const LinearMapR3 P = A * B;
        EXPECT_TRUE(sameEntries(&P.m11, &expected.m11, 9)) << c.label;
        const RotationMapR3 RA(A.m11, A.m21, A.m31, A.m12, A.m22, A.m32, A.m13, A.m23, A.m33);
        const RotationMapR3 RB(B.m11, B.m21, B.m31, B.m12, B.m22, B.m32, B.m13, B.m23, B.m33);
        const RotationMapR3 R = RA * RB;
        EXPECT_TRUE(sameEntries(&R.m11, &expected.m11, 9)) << c.label << " (rotation maps)";
    }
}

TEST(MapProducts, Table4x4)
{
    // A: every entry 1 + 2^-30; column j of B holds the square's partner in
    // term j, so that every entry is 2^-30 when no product is fused.
    double a[16], b[16], e[16];
    for (int k = 0; k < 16; ++k) {
        a[k] = kOnePlus;
        e[k] = kE;
    }
    const double bRows[16] = {kOnePlus, -1, 0,        0,  -1, kOnePlus, -1, 0,
                              0,        0,  kOnePlus, -1, 0,  0,        0,  kOnePlus};
    for (int k = 0; k < 16; ++k) {
        b[k] = bRows[k];
    }
    const LinearMapR4 P = map4FromRows(a) * map4FromRows(b);
    const LinearMapR4 expected = map4FromRows(e);
    EXPECT_TRUE(sameEntries(&P.m11, &expected.m11, 16)) << "rounded squares";

    // -0 times the identity: each sum is -0 + -0 (+ ...), which stays -0.
    for (int k = 0; k < 16; ++k) {
        a[k] = -0.0;
        b[k] = (k % 5 == 0) ? 1.0 : 0.0;
        e[k] = -0.0;
    }
    const LinearMapR4 Z = map4FromRows(a) * map4FromRows(b);
    EXPECT_TRUE(sameEntries(&Z.m11, e, 16)) << "negative zeros";

    // Overflow on the diagonal, 0·1e300 = 0 off it, ∞·0 a NaN in row 3.
    const double dRows[16] = {1e300, 0, 0, 0, 0, 1e300, 0, 0, 0, 0, kInf, 0, 0, 0, 0, 1};
    const double fRows[16] = {1e300, 0, 0, 0, 0, -1e300, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1};
    const double pRows[16] = {kInf, 0, 0, 0, 0, -kInf, 0, 0, kNaN, kNaN, kInf, kInf, 0, 0, 0, 1};
    const LinearMapR4 D = map4FromRows(dRows) * map4FromRows(fRows);
    const LinearMapR4 expectedD = map4FromRows(pRows);
    EXPECT_TRUE(sameEntries(&D.m11, &expectedD.m11, 16)) << "overflow";
}

// Rows of the linear part, then the translation.
AffineMapR3 affineFromRows(const double (&r)[12])
{
    return AffineMapR3(r[0], r[4], r[8], r[1], r[5], r[9], r[2], r[6], r[10], r[3], r[7], r[11]);
}

TEST(MapProducts, TableAffine)
{
    // As for the 3x3 maps; the translation of B is (1 + 2^-30, -1, 0), so
    // L_A·t_B is 2^-30 in every row before t_A = (1, 2, 4) is added.
    const double aRows[12] = {kOnePlus, kOnePlus, kOnePlus, 1,        kOnePlus, kOnePlus,
                              kOnePlus, 2,        kOnePlus, kOnePlus, kOnePlus, 4};
    const double bRows[12] = {kOnePlus, -1, 0, kOnePlus, -1, kOnePlus, -1, -1, 0, 0, kOnePlus, 0};
    const double abRows[12] = {kE, kE, kE, 1 + kE, kE, kE, kE, 2 + kE, kE, kE, kE, 4 + kE};
    const AffineMapR3 P = affineFromRows(aRows) * affineFromRows(bRows);
    const AffineMapR3 expected = affineFromRows(abRows);
    EXPECT_TRUE(sameEntries(&P.m11, &expected.m11, 12)) << "rounded squares";

    // -0 everywhere in A, B the identity: -0 in every entry, the translation too.
    const double zRows[12] = {-0.0, -0.0, -0.0, -0.0, -0.0, -0.0,
                              -0.0, -0.0, -0.0, -0.0, -0.0, -0.0};
    const AffineMapR3 Z = affineFromRows(zRows) * AffineMapR3();
    EXPECT_TRUE(sameEntries(&Z.m11, zRows, 12)) << "negative zeros";
}

template <class Map, class Fill> void compareWithCompiled(Fill fill, int trials)
{
    r3test::Random random(0x9a7e5);
    for (int trial = 0; trial < trials; ++trial) {
        Map A, B;
        fill(random, A);
        fill(random, B);
        const Map inlineProduct = A * B;
        const Map compiled = linear_exact::compiledProduct(A, B);
        const int n = static_cast<int>(sizeof(Map) / sizeof(double));
        ASSERT_TRUE(sameEntries(&inlineProduct.m11, &compiled.m11, n)) << "trial " << trial;
    }
}

// Entries spread over many binades, with zeros of both signs, so that the
// products round, vanish, underflow and overflow.
template <class Map> void fillWide(r3test::Random& random, Map& M)
{
    double* m = &M.m11;
    for (std::size_t k = 0; k < sizeof(Map) / sizeof(double); ++k) {
        const double u = random.uniform(-1, 1);
        const int exponent = static_cast<int>(random.uniform(-600, 600));
        m[k] = (k % 7 == 3) ? -0.0 : std::ldexp(u, exponent);
    }
}

TEST(MapProducts, InlineMatchesCompiled)
{
    compareWithCompiled<LinearMapR3>(fillWide<LinearMapR3>, 500);
    compareWithCompiled<RotationMapR3>(fillWide<RotationMapR3>, 500);
    compareWithCompiled<LinearMapR4>(fillWide<LinearMapR4>, 500);
    compareWithCompiled<AffineMapR3>(fillWide<AffineMapR3>, 500);
}

// The result may be received by either operand, or the operand may be both.
template <class Map> void expectOperandsMayReceive(const Map& a, const Map& b)
{
    const int n = static_cast<int>(sizeof(Map) / sizeof(double));
    const Map ab = linear_exact::compiledProduct(a, b);
    const Map ba = linear_exact::compiledProduct(b, a);
    const Map aa = linear_exact::compiledProduct(a, a);
    Map x = a;
    x = x * b;
    EXPECT_TRUE(sameEntries(&x.m11, &ab.m11, n)) << "a = a * b";
    Map y = a;
    y = b * y;
    EXPECT_TRUE(sameEntries(&y.m11, &ba.m11, n)) << "a = b * a";
    Map z = a;
    z = z * z;
    EXPECT_TRUE(sameEntries(&z.m11, &aa.m11, n)) << "a = a * a";
}

TEST(MapProducts, OperandReceivesResult)
{
    r3test::Random random(0x5a3e);
    for (int trial = 0; trial < 20; ++trial) {
        LinearMapR3 a3, b3;
        LinearMapR4 a4, b4;
        AffineMapR3 af, bf;
        fillWide(random, a3);
        fillWide(random, b3);
        fillWide(random, a4);
        fillWide(random, b4);
        fillWide(random, af);
        fillWide(random, bf);
        expectOperandsMayReceive(a3, b3);
        expectOperandsMayReceive(a4, b4);
        expectOperandsMayReceive(af, bf);
    }
}

} // namespace
