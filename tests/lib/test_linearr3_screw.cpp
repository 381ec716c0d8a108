/*
 * Checks GetScrewMotion, which splits a rigid motion into a turn about a line and a slide along
 * it. The table pins exact outputs for turns, a pure translation, no motion and half-turns, and
 * the loops rebuild the motion from the four outputs with screwImage and compare it with the map
 * at random points. The returned bool tells a turn from a motion without one, and the point
 * reported is the one on the axis nearest the origin.
 */
#include "linearr3.h"
#include "linearr3_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using r3test::expectVector;

namespace {

const double kPi = 3.141592653589793;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The constructor wants the columns and then the translation, so the entries are passed by name in
// that order.
AffineMapR3 affine(const Matrix3x3& l, const VectorR3& t)
{
    return AffineMapR3(l.m11, l.m21, l.m31, l.m12, l.m22, l.m32, l.m13, l.m23, l.m33, t.x, t.y,
                       t.z);
}

LinearMapR3 rows(double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                 double a32, double a33)
{
    return r3test::fromRows(a11, a12, a13, a21, a22, a23, a31, a32, a33);
}

// Rot(direction, angle)·(x - point) + point + slide·direction.
VectorR3 screwImage(const VectorR3& x, const VectorR3& point, const VectorR3& direction,
                    double slide, double angle)
{
    VectorR3 v = r3test::minus(x, point);
    v.Rotate(angle, direction);
    return v + point + slide * direction;
}

struct ScrewCase {
    const char* name;
    AffineMapR3 map;
    bool rotation;
    VectorR3 point, direction;
    double slide, angle;
};

class AffineMapR3ScrewMotion : public testing::TestWithParam<ScrewCase> {};

} // namespace

TEST_P(AffineMapR3ScrewMotion, Bits)
{
    const ScrewCase& c = GetParam();
    // NaN in all four outputs makes one that is never written fail, also where the call returns
    // false.
    VectorR3 point(kNaN, kNaN, kNaN), direction(kNaN, kNaN, kNaN);
    double slide = kNaN, angle = kNaN;
    const AffineMapR3 before = c.map;
    EXPECT_EQ(c.map.GetScrewMotion(point, direction, slide, angle), c.rotation);
    expectVector(point, c.point.x, c.point.y, c.point.z);
    expectVector(direction, c.direction.x, c.direction.y, c.direction.z);
    EXPECT_BITS(slide, c.slide);
    EXPECT_BITS(angle, c.angle);
    r3test::expectSameAffine(c.map, before);
}

// In the first case the slide is (1, 1, 2)·z = 2, and the axis point must stay put in the plane: 1
// - y = x and x + 1 = y give (0, 1). A half-turn halves what is left of the translation: (1, 2, 3)
// less 2.2 * (0.6, 0.8, 0) is (-0.32, 0.24, 3), so the point is (-0.16, 0.12, 1.5). Without a turn
// the point is the origin and the direction is that of the translation, or x when that is zero
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, AffineMapR3ScrewMotion,
    testing::Values(
        // A quarter turn about the vertical line through (0, 1, 0), sliding 2.
        ScrewCase{"quarterTurnAboutZ", affine(rows(0, -1, 0, 1, 0, 0, 0, 0, 1), VectorR3(1, 1, 2)),
                  true, VectorR3(-1.1102230246251565e-16, 1, 0), VectorR3(0, 0, 1), 2,
                  1.5707963267948966},
        ScrewCase{"quarterXAtOrigin", affine(rows(1, 0, 0, 0, 0, -1, 0, 1, 0), VectorR3(0, 0, 0)),
                  true, VectorR3(0, 0, 0), VectorR3(1, 0, 0), 0, kPi / 2},
        ScrewCase{
            "general",
            affine(RotationAxisAngle(2.0, VectorR3(0.48, 0.6, 0.64)), VectorR3(0.5, -1.25, 3)),
            true, VectorR3(0.7463204007146299, -1.4075718649232252, 0.7598583228295512),
            VectorR3(0.4799999999999999, 0.6, 0.64), 1.41, 2.0},
        ScrewCase{"pureTranslation", affine(rows(1, 0, 0, 0, 1, 0, 0, 0, 1), VectorR3(0, 3, 4)),
                  false, VectorR3(0, 0, 0), VectorR3(0, 0.6000000000000001, 0.8), 5, 0},
        ScrewCase{"noMotion", affine(rows(1, 0, 0, 0, 1, 0, 0, 0, 1), VectorR3(0, 0, 0)), false,
                  VectorR3(0, 0, 0), VectorR3(1, 0, 0), 0, 0},
        // Half-turns: symmetric linear part, trace below 1.
        ScrewCase{"halfTurnAboutX", affine(rows(1, 0, 0, 0, -1, 0, 0, 0, -1), VectorR3(3, 1, 2)),
                  true, VectorR3(0, 0.5, 1), VectorR3(1, 0, 0), 3, kPi},
        ScrewCase{"halfTurnInXYPlane",
                  affine(rows(-0.28, 0.96, 0, 0.96, 0.28, 0, 0, 0, -1), VectorR3(1, 2, 3)), true,
                  VectorR3(-0.16000000000000003, 0.11999999999999988, 1.5), VectorR3(0.6, 0.8, 0),
                  2.2, kPi},
        ScrewCase{"halfTurnNoShift", affine(rows(-1, 0, 0, 0, -1, 0, 0, 0, 1), VectorR3(0, 0, 0)),
                  true, VectorR3(0, 0, 0), VectorR3(0, 0, 1), 0, kPi}),
    [](const testing::TestParamInfo<ScrewCase>& info) { return info.param.name; });

