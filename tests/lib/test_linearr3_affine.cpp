/*
 * Checks the affine map type on its memory layout, text output, composition and inverse. Fixed
 * decimal inputs pin results down to their rounding, while seeded random maps test the algebraic
 * laws within a tolerance. Literals are written row by row through a helper, because the
 * constructor takes the linear part by columns, whereas the object stores it by rows with the
 * translation at the end. Loops that walk the twelve entries by pointer rely on that layout, which
 * compile-time assertions fix in the storage test.
 */
#include "linearr3.h"
#include "linearr3_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <sstream>
#include <type_traits>

using r3test::expectSameAffine;
using r3test::fromRows;

namespace {

// An affine map from its three rows of the 3x4 matrix (linear part, then translation).
AffineMapR3 affineFromRows(double a11, double a12, double a13, double a14, double a21, double a22,
                           double a23, double a24, double a31, double a32, double a33, double a34)
{
    // The constructor wants columns, so the second argument passed is a21, not a12; the
    // translation column goes last.
    return AffineMapR3(a11, a21, a31, a12, a22, a32, a13, a23, a33, a14, a24, a34);
}

// Decimals such as 0.1 have no exact binary form, so products of these maps round and expose a
// change in the order of operations.
AffineMapR3 decimalA()
{
    return affineFromRows(0.1, 0.2, 0.3, 1.5, -0.7, 1.3, 0.9, -2.25, 2.2, -0.6, 0.35, 0.125);
}

AffineMapR3 decimalB()
{
    return affineFromRows(1.7, -0.3, 0.45, 0.3, 0.25, 0.8, -1.9, 0.7, -0.55, 1.1, 0.6, -1.1);
}

// Same linear part as decimalB, so decimalA() * decimalM() must have the linear entries of
// decimalA() * decimalB().
LinearMapR3 decimalM()
{
    return fromRows(1.7, -0.3, 0.45, 0.25, 0.8, -1.9, -0.55, 1.1, 0.6);
}

AffineMapR3 randomRigidMotion(r3test::Random& random)
{
    AffineMapR3 a(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
    // The range reaches slightly past pi on both sides, so every rotation about the axis can
    // occur.
    a.SetRotate(random.unitVector(), random.uniform(-3.2, 3.2));
    const VectorR3 t = random.vector(-5, 5);
    a.m14 = t.x;
    a.m24 = t.y;
    a.m34 = t.z;
    return a;
}

std::string text(const AffineMapR3& a)
{
    std::ostringstream os;
    os << a;
    return os.str();
}

} // namespace

TEST(AffineMapR3Storage, LinearPartByRowsThenTranslation)
{
    static_assert(sizeof(AffineMapR3) == 12 * sizeof(double), "nothing but the entries");
    static_assert(std::is_standard_layout<AffineMapR3>::value, "plain layout");
    static_assert(!std::is_polymorphic<AffineMapR3>::value, "no virtual operations");
    // The second stored double is m12 rather than m21, which is what makes the storage row by row.
    static_assert(offsetof(AffineMapR3, m12) == sizeof(double), "by rows");
    static_assert(offsetof(AffineMapR3, m14) == 9 * sizeof(double), "translation last");

    const AffineMapR3 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(a.m11, 1);
    EXPECT_EQ(a.m21, 2);
    EXPECT_EQ(a.m31, 3);
    EXPECT_EQ(a.m12, 4);
    EXPECT_EQ(a.m33, 9);
    EXPECT_EQ(a.m14, 10);
    EXPECT_EQ(a.m24, 11);
    EXPECT_EQ(a.m34, 12);
    // The arguments 1 to 12 come by columns, so m12 is 4 and lands at storage index 1, and m21 is
    // 2 and lands at index 3.
    const double stored[12] = {1, 4, 7, 2, 5, 8, 3, 6, 9, 10, 11, 12};
    const double* d = &a.m11;
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(d[k], stored[k]) << "storage index " << k;
    }
}

TEST(AffineMapR3Storage, SetLinearPartKeepsTranslation)
{
    AffineMapR3 a(0, 0, 0, 0, 0, 0, 0, 0, 0, -0.0, 11, 12);
    a.SetLinearPart(1, 2, 3, 4, 5, 6, 7, 8, 9);
    expectSameAffine(a, AffineMapR3(1, 2, 3, 4, 5, 6, 7, 8, 9, -0.0, 11, 12));
}

