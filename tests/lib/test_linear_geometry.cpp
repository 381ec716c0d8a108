#include "linear_geometry.h"
#include "linearr4_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

void expectVector3(const VectorR3& v, double x, double y, double z)
{
    EXPECT_BITS(v.x, x);
    EXPECT_BITS(v.y, y);
    EXPECT_BITS(v.z, z);
}

} // namespace

// Each value is exact: the products and sums below are of small binary
// fractions.
TEST(Reflect, MirrorsInTheNormalsPlane)
{
    struct Case {
        VectorR3 i, n, expected;
    } const cases[] = {
        {{1, -1, 0}, {0, 1, 0}, {1, 1, 0}}, // off a floor
        {{0, 0, -2}, {0, 0, 1}, {0, 0, 2}}, // straight back
        {{3, 0, 0}, {0, 1, 0}, {3, 0, 0}},  // along the surface: unchanged
        {{0.6, -0.8, 0}, {0, 1, 0}, {0.6, 0.8, 0}},
        // The normal is not normalised: 2·(n·i)·n with n of length 2.
        {{1, -1, 0}, {0, 2, 0}, {1, 7, 0}},
    };
    for (const Case& c : cases) {
        const VectorR3 r = Reflect(c.i, c.n);
        expectVector3(r, c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST(Refract, BendsByEtaAndStopsAtTotalInternalReflection)
{
    // eta = 1 passes straight through, whatever the angle.
    const VectorR3 i(0.6, -0.8, 0);
    const VectorR3 n(0, 1, 0);
    const VectorR3 straight = Refract(i, n, 1.0);
    EXPECT_DOUBLE_EQ(straight.x, 0.6);
    EXPECT_DOUBLE_EQ(straight.y, -0.8);
    // Head-on: d = -1, k = 1, s = -eta + 1, result eta·i - s·n = (0, -1, 0).
    expectVector3(Refract(VectorR3(0, -1, 0), n, 0.5), 0, -1, 0);
    // Snell: sin of the new angle is eta times the old one's (0.6 · 0.5).
    const VectorR3 bent = Refract(i, n, 0.5);
    EXPECT_DOUBLE_EQ(bent.x, 0.3);
    EXPECT_NEAR(bent.y, -std::sqrt(1 - 0.09), 1e-15);
    // Total internal reflection: eta·sin = 1.5 · 0.8 > 1 gives the zero vector.
    expectVector3(Refract(VectorR3(0.8, -0.6, 0), n, 1.5), 0, 0, 0);
    // k = 0 exactly (along the surface, d = 0, eta = 1) still refracts:
    // s = 0 and the result is eta·i.
    expectVector3(Refract(VectorR3(1, 0, 0), n, 1.0), 1, 0, 0);
    // A NaN anywhere gives the zero vector, as a failed k >= 0 does.
    expectVector3(Refract(i, n, kNaN), 0, 0, 0);
    expectVector3(Refract(VectorR3(kNaN, 0, 0), n, 0.5), 0, 0, 0);
}

TEST(IntersectRayPlane, HitsOnlyInFrontOfTheOrigin)
{
    const VectorR3 planePoint(0, 2, 0);
    const VectorR3 up(0, 1, 0);
    struct Case {
        const char* what;
        VectorR3 origin, direction;
        bool hits;
        double distance;
    } const cases[] = {
        {"towards the plane", {1, 0, 5}, {0, 1, 0}, true, 2},
        {"slanting", {0, -2, 0}, {3, 4, 0}, true, 1},
        {"short direction", {0, 0, 0}, {0, 0.5, 0}, true, 4},
        {"from the far side", {0, 6, 0}, {0, -2, 0}, true, 2},
        {"pointing away", {0, 0, 0}, {0, -1, 0}, false, 0},
        {"starting on the plane", {7, 2, 1}, {0, 1, 0}, false, 0},
        {"parallel, off the plane", {0, 0, 0}, {1, 0, 0}, false, 0},
        {"parallel, in the plane", {0, 2, 0}, {1, 0, 1}, false, 0},
        {"NaN direction", {0, 0, 0}, {0, kNaN, 0}, false, 0},
    };
    for (const Case& c : cases) {
        double distance = -123.0;
        EXPECT_EQ(IntersectRayPlane(c.origin, c.direction, planePoint, up, distance), c.hits)
            << c.what;
        EXPECT_EQ(distance, c.hits ? c.distance : -123.0) << c.what;
    }
    // Barely off parallel still hits where t is finite (no threshold on d).
    double distance = 0;
    EXPECT_TRUE(IntersectRayPlane(VectorR3(), VectorR3(1, 1e-20, 0), planePoint, up, distance));
    EXPECT_EQ(distance, 2e20);
    // So far away that t overflows: a miss.
    EXPECT_FALSE(
        IntersectRayPlane(VectorR3(), VectorR3(1, 1e-300, 0), VectorR3(0, 1e300, 0), up, distance));
}

namespace {

// The frustum of the exact map of SetFrustum(-1, 1, -1, 1, 1, 3): clip
// x = x, y = y, z = -2z - 3, w = -z, so the volume is |x|, |y| <= -z,
// 1 <= -z <= 3.
LinearMapR4 unitFrustum(ClipDepth depth)
{
    LinearMapR4 m;
    m.SetFrustum(-1, 1, -1, 1, 1, 3, depth);
    return m;
}

} // namespace

TEST(Frustum, PlanesAreNormalisedAndFaceInwards)
{
    const Frustum f(unitFrustum(ClipDepth::MinusOneToOne));
    const double h = 1 / std::sqrt(2.0);
    // left: w + x = x - z >= 0, normalised by sqrt(2).
    EXPECT_NEAR(f.planes[Frustum::Left].x, h, 1e-16);
    EXPECT_NEAR(f.planes[Frustum::Left].z, -h, 1e-16);
    EXPECT_EQ(f.planes[Frustum::Left].w, 0);
    // near: w + z = -3z - 3 >= 0, i.e. -z - 1 >= 0; far: w - z = z + 3 >= 0.
    r4test::expectVector(f.planes[Frustum::Near], 0, 0, -1, -1);
    r4test::expectVector(f.planes[Frustum::Far], 0, 0, 1, 3);
    // A plane's value is the signed distance.
    EXPECT_DOUBLE_EQ(f.Distance(Frustum::Near, VectorR3(0, 0, -2.5)), 1.5);
}

TEST(Frustum, ContainsCountsPointsOnAPlaneAsInside)
{
    for (ClipDepth depth : {ClipDepth::MinusOneToOne, ClipDepth::ZeroToOne, ClipDepth::OneToZero}) {
        const Frustum f(unitFrustum(depth), depth);
        struct Case {
            VectorR3 p;
            bool inside;
        } const cases[] = {
            {{0, 0, -2}, true},      {{0, 0, -1}, true},      // on the near plane
            {{0, 0, -3}, true},      {{1, 1, -1}, true},      // far plane; near corner
            {{-3, 3, -3}, true},     {{0, 0, -0.999}, false}, // far corner; before near
            {{0, 0, -3.001}, false}, {{1.01, 0, -1}, false},
            {{0, -2.5, -2}, false},  {{0, 0, 2}, false}, // behind the eye
            {{kNaN, 0, -2}, false},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(f.Contains(c.p), c.inside) << static_cast<int>(depth) << " (" << c.p.x << ", "
                                                 << c.p.y << ", " << c.p.z << ")";
        }
    }
}

TEST(Frustum, SpheresAndBoxes)
{
    const Frustum f(unitFrustum(ClipDepth::ZeroToOne), ClipDepth::ZeroToOne);
    EXPECT_TRUE(f.IntersectsSphere(VectorR3(0, 0, -2), 0.1));
    EXPECT_TRUE(f.IntersectsSphere(VectorR3(0, 0, -0.5), 0.5)); // touches the near plane
    EXPECT_FALSE(f.IntersectsSphere(VectorR3(0, 0, -0.5), 0.49));
    EXPECT_TRUE(f.IntersectsSphere(VectorR3(0, 0, -4), 1.0)); // touches the far plane
    EXPECT_FALSE(f.IntersectsSphere(VectorR3(0, 0, -2), kNaN));
    // A negative radius asks for that much room inside: 1 from the near plane.
    EXPECT_TRUE(f.IntersectsSphere(VectorR3(0, 0, -2), -1.0));
    EXPECT_FALSE(f.IntersectsSphere(VectorR3(0, 0, -2), -1.01));

    EXPECT_TRUE(f.IntersectsBox(VectorR3(-0.1, -0.1, -2.1), VectorR3(0.1, 0.1, -1.9)));
    // Crossing the near plane, and a huge box holding the whole frustum.
    EXPECT_TRUE(f.IntersectsBox(VectorR3(-0.1, -0.1, -1.5), VectorR3(0.1, 0.1, 0.5)));
    EXPECT_TRUE(f.IntersectsBox(VectorR3(-100, -100, -100), VectorR3(100, 100, 100)));
    // Touching the far plane from outside, at z = -3.
    EXPECT_TRUE(f.IntersectsBox(VectorR3(-1, -1, -5), VectorR3(1, 1, -3)));
    EXPECT_FALSE(f.IntersectsBox(VectorR3(-1, -1, -5), VectorR3(1, 1, -3.01)));
    // Wholly to the right of the right plane x = -z.
    EXPECT_FALSE(f.IntersectsBox(VectorR3(3.5, -1, -3), VectorR3(4, 1, -2)));
    EXPECT_FALSE(f.IntersectsBox(VectorR3(kNaN, -1, -3), VectorR3(4, 1, -2)));
}

TEST(Frustum, InfiniteFarPlaneHoldsEveryDistance)
{
    for (ClipDepth depth : {ClipDepth::MinusOneToOne, ClipDepth::ZeroToOne, ClipDepth::OneToZero}) {
        LinearMapR4 m;
        m.SetPerspectiveInfinite(1.0, 1.0, 0.5, depth);
        const Frustum f(m, depth);
        // The far plane is (0, 0, 0, d) with d > 0, kept unnormalised.
        EXPECT_EQ(f.planes[Frustum::Far].x, 0);
        EXPECT_EQ(f.planes[Frustum::Far].y, 0);
        EXPECT_EQ(f.planes[Frustum::Far].z, 0);
        EXPECT_GT(f.planes[Frustum::Far].w, 0);
        EXPECT_TRUE(f.Contains(VectorR3(0, 0, -1e300)));
        EXPECT_TRUE(f.Contains(VectorR3(0, 0, -0.5)));
        EXPECT_FALSE(f.Contains(VectorR3(0, 0, -0.4)));
    }
}