TEST(AffineMapR3ScrewMotionHalfTurn, ReproducesTheMotion)
{
    const AffineMapR3 maps[] = {
        affine(rows(1, 0, 0, 0, -1, 0, 0, 0, -1), VectorR3(3, 1, 2)),
        affine(rows(-0.28, 0.96, 0, 0.96, 0.28, 0, 0, 0, -1), VectorR3(1, 2, 3)),
        affine(rows(-0.28, -0.96, 0, -0.96, 0.28, 0, 0, 0, -1), VectorR3(-4, 0.5, 0.25)),
        affine(rows(0, -1, 0, -1, 0, 0, 0, 0, -1), VectorR3(2, 2, -7))};
    r3test::Random random(8008);
    for (const AffineMapR3& a : maps) {
        VectorR3 point, direction;
        double slide, angle;
        ASSERT_TRUE(a.GetScrewMotion(point, direction, slide, angle));
        EXPECT_BITS(angle, kPi);
        EXPECT_NEAR(direction.Norm(), 1.0, 3e-16);
        // Any point on the axis would describe the same motion; this fixes the choice to the one
        // at right angles to the direction.
        EXPECT_NEAR(point ^ direction, 0.0, 1e-15);
        for (int i = 0; i < 20; ++i) {
            const VectorR3 x = random.vector(-5, 5);
            EXPECT_LT(r3test::distance(screwImage(x, point, direction, slide, angle),
                                       r3test::apply(a, x)),
                      1e-14);
        }
    }
}

TEST(AffineMapR3ScrewMotionRandom, ReproducesRigidMotions)
{
    r3test::Random random(9009);
    for (int i = 0; i < 300; ++i) {
        AffineMapR3 a(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
        // Angles above π have to come back as 2π minus the angle about the reversed axis.
        // SetRotate writes only the linear part, so the translation is filled in separately.
        a.SetRotate(random.unitVector(), random.uniform(0.05, 6.2));
        const VectorR3 t = random.vector(-5, 5);
        a.m14 = t.x;
        a.m24 = t.y;
        a.m34 = t.z;

        VectorR3 point, direction;
        double slide, angle;
        ASSERT_TRUE(a.GetScrewMotion(point, direction, slide, angle));
        EXPECT_GE(angle, 0.0);
        EXPECT_LE(angle, kPi);
        EXPECT_NEAR(direction.Norm(), 1.0, 1e-15);
        // At an angle of 0.05 the axis lies about 20 times the sideways shift from the origin,
        // since the distance is shift / (2 sin(angle / 2)). Rounding grows with it, so the bounds
        // must be wider than for half-turns.
        EXPECT_NEAR(point ^ direction, 0.0, 1e-13);
        for (int k = 0; k < 5; ++k) {
            const VectorR3 x = random.vector(-5, 5);
            EXPECT_LT(r3test::distance(screwImage(x, point, direction, slide, angle),
                                       r3test::apply(a, x)),
                      1e-13);
        }
    }
}

TEST(AffineMapR3ScrewMotionNaN, TakesTheRotationBranch)
{
    // The NaN makes the antisymmetric part unequal to zero, so the map counts as a turn. The call
    // returns true although the NaN has spread to the outputs, so true does not prove a usable
    // axis.
    const AffineMapR3 a = affine(rows(1, kNaN, 0, 0, 1, 0, 0, 0, 1), VectorR3(1, 2, 3));
    VectorR3 point, direction;
    double slide = 0, angle = 0;
    EXPECT_TRUE(a.GetScrewMotion(point, direction, slide, angle));
    EXPECT_TRUE(std::isnan(direction.x));
    EXPECT_TRUE(std::isnan(angle));
    EXPECT_TRUE(std::isnan(slide));
    EXPECT_TRUE(std::isnan(point.x));
}