TEST(AffineMapR3Text, TranslationAfterSemicolon)
{
    EXPECT_EQ(text(AffineMapR3(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)),
              " <1, 4, 7; 10>\n <2, 5, 8; 11>\n <3, 6, 9; 12>\n");
    std::ostringstream os;
    os.precision(2);
    // Precision and fixed notation set on the stream must reach all the entries, the translation
    // included: 1/3 prints as 0.33 and 1e3 as 1000.00.
    os << std::fixed << affineFromRows(1.0 / 3.0, 0, 0, -1.5, 0, 1, 0, 0, 0, 0, 1, 1e3);
    EXPECT_EQ(os.str(), " <0.33, 0.00, 0.00; -1.50>\n <0.00, 1.00, 0.00; 0.00>\n"
                        " <0.00, 0.00, 1.00; 1000.00>\n");
}

TEST(AffineMapR3Compose, TranslationsInApplyOrder)
{
    // A only translates by (1, 2, 3); B swaps x and y, then adds (10, 0, 0). In A * B, B acts
    // first, giving (10, 0, 0) + (1, 2, 3) = (11, 2, 3). In B * A the swap turns (1, 2, 3) into
    // (2, 1, 3), and adding (10, 0, 0) gives (12, 1, 3).
    const AffineMapR3 A = affineFromRows(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3);
    const AffineMapR3 B = affineFromRows(0, 1, 0, 10, 1, 0, 0, 0, 0, 0, 1, 0);
    expectSameAffine(A * B, affineFromRows(0, 1, 0, 11, 1, 0, 0, 2, 0, 0, 1, 3));
    expectSameAffine(B * A, affineFromRows(0, 1, 0, 12, 1, 0, 0, 1, 0, 0, 1, 3));
}

TEST(AffineMapR3Compose, SumsInOrderTranslationLast)
{
    // The long digits record the rounding of one summation order. Entry m14 is 0.03 + 0.14 - 0.33
    // + 1.5, which is 1.34 on paper but 1.3399999999999999 here.
    const AffineMapR3 expectedAB =
        affineFromRows(0.05500000000000002, 0.4600000000000001, -0.15500000000000003,
                       1.3399999999999999, -1.36, 2.24, -2.2449999999999997, -2.54,
                       3.3975000000000004, -0.7550000000000001, 2.34, -0.019999999999999962);
    expectSameAffine(decimalA() * decimalB(), expectedAB);
    AffineMapR3 inPlace = decimalA();
    // The product overwrites its own left operand, so an entry replaced too early would spoil
    // those computed after it.
    inPlace *= decimalB();
    expectSameAffine(inPlace, expectedAB);

    // With a linear map on the right the translation is copied.
    expectSameAffine(decimalA() * decimalM(),
                     affineFromRows(0.05500000000000002, 0.4600000000000001, -0.15500000000000003,
                                    1.5, -1.36, 2.24, -2.2449999999999997, -2.25,
                                    3.3975000000000004, -0.7550000000000001, 2.34, 0.125));
    // On the left it maps the translation, with nothing added.
    expectSameAffine(decimalM() * decimalA(),
                     affineFromRows(1.37, -0.32, 0.39749999999999996, 3.2812499999999996, -4.715,
                                    2.23, 0.13000000000000012, -1.6625, 0.495, 0.9600000000000001,
                                    1.0350000000000001, -3.225));
}

