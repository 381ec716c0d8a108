#include "linear_projection.h"
#include "linearr4_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using r4test::expectRows;

namespace {

const ClipDepth kDepths[] = {ClipDepth::MinusOneToOne, ClipDepth::ZeroToOne, ClipDepth::OneToZero};

// Clip z/w of the eye-space point (0, 0, z).
double depthAt(const LinearMapR4& m, double z)
{
    const VectorR4 c = m * VectorR4(0, 0, z, 1);
    return c.z / c.w;
}

} // namespace

TEST(SetPerspectiveInfinite, DepthEntriesAreTheLimits)
{
    struct Case {
        ClipDepth depth;
        double m33, m34, atNear, atInfinity;
    } const cases[] = {
        {ClipDepth::MinusOneToOne, -1, -1, -1, 1},
        {ClipDepth::ZeroToOne, -1, -0.5, 0, 1},
        {ClipDepth::OneToZero, 0, 0.5, 1, 0},
    };
    for (const Case& c : cases) {
        LinearMapR4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        LinearMapR4& same = m.SetPerspectiveInfinite(1.0, 2.0, 0.5, c.depth);
        EXPECT_EQ(&same, &m);
        const double t = std::tan(0.5);
        expectRows(m, {1 / (2 * t), 0, 0, 0, //
                       0, 1 / t, 0, 0,       //
                       0, 0, c.m33, c.m34,   //
                       0, 0, -1, 0});
        EXPECT_EQ(depthAt(m, -0.5), c.atNear);
        EXPECT_NEAR(depthAt(m, -1e300), c.atInfinity, 1e-15);
        // The finite map tends to it as the far plane recedes.
        LinearMapR4 finite;
        finite.SetPerspective(1.0, 2.0, 0.5, 1e17, c.depth);
        EXPECT_NEAR(finite.m33, c.m33, 1e-16);
        EXPECT_NEAR(finite.m34, c.m34, 1e-16);
    }
}

// left -1, right 3, bottom -2, top 2, near 1, far 3: sx = sy = 1/4 and
// sz = 1/2, every entry exact.
TEST(SetOrthographicDepth, MapsNearAndFarDistancesToTheRange)
{
    struct Case {
        ClipDepth depth;
        double m33, m34, atNear, atFar;
    } const cases[] = {
        {ClipDepth::MinusOneToOne, -1, -2, -1, 1},
        {ClipDepth::ZeroToOne, -0.5, -0.5, 0, 1},
        {ClipDepth::OneToZero, 0.5, 1.5, 1, 0},
    };
    for (const Case& c : cases) {
        LinearMapR4 m;
        EXPECT_EQ(&m.SetOrthographic(-1, 3, -2, 2, 1, 3, c.depth), &m);
        expectRows(m, {0.5, 0, 0, -0.5,    //
                       0, 0.5, 0, -0.0,    //
                       0, 0, c.m33, c.m34, //
                       0, 0, 0, 1});
        const VectorR4 nearCorner = m * VectorR4(-1, -2, -1, 1);
        EXPECT_EQ(nearCorner.x, -1);
        EXPECT_EQ(nearCorner.y, -1);
        EXPECT_EQ(nearCorner.z, c.atNear);
        EXPECT_EQ((m * VectorR4(3, 2, -3, 1)).z, c.atFar);
    }
    // glOrtho's map in the six-argument form's terms: near and far negated
    // and swapped. Same meaning; here the same bits too.
    LinearMapR4 gl, six;
    gl.SetOrthographic(-1, 3, -2, 2, 1, 3, ClipDepth::MinusOneToOne);
    six.SetOrthographic(-1, 3, -2, 2, -3, -1);
    r4test::expectSameMatrix(gl, six);
}

// A left-handed map gives the point (x, y, z) what its right-handed form
// gives (x, y, -z), with no -0 where the right-handed form has 0.
TEST(LeftHandedProjections, MirrorTheRightHandedOnesInZ)
{
    const VectorR4 points[] = {{0.25, -0.5, 2, 1}, {-3, 1, 7.5, 1}, {1, 2, 0.5, 1}};
    for (ClipDepth depth : kDepths) {
        LinearMapR4 rh, lh;
        const auto check = [&](const char* what) {
            for (const VectorR4& p : points) {
                const VectorR4 a = lh * p;
                const VectorR4 b = rh * VectorR4(p.x, p.y, -p.z, p.w);
                r4test::expectSameVector(a, b);
            }
            const double column3[] = {lh.m13, lh.m23, lh.m33, lh.m43};
            for (double e : column3) {
                EXPECT_FALSE(e == 0 && std::signbit(e)) << what;
            }
        };
        rh.SetPerspective(1.2, 1.5, 0.5, 20, depth);
        lh.SetPerspectiveLH(1.2, 1.5, 0.5, 20, depth);
        EXPECT_EQ(lh.m43, 1);
        check("perspective");
        rh.SetPerspectiveInfinite(1.2, 1.5, 0.5, depth);
        lh.SetPerspectiveInfiniteLH(1.2, 1.5, 0.5, depth);
        check("infinite perspective");
        rh.SetFrustum(-1, 3, -2, 1, 0.5, 20, depth);
        lh.SetFrustumLH(-1, 3, -2, 1, 0.5, 20, depth);
        check("frustum");
        rh.SetOrthographic(-1, 3, -2, 1, 0.5, 20, depth);
        lh.SetOrthographicLH(-1, 3, -2, 1, 0.5, 20, depth);
        check("orthographic");
    }
    // The near face of an off-centre left-handed frustum spans left..right.
    LinearMapR4 m;
    m.SetFrustumLH(-1, 3, -2, 2, 1, 3);
    const VectorR4 c = m * VectorR4(-1, -2, 1, 1);
    EXPECT_EQ(c.x / c.w, -1);
    EXPECT_EQ(c.y / c.w, -1);
    EXPECT_EQ(c.z / c.w, -1);
}

