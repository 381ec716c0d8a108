#include "linearr3.h"
#include "linearr4.h"
#include "linearr4_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using r4test::expectRows;
using r4test::expectSameMatrix;
using r4test::kInf;

namespace {

// The point (x, y, z) after the projection and the division by w.
VectorR4 projected(const LinearMapR4& m, double x, double y, double z)
{
    const VectorR4 clip = m * VectorR4(x, y, z, 1);
    return VectorR4(clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, clip.w);
}

struct DepthCase {
    const char* name;
    ClipDepth depth;
    double m33, m34; // of the frustum below, each step exact
    double atNear, atFar;
};

class LinearMapR4FrustumDepth : public testing::TestWithParam<DepthCase> {};

} // namespace

// left -1, right 3, bottom -2, top 2, near 1, far 3: every reciprocal and
// product below is exact, so the entries can be read off by hand.
TEST_P(LinearMapR4FrustumDepth, EntriesAndPlanes)
{
    const DepthCase& c = GetParam();
    LinearMapR4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    LinearMapR4& same = m.SetFrustum(-1, 3, -2, 2, 1, 3, c.depth);
    EXPECT_EQ(&same, &m);
    expectRows(m, {0.5, 0, 0.5, 0,     //
                   0, 0.5, 0, 0,       //
                   0, 0, c.m33, c.m34, //
                   0, 0, -1, 0});
    // The corners of the near face go to the corners of the square.
    const VectorR4 lowerLeft = projected(m, -1, -2, -1);
    EXPECT_EQ(lowerLeft.x, -1);
    EXPECT_EQ(lowerLeft.y, -1);
    EXPECT_EQ(lowerLeft.z, c.atNear);
    const VectorR4 upperRightFar = projected(m, 9, 6, -3);
    EXPECT_EQ(upperRightFar.x, 1);
    EXPECT_EQ(upperRightFar.y, 1);
    EXPECT_EQ(upperRightFar.z, c.atFar);
}

INSTANTIATE_TEST_SUITE_P(Ranges, LinearMapR4FrustumDepth,
                         testing::Values(
                             // q = 1/(1 - 3): m33 = 4q, m34 = 6q.
                             DepthCase{"gl", ClipDepth::MinusOneToOne, -2, -3, -1, 1},
                             // q = 1/(1 - 3): m33 = 3q, m34 = 3q.
                             DepthCase{"zero_one", ClipDepth::ZeroToOne, -1.5, -1.5, 0, 1},
                             // q = 1/(3 - 1): m33 = 1q, m34 = 3q.
                             DepthCase{"reversed", ClipDepth::OneToZero, 0.5, 1.5, 1, 0}),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                             return info.param.name;
                         });

TEST(LinearMapR4Projection, DefaultDepthIsOpenGLs)
{
    LinearMapR4 byDefault, explicitGl;
    byDefault.SetFrustum(-1, 3, -2, 2, 1, 3);
    explicitGl.SetFrustum(-1, 3, -2, 2, 1, 3, ClipDepth::MinusOneToOne);
    expectSameMatrix(byDefault, explicitGl);
    byDefault.SetPerspective(1.0, 1.5, 0.25, 40);
    explicitGl.SetPerspective(1.0, 1.5, 0.25, 40, ClipDepth::MinusOneToOne);
    expectSameMatrix(byDefault, explicitGl);
}