TEST(AffineMapR3Compose, InPlaceMatchesProduct)
{
    r3test::Random random(4242);
    for (int i = 0; i < 200; ++i) {
        AffineMapR3 A(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        AffineMapR3 B = A;
        double* a = &A.m11;
        double* b = &B.m11;
        for (int k = 0; k < 12; ++k) {
            a[k] = random.uniform(-4, 4);
            b[k] = random.uniform(-4, 4);
        }
        AffineMapR3 inPlace = A;
        inPlace *= B;
        expectSameAffine(inPlace, A * B);

        const VectorR3 x = random.vector(-2, 2);
        // Composing first and applying step by step round differently, so these agree only within
        // a tolerance, not to the bit.
        EXPECT_LT(r3test::distance(r3test::apply(A * B, x), r3test::apply(A, r3test::apply(B, x))),
                  1e-12);
        const LinearMapR3 M = random.matrix(-2, 2);
        EXPECT_LT(r3test::distance(r3test::apply(A * M, x), r3test::apply(A, r3test::apply(M, x))),
                  1e-12);
        EXPECT_LT(r3test::distance(r3test::apply(M * B, x), r3test::apply(M, r3test::apply(B, x))),
                  1e-12);
    }
}

TEST(AffineMapR3Inverse, ScalingAndTranslation)
{
    const AffineMapR3 a = affineFromRows(2, 0, 0, 2, 0, 2, 0, 4, 0, 0, 2, 6);
    // The inverse translation is minus the inverse linear part applied to the old one: halving (2,
    // 4, 6) and negating gives (-1, -2, -3).
    expectSameAffine(a.Inverse(), affineFromRows(0.5, 0, 0, -1, 0, 0.5, 0, -2, 0, 0, 0.5, -3));
}

TEST(AffineMapR3Inverse, CofactorsOneReciprocal)
{
    // The determinant is 0.0995 + 0.445 - 0.732 = -0.1875, so m11 is its cofactor 0.995 divided by
    // that, about -5.3067. The translation then uses the inverted entries: m14 is -(-7.96 - 3 +
    // 0.14) = 10.82.
    const AffineMapR3 expected =
        affineFromRows(-5.306666666666667, 1.3333333333333333, 1.1199999999999999, 10.82,
                       -11.866666666666667, 3.333333333333333, 1.5999999999999999, 25.1,
                       13.013333333333335, -2.6666666666666665, -1.44, -25.340000000000003);
    const AffineMapR3 original = decimalA();
    const AffineMapR3 inverse = original.Inverse();
    expectSameAffine(inverse, expected);
    expectSameAffine(original, decimalA()); // Inverse leaves the map alone

    AffineMapR3 inverted = decimalA();
    // Invert changes the map itself and returns a reference to it, so calls can be chained.
    EXPECT_EQ(&inverted.Invert(), &inverted);
    expectSameAffine(inverted, expected);

    // The linear part is the general 3x3 inverse, by entry name.
    const LinearMapR3 linear = fromRows(0.1, 0.2, 0.3, -0.7, 1.3, 0.9, 2.2, -0.6, 0.35);
    const LinearMapR3 li = linear.Inverse();
    EXPECT_BITS(inverse.m11, li.m11);
    // Off-diagonal entries tell the inverse from its transpose: m12 is about 1.33 while m21 is
    // about -11.87.
    EXPECT_BITS(inverse.m12, li.m12);
    EXPECT_BITS(inverse.m23, li.m23);
    EXPECT_BITS(inverse.m32, li.m32);
}

TEST(AffineMapR3Inverse, ComposesToTheIdentityEitherWay)
{
    r3test::Random random(99);
    for (int i = 0; i < 200; ++i) {
        const AffineMapR3 a = randomRigidMotion(random);
        const AffineMapR3 inv = a.Inverse();
        // Both orders are checked because the translation cancels differently in each: a * inv
        // maps inv's translation through a, and inv * a maps a's through inv.
        for (const AffineMapR3& p : {a * inv, inv * a}) {
            const double* d = &p.m11;
            const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
            for (int k = 0; k < 12; ++k) {
                // Rotations have determinant 1 and the translations stay within 5 per coordinate,
                // so rounding errors stay small enough for this tight bound.
                EXPECT_NEAR(d[k], identity[k], 1e-14) << "storage index " << k;
            }
        }
    }
}

TEST(AffineMapR3Inverse, SingularGivesNonFinite)
{
    // The columns (1, 2, 3), (4, 5, 6), (7, 8, 9) are dependent, and with small integers the
    // determinant is exactly zero: -3 + 24 - 21. Its reciprocal is infinite, and the cofactor of
    // m11 is -3, not 0, so that entry cannot be finite.
    const AffineMapR3 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1);
    const AffineMapR3 inv = a.Inverse();
    EXPECT_FALSE(std::isfinite(inv.m11));
    // The translation is built from the inverted linear entries, so it is not finite either;
    // infinities of opposite sign may meet in the sum and give NaN, which isfinite also rejects.
    EXPECT_FALSE(std::isfinite(inv.m14));
}