TEST(SetLookAtLH, LooksDownPlusZ)
{
    LinearMapR4 m;
    EXPECT_EQ(&m.SetLookAtLH(VectorR3(1, 2, 3), VectorR3(1, 2, 5), VectorR3(0, 3, 0)), &m);
    expectRows(m, {1, 0, 0, -1, //
                   0, 1, 0, -2, //
                   0, 0, 1, -3, //
                   0, 0, 0, 1});
    // Looking down +x with y up: x goes to view z, z to view -x.
    m.SetLookAtLH(VectorR3(), VectorR3(2, 0, 0), VectorR3(0, 1, 0));
    // (The zeros' signs are those of the products and negations.)
    expectRows(m, {0, 0, -1, -0.0,   //
                   -0.0, 1, 0, -0.0, //
                   1, 0, 0, -0.0,    //
                   0, 0, 0, 1});
}

namespace {

// The frustum of SetFrustum(-1, 1, -1, 1, 1, 3) seen from z = 2: the object
// point (0.5, 0.5, 0) is at eye z = -2, with clip (0.5, 0.5, z, 2). Every
// step below is exact.
struct WindowCase {
    ClipDepth depth;
    double windowZ;
};

const WindowCase kWindowCases[] = {
    {ClipDepth::MinusOneToOne, 0.75}, // clip z = 1, ndc 0.5
    {ClipDepth::ZeroToOne, 0.75},     // clip z = 1.5
    {ClipDepth::OneToZero, 0.25},     // clip z = 0.5
};

} // namespace

TEST(Project, WindowCoordinatesInEachDepthRange)
{
    LinearMapR4 model;
    model.SetTranslation(0, 0, -2);
    const VectorR4 viewport(10, 20, 200, 100);
    for (const WindowCase& c : kWindowCases) {
        LinearMapR4 proj;
        proj.SetFrustum(-1, 1, -1, 1, 1, 3, c.depth);
        const VectorR3 win = Project(VectorR3(0.5, 0.5, 0), model, proj, viewport, c.depth);
        // ndc x = 0.25: (0.25·0.5 + 0.5)·200 + 10; y the same over 100 from 20.
        EXPECT_EQ(win.x, 135);
        EXPECT_EQ(win.y, 82.5);
        EXPECT_EQ(win.z, c.windowZ);
        const VectorR3 back = Unproject(win, model, proj, viewport, c.depth);
        EXPECT_EQ(back.x, 0.5);
        EXPECT_EQ(back.y, 0.5);
        EXPECT_EQ(back.z, 0);
    }
}

TEST(Project, DegenerateInputsFollowTheArithmetic)
{
    LinearMapR4 identity;
    identity.SetIdentity();
    LinearMapR4 proj;
    proj.SetFrustum(-1, 1, -1, 1, 1, 3);
    // On the eye's plane clip w = 0: x/0 is infinite, 0/0 is NaN.
    const VectorR3 atEye = Project(VectorR3(1, 0, 0), identity, proj, VectorR4(0, 0, 100, 100));
    EXPECT_EQ(atEye.x, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(atEye.y));
    // A zero-size viewport puts every point at its corner.
    const VectorR3 corner = Project(VectorR3(0.3, -0.2, -2), identity, proj, VectorR4(7, 9, 0, 0));
    EXPECT_EQ(corner.x, 7);
    EXPECT_EQ(corner.y, 9);
    // and unprojecting through it divides by zero.
    const VectorR3 nowhere = Unproject(VectorR3(7, 9, 0.5), identity, proj, VectorR4(7, 9, 0, 0));
    EXPECT_TRUE(std::isnan(nowhere.x));
    // Window z = 1 through an infinite perspective is at infinity: o.w = 0.
    LinearMapR4 infinite;
    infinite.SetPerspectiveInfinite(1.0, 1.0, 0.5);
    const VectorR3 horizon =
        Unproject(VectorR3(50, 50, 1), identity, infinite, VectorR4(0, 0, 100, 100));
    EXPECT_TRUE(std::isinf(horizon.z) || std::isnan(horizon.z));
}

// Near the far plane the eye z of a window point is -m34/(n + m33), where
// n + m33 is exact (the two are within a factor of two): one rounding. The
// plain inverse loses about log10(zFar/zNear) digits there; Unproject must
// not.
TEST(Unproject, KeepsItsDigitsNearTheFarPlane)
{
    LinearMapR4 identity;
    identity.SetIdentity();
    const VectorR4 viewport(0, 0, 1920, 1080);
    for (ClipDepth depth : {ClipDepth::MinusOneToOne, ClipDepth::ZeroToOne}) {
        LinearMapR4 proj;
        proj.SetPerspective(1.0, 1.5, 0.1, 1e5, depth);
        for (int k = 14; k <= 40; k += 2) {
            const double windowZ = 1 - std::ldexp(1.0, -k);
            const double n = depth == ClipDepth::MinusOneToOne ? 2 * windowZ - 1 : windowZ;
            const double expected = -proj.m34 / (n + proj.m33);
            const VectorR3 p =
                Unproject(VectorR3(960, 540, windowZ), identity, proj, viewport, depth);
            EXPECT_NEAR(p.z, expected, 4e-16 * std::fabs(expected)) << k;
        }
    }
}