// The symmetric frustum that a field of view describes: the same depth rows,
// bit for bit, and the near face spanning ±zNear·tan(fovy/2) in y.
TEST(LinearMapR4Projection, PerspectiveIsTheSymmetricFrustum)
{
    const ClipDepth ranges[] = {ClipDepth::MinusOneToOne, ClipDepth::ZeroToOne,
                                ClipDepth::OneToZero};
    for (ClipDepth depth : ranges) {
        const double fovy = 1.2, aspect = 16.0 / 9.0, zNear = 0.1, zFar = 250;
        LinearMapR4 p(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        LinearMapR4& same = p.SetPerspective(fovy, aspect, zNear, zFar, depth);
        EXPECT_EQ(&same, &p);
        const double top = zNear * std::tan(fovy / 2);
        const double right = aspect * top;
        LinearMapR4 f;
        f.SetFrustum(-right, right, -top, top, zNear, zFar, depth);
        EXPECT_EQ(p.m33, f.m33);
        EXPECT_EQ(p.m34, f.m34);
        EXPECT_EQ(p.m43, -1);
        EXPECT_EQ(p.m44, 0);
        EXPECT_NEAR(p.m11, f.m11, 1e-15 * f.m11);
        EXPECT_NEAR(p.m22, f.m22, 1e-15 * f.m22);
        const double zeros[] = {p.m12, p.m13, p.m14, p.m21, p.m23,
                                p.m24, p.m31, p.m32, p.m41, p.m42};
        for (double z : zeros) {
            EXPECT_EQ(z, 0);
        }
        // A point on the upper edge of the view at distance 10 lands on y = 1.
        EXPECT_NEAR(projected(p, 0, 10 * std::tan(fovy / 2), -10).y, 1, 1e-15);
        EXPECT_NEAR(projected(p, 10 * std::tan(fovy / 2) * aspect, 0, -10).x, 1, 1e-15);
    }
}

TEST(LinearMapR4Projection, DegenerateBoundsAreNotGuarded)
{
    LinearMapR4 m;
    m.SetPerspective(1, 1, 2, 2);
    EXPECT_TRUE(std::isinf(m.m33));
    EXPECT_TRUE(std::isinf(m.m34));
    m.SetPerspective(0, 1, 1, 2);
    EXPECT_EQ(m.m22, kInf);
    m.SetPerspective(1, 1, 1, kInf);
    EXPECT_TRUE(std::isnan(m.m33)); // infinity times the zero reciprocal
    m.SetFrustum(1, 1, -1, 1, 1, 2);
    EXPECT_EQ(m.m11, kInf);
    EXPECT_EQ(m.m13, kInf);
}

struct LookAtCase {
    const char* name;
    VectorR3 eye, center, up;
    double rows[16];
};

class LinearMapR4LookAt : public testing::TestWithParam<LookAtCase> {};

TEST_P(LinearMapR4LookAt, Entries)
{
    const LookAtCase& c = GetParam();
    LinearMapR4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    LinearMapR4& same = m.SetLookAt(c.eye, c.center, c.up);
    EXPECT_EQ(&same, &m);
    // By value: negating a zero of s·eye or of f gives -0, as in the peers.
    const double actual[16] = {m.m11, m.m12, m.m13, m.m14, m.m21, m.m22, m.m23, m.m24,
                               m.m31, m.m32, m.m33, m.m34, m.m41, m.m42, m.m43, m.m44};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(actual[k], c.rows[k]) << "row " << k / 4 + 1 << ", column " << k % 4 + 1;
    }
    // The centre lies straight ahead, on the negative z-axis.
    const VectorR4 seen = m * VectorR4(c.center.x, c.center.y, c.center.z, 1);
    EXPECT_EQ(seen.x, 0);
    EXPECT_EQ(seen.y, 0);
    EXPECT_LT(seen.z, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinearMapR4LookAt,
    testing::Values(
        // Looking down -z with y up from (1, 2, 3): a translation by -eye.
        LookAtCase{"down_z",
                   {1, 2, 3},
                   {1, 2, 0},
                   {0, 1, 0},
                   {1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, -3, 0, 0, 0, 1}},
        // Looking along +x with z up: s = (0, -1, 0), u = (0, 0, 1), f = (1, 0, 0).
        LookAtCase{"along_x",
                   {0, 0, 0},
                   {5, 0, 0},
                   {0, 0, 1},
                   {0, -1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
        // An up vector not perpendicular to the view, and not unit: only its
        // plane counts. Eye (0, 0, 4) looking at the origin.
        LookAtCase{"slanted_up",
                   {0, 0, 4},
                   {0, 0, 0},
                   {0, 3, 3},
                   {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -4, 0, 0, 0, 1}}),
    [](const testing::TestParamInfo<LookAtCase>& info) { return info.param.name; });

TEST(LinearMapR4LookAtDegenerate, GivesNaNs)
{
    LinearMapR4 m;
    m.SetLookAt(VectorR3(1, 1, 1), VectorR3(1, 1, 1), VectorR3(0, 1, 0));
    EXPECT_TRUE(std::isnan(m.m11));
    EXPECT_TRUE(std::isnan(m.m33));
    m.SetLookAt(VectorR3(0, 0, 0), VectorR3(0, 2, 0), VectorR3(0, 1, 0));
    EXPECT_TRUE(std::isnan(m.m11));
    EXPECT_TRUE(std::isnan(m.m21));
    EXPECT_EQ(m.m32, -1); // the view direction itself is still read
}

// glOrtho's distances n and f are the z coordinates -n and -f, in the other
// order: near plane to -1, far plane to +1.
TEST(LinearMapR4Orthographic, GlOrthoDistancesAsZCoordinates)
{
    LinearMapR4 m;
    const double n = 1, f = 3;
    m.SetOrthographic(0, 9, 0, 9, -f, -n);
    EXPECT_EQ(m.m33, -2.0 / (f - n));
    EXPECT_EQ(m.m34, -(f + n) / (f - n));
    EXPECT_EQ((m * VectorR4(0, 0, -n, 1)).z, -1);
    EXPECT_EQ((m * VectorR4(0, 0, -f, 1)).z, 1);
    // Passed unchanged, the distances keep only points behind the eye.
    m.SetOrthographic(0, 9, 0, 9, n, f);
    EXPECT_EQ((m * VectorR4(0, 0, n, 1)).z, 1);
    EXPECT_GT((m * VectorR4(0, 0, -n, 1)).z, 1);
}
