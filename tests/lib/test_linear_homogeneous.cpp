// The affine additions: identity, translation alone, the homogeneous form,
// the float copies for OpenGL and the normal matrix.

#include "linear_homogeneous.h"
#include "linearr3_test_support.h"

#include <gtest/gtest.h>

#include <limits>

using r3test::expectSameAffine;
using r3test::expectSameMatrix;
using r3test::expectVector;

namespace {

const AffineMapR3 kIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);

// The map of the 3x4 matrix with entries 1..12 in column order.
const AffineMapR3 kCounting(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);

TEST(AffineIdentity, DefaultAndSetIdentity)
{
    expectSameAffine(AffineMapR3(), kIdentity);
    AffineMapR3 a = kCounting;
    EXPECT_EQ(&a.SetIdentity(), &a);
    expectSameAffine(a, kIdentity);
    const VectorR3 p(1.5, -2, 0.25);
    r3test::expectSameVector(AffineMapR3() * p, p);
}

TEST(AffineIdentity, SetTranslationKeepsTheLinearPart)
{
    AffineMapR3 a = kCounting;
    EXPECT_EQ(&a.SetTranslation(VectorR3(-1, -0.0, 0.5)), &a);
    expectSameAffine(a, AffineMapR3(1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -0.0, 0.5));
    // From the identity it gives the translation alone.
    const AffineMapR3 shift = AffineMapR3().SetTranslation(VectorR3(1, 2, 3));
    expectVector(shift * VectorR3(10, 20, 30), 11, 22, 33);
    expectVector(shift.TransformDirection(VectorR3(10, 20, 30)), 10, 20, 30);
}

TEST(HomogeneousForm, EntriesAndRoundTrip)
{
    const LinearMapR4 m = ToLinearMapR4(kCounting);
    const double rows[16] = {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12, 0, 0, 0, 1};
    const double* e = &m.m11;
    for (int k = 0; k < 16; ++k) {
        const int row = k % 4;
        const int column = k / 4;
        EXPECT_BITS(e[k], rows[row * 4 + column]);
    }
    expectSameAffine(ToAffineMapR3(m), kCounting);

    // Row 4 is not read back.
    LinearMapR4 projective = m;
    projective.m41 = 5;
    projective.m44 = -2;
    expectSameAffine(ToAffineMapR3(projective), kCounting);
}

TEST(HomogeneousForm, ActsAsTheAffineMap)
{
    // On (p, 1) the 4x4 form adds t·1 = t after the same three products, so
    // the point comes out with the same bits.
    r3test::Random random(31);
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(testing::Message() << "draw " << k);
        const LinearMapR3 l = random.matrix(-2, 2);
        const VectorR3 t = random.vector(-10, 10);
        const AffineMapR3 a(l.m11, l.m21, l.m31, l.m12, l.m22, l.m32, l.m13, l.m23, l.m33, t.x, t.y,
                            t.z);
        const VectorR3 p = random.vector(-5, 5);
        const VectorR4 q = ToLinearMapR4(a) * VectorR4(p.x, p.y, p.z, 1);
        expectVector(VectorR3(q.x, q.y, q.z), (a * p).x, (a * p).y, (a * p).z);
        EXPECT_EQ(q.w, 1.0);

        // Composition agrees too, up to the sign of zero entries (the 4x4
        // sums add a_i4·0 to the linear entries).
        const AffineMapR3 b = ToAffineMapR3(ToLinearMapR4(a) * ToLinearMapR4(a));
        AffineMapR3 square = a;
        square = square * a;
        const double* x = &b.m11;
        const double* y = &square.m11;
        for (int e = 0; e < 12; ++e) {
            EXPECT_EQ(x[e], y[e]) << "entry " << e;
        }
    }
}

TEST(FloatCopies, ColumnOrderForOpenGL)
{
    const LinearMapR3 m = r3test::fromRows(1, 4, 7, 2, 5, 8, 3, 6, 0.1);
    float f[10];
    f[9] = -1;
    m.CopyToFloats(f);
    const float expected[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0.1f};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(f[k], expected[k]) << "float " << k;
    }
    EXPECT_EQ(f[9], -1) << "only nine floats are written";

    float g[10];
    g[9] = -1;
    kCounting.CopyLinearPartToFloats(g);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(g[k], static_cast<float>(k + 1)) << "float " << k;
    }
    EXPECT_EQ(g[9], -1) << "the translation is not written";

    // Beyond the range of float: an infinity, and a value below it becomes 0.
    const LinearMapR3 extreme(1e300, -1e300, 1e-300, 0, 0, 0, 0, 0, 0);
    extreme.CopyToFloats(f);
    EXPECT_EQ(f[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(f[1], -std::numeric_limits<float>::infinity());
    EXPECT_EQ(f[2], 0.0f);
}

TEST(NormalMatrix, HandCheckedMaps)
{
    const struct {
        AffineMapR3 a;
        double rows[9];
    } cases[] = {
        // A scale: the reciprocals.
        {{2, 0, 0, 0, 4, 0, 0, 0, 0.5, 7, 8, 9}, {0.5, 0, 0, 0, 0.25, 0, 0, 0, 2}},
        // A shear x += y: the inverse subtracts, and the transpose moves it below.
        {{1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, -1, 1, 0, 0, 0, 1}},
        // The identity.
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << index++);
        const LinearMapR3 n = c.a.NormalMatrix();
        const double byRows[9] = {n.m11, n.m12, n.m13, n.m21, n.m22, n.m23, n.m31, n.m32, n.m33};
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(byRows[k], c.rows[k]) << "entry " << k << " by rows";
        }
    }
}

TEST(NormalMatrix, InverseTransposeOfTheLinearPart)
{
    r3test::Random random(32);
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(testing::Message() << "draw " << k);
        LinearMapR3 l = random.matrix(-2, 2);
        l.m11 += 3;
        l.m22 += 3;
        l.m33 += 3;
        const AffineMapR3 a(l.m11, l.m21, l.m31, l.m12, l.m22, l.m32, l.m13, l.m23, l.m33, 1, 2, 3);
        const LinearMapR3 n = a.NormalMatrix();
        expectSameMatrix(n, r3test::transposed(l.Inverse()));

        // A normal of the plane through two mapped tangents stays normal to
        // their images.
        const VectorR3 u = random.vector(-1, 1);
        const VectorR3 v = random.vector(-1, 1);
        const VectorR3 normal = n * Cross(u, v);
        EXPECT_LT(std::fabs(Dot(normal, l * u)), 1e-13);
        EXPECT_LT(std::fabs(Dot(normal, l * v)), 1e-13);
    }
    // A rotation is its own normal matrix, up to rounding.
    const RotationMapR3 r = RotationAxisAngle(0.7, VectorR3(0, 0.6, 0.8));
    AffineMapR3 rigid;
    rigid.SetRotate(VectorR3(0, 0.6, 0.8), 0.7);
    EXPECT_LT(r3test::maxEntryDifference(rigid.NormalMatrix(), r), 1e-15);
}

TEST(NormalMatrix, SingularGivesNonFinite)
{
    const AffineMapR3 flat(1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0);
    const LinearMapR3 n = flat.NormalMatrix();
    EXPECT_FALSE(std::isfinite(n.m11));
    EXPECT_FALSE(std::isfinite(n.m33));
}

} // namespace
