#include "linearr3.h"
#include "linearr3_test_support.h"
#include "quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using r3test::expectRows;
using r3test::expectSameMatrix;
using r3test::expectVector;
using r3test::fromRows;
using r3test::transposed;

namespace {

// The double nearest π lies slightly below it, so its sine is about 1.2e-16 and the cosine of its
// half about 6.1e-17. Both leftovers show up in the expected values below.
const double kPi = 3.141592653589793;

// Takes the entries in reading order and hands them on by columns; passing them straight through
// would give the transpose, which for a rotation is the opposite turn. Nothing requires the
// entries to form a rotation, and some tests rely on that.
RotationMapR3 rotationFromRows(double a11, double a12, double a13, double a21, double a22,
                               double a23, double a31, double a32, double a33)
{
    return RotationMapR3(a11, a21, a31, a12, a22, a32, a13, a23, a33);
}

// The linear part of an affine map as a 3x3 map, by entry name.
LinearMapR3 linearPart(const AffineMapR3& a)
{
    return fromRows(a.m11, a.m12, a.m13, a.m21, a.m22, a.m23, a.m31, a.m32, a.m33);
}

// One axis and angle in radians, with the nine expected entries row by row. The axis goes to
// SetRotate as it stands, so a case may have a length slightly off 1.
struct SetRotateCase {
    const char* name;
    VectorR3 u;
    double theta;
    double rows[9];
};

class RotationMapR3SetRotate : public testing::TestWithParam<SetRotateCase> {};

} // namespace

TEST_P(RotationMapR3SetRotate, Bits)
{
    const SetRotateCase& c = GetParam();
    // None of the expected entries is 9, so an entry that SetRotate failed to write would show up
    // in the comparison.
    RotationMapR3 r(9, 9, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(&r.SetRotate(c.u, c.theta), &r);
    expectRows(r, c.rows);

    // The sine-cosine form with the same sine and cosine gives the same bits.
    RotationMapR3 sc;
    EXPECT_EQ(&sc.SetRotate(c.u, std::sin(c.theta), std::cos(c.theta)), &sc);
    expectSameMatrix(sc, r);

    // The affine twins store the same matrix by rows and keep the translation.
    AffineMapR3 a(1, 2, 3, 4, 5, 6, 7, 8, 9, -0.0, 11, 12);
    EXPECT_EQ(&a.SetRotate(c.u, c.theta), &a);
    expectSameMatrix(linearPart(a), r);
    // The negative zero makes this strict: even adding 0.0 to the translation would turn it into
    // +0.0, which a comparison by value would miss but one by bits catches.
    EXPECT_BITS(a.m14, -0.0);
    EXPECT_BITS(a.m24, 11.0);
    EXPECT_BITS(a.m34, 12.0);
    // The constructor takes columns, translation last, so 10 lands in m14.
    AffineMapR3 b(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(&b.SetRotate(c.u, std::sin(c.theta), std::cos(c.theta)), &b);
    expectSameMatrix(linearPart(b), r);
    EXPECT_BITS(b.m14, 10.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotationMapR3SetRotate,
    testing::Values(
        SetRotateCase{"quarterTurnAboutZ",
                      VectorR3(0, 0, 1),
                      kPi / 2,
                      {6.123233995736766e-17, -1, 0, 1, 6.123233995736766e-17, 0, 0, 0, 1}},
        SetRotateCase{"zeroAngle", VectorR3(0.48, 0.6, 0.64), 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        SetRotateCase{"general",
                      VectorR3(0.48, 0.6, 0.64),
                      1.0,
                      {0.6462166545961203, -0.4061484943670781, 0.6461017225220453,
                       0.6709343661870295, 0.7057934757556095, -0.227382158161156,
                       -0.3636634592474304, 0.5804299872544246, 0.7285944813845497}},
        // Squared length about 1.0000018: accepted, and used unnormalised.
        SetRotateCase{"nearlyUnitAxis",
                      VectorR3(1.0000009, 0, 0),
                      0.5,
                      {1.0000002203514877, 0, 0, 0, 0.8775825618903728, -0.4794259700871878, 0,
                       0.4794259700871878, 0.8775825618903728}}),
    [](const testing::TestParamInfo<SetRotateCase>& info) { return info.param.name; });

TEST(RotationMapR3SetRotateSinCos, UsesValuesUnchecked)
{
    RotationMapR3 r;
    r.SetRotate(VectorR3(0.48, 0.6, 0.64), 0.6, 0.8);
    // Traced for the first row: m11 = 0.2·0.48² + 0.8 = 0.84608, and m12 = 0.2·0.48·0.6 - 0.6·0.64
    // = -0.3264.
    const double rows[9] = {
        0.84608, -0.3264, 0.42144, 0.4416, 0.872, -0.2112, -0.29856, 0.36479999999999996, 0.88192};
    expectRows(r, rows);

    // Sine and cosine both zero: u·uᵀ, singular, without complaint.
    r.SetRotate(VectorR3(0.48, 0.6, 0.64), 0.0, 0.0);
    // With cosine 0 the factor 1 - cos is 1 and the other terms vanish, so m12 is just 0.48·0.6 =
    // 0.288.
    const double outer[9] = {0.2304, 0.288, 0.3072, 0.288, 0.36, 0.384, 0.3072, 0.384, 0.4096};
    expectRows(r, outer);
}

TEST(RotationMapR3SetRotate, RandomAxesGiveRotations)
{
    r3test::Random random(1001);
    for (int i = 0; i < 300; ++i) {
        const VectorR3 u = random.unitVector();
        // The range passes a full turn, about 6.283, in both directions.
        const double theta = random.uniform(-7, 7);
        RotationMapR3 r;
        r.SetRotate(u, theta);
        EXPECT_LT(r3test::orthonormalityError(r), 3e-15);
        EXPECT_NEAR(r.Determinant(), 1.0, 3e-15);
        EXPECT_LT(r3test::distance(r3test::apply(r, u), u), 1e-15); // the axis stays
        // The transpose is the inverse.
        RotationMapR3 rt = r;
        // The copy starts equal to r, so multiplying it by r's transpose has to leave the
        // identity.
        rt.LeftMultiplyTranspose(r);
        EXPECT_LT(r3test::maxEntryDifference(rt, RotationMapR3::Identity), 3e-15);
        EXPECT_LT(r3test::maxEntryDifference(LinearMapR3(r).Inverse(), transposed(r)), 4e-15);
        // Right-handed: turns a perpendicular vector v towards u × v.
        VectorR3 v, w;
        // With w = u × v, the unit vector v turns into cos(theta)·v + sin(theta)·w. The dot
        // products below, written ^, therefore read back cosine and sine; a turn in the wrong
        // sense would pass the first and flip the sign of the second.
        GetOrtho(u, v, w);
        const VectorR3 rv = r3test::apply(r, v);
        EXPECT_NEAR(rv ^ v, std::cos(theta), 1e-15);
        EXPECT_NEAR(rv ^ w, std::sin(theta), 1e-15);
    }
}

TEST(RotationMapR3SetRotateYThenX, BitsAndComposition)
{
    RotationMapR3 r(9, 9, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(&r.SetRotateYThenX(0.3, -1.1), &r);
    // With a = 0.3 about y and b = -1.1 about x, the first row is cos a, 0, sin a, and m21 is sin
    // a·sin b = 0.29552·(-0.89121) = -0.26337. The zero in m12 belongs to this order of turns; the
    // reverse order would put it in m21.
    const double rows[9] = {0.955336489125606,    0,
                            0.29552020666133955,  -0.2633697832234622,
                            0.4535961214255773,   0.8514029104439915,
                            -0.13404681954446868, -0.8912073600614354,
                            0.4333369261237031};
    expectRows(r, rows);

    // Quarter turns about one axis at a time pin down the sense of each: about y, x goes to -z and
    // z to x; about x, y goes to z. The tolerance leaves room for the cosine of about 6.1e-17.
    RotationMapR3 y;
    y.SetRotateYThenX(kPi / 2, 0);
    EXPECT_LT(r3test::distance(r3test::apply(y, VectorR3(1, 0, 0)), VectorR3(0, 0, -1)), 1e-16);
    EXPECT_LT(r3test::distance(r3test::apply(y, VectorR3(0, 0, 1)), VectorR3(1, 0, 0)), 1e-16);
    RotationMapR3 x;
    x.SetRotateYThenX(0, kPi / 2);
    EXPECT_LT(r3test::distance(r3test::apply(x, VectorR3(0, 1, 0)), VectorR3(0, 0, 1)), 1e-16);

    r3test::Random random(2002);
    for (int i = 0; i < 200; ++i) {
        const double a = random.uniform(-4, 4);
        const double b = random.uniform(-4, 4);
        RotationMapR3 m;
        m.SetRotateYThenX(a, b);
        RotationMapR3 rx, ry;
        rx.SetRotate(VectorR3(1, 0, 0), b);
        ry.SetRotate(VectorR3(0, 1, 0), a);
        // The right-hand factor acts on a vector first, so rx * ry means y, then x.
        EXPECT_LT(r3test::maxEntryDifference(m, rx * ry), 1e-15);
    }
}

TEST(RotationMapR3ReNormalize, SquaresTheError)
{
    RotationMapR3 c = rotationFromRows(1.001, -0.001, 0, 0.002, 0.999, 0, 0, 0.003, 1);
    // The largest deviation is the dot product of columns 2 and 3, 0.003·1.
    EXPECT_NEAR(r3test::orthonormalityError(c), 0.003, 1e-15);
    EXPECT_EQ(&c.ReNormalize(), &c);
    // These values agree with scaling each column by 1 - (|c|² - 1)/2, then taking half of each
    // dot product off both columns concerned. Column 2 has squared length 0.998011 and scale
    // 1.0009945, so m32 becomes 0.003·1.0009945/2 = 0.00150149175.
    const double rows[9] = {0.9999969964912688,      -0.0014994882690218133, 1.502984983545375e-06,
                            0.0014995027224767679,   0.9999925095084535,     -0.0015014819985618296,
                            -1.4969738063760732e-06, 0.00150149175,          0.9999954910450494};
    expectRows(c, rows);
    const double once = r3test::orthonormalityError(c);
    // Bounded from below as well: one call is a single correction step, taking 0.003 to about 1e-5
    // and the next call that to about 8e-11, not a full orthonormalisation.
    EXPECT_GT(once, 0.9e-5);
    EXPECT_LT(once, 1.1e-5);
    c.ReNormalize();
    const double twice = r3test::orthonormalityError(c);
    EXPECT_GT(twice, 7e-11);
    EXPECT_LT(twice, 9e-11);

    // The affine twin does the same to its linear part, translation untouched.
    AffineMapR3 a(1.001, 0.002, 0, -0.001, 0.999, 0.003, 0, 0, 1, 5, 6, 7);
    EXPECT_EQ(&a.ReNormalize(), &a);
    expectRows(linearPart(a), rows);
    EXPECT_BITS(a.m14, 5.0);
    EXPECT_BITS(a.m34, 7.0);
}

TEST(RotationMapR3ReNormalize, IdentityStaysDoubleFlips)
{
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double minusIdentity[9] = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
    RotationMapR3 id;
    id.ReNormalize();
    expectRows(id, identity);
    // Each column scale is 1 - (4 - 1)/2 = -0.5.
    RotationMapR3 twice = rotationFromRows(2, 0, 0, 0, 2, 0, 0, 0, 2);
    // The step only works near a rotation: columns of length 2 become 2·(-0.5) = -1, of unit
    // length but reversed, and the determinant goes from 8 to -1.
    twice.ReNormalize();
    expectRows(twice, minusIdentity);
}

TEST(RotationMapR3ReNormalize, DriftShrinksToItsSquare)
{
    r3test::Random random(3003);
    for (int i = 0; i < 200; ++i) {
        RotationMapR3 r;
        r.SetRotate(random.unitVector(), random.uniform(-3, 3));
        double* d = &r.m11;
        for (int k = 0; k < 9; ++k) {
            d[k] += random.uniform(-1e-4, 1e-4);
        }
        const double before = r3test::orthonormalityError(r);
        r.ReNormalize();
        const double after = r3test::orthonormalityError(r);
        // An error of 2e-4 may leave at most about 10·(2e-4)² = 4e-7. The added 1e-15 allows for
        // rounding, which does not shrink with the square.
        EXPECT_LT(after, 10 * before * before + 1e-15) << "before " << before;
    }
}

namespace {

// The axis and angle a rotation is built from, then those expected back. They differ where the
// given angle lies outside 0 to π, because the read-back reverses the axis instead: -0.5 about z
// returns as 0.5 about -z.
struct AxisAngleCase {
    const char* name;
    VectorR3 setAxis;
    double setAngle;
    VectorR3 axis;
    double angle;
};

class RotationMapR3ReadBack : public testing::TestWithParam<AxisAngleCase> {};

} // namespace

TEST_P(RotationMapR3ReadBack, ZeroToPi)
{
    const AxisAngleCase& c = GetParam();
    RotationMapR3 r;
    r.SetRotate(c.setAxis, c.setAngle);
    VectorR3 u(9, 9, 9);
    double theta = 9;
    EXPECT_TRUE(r.RotationAxisAndAngle(u, theta));
    expectVector(u, c.axis.x, c.axis.y, c.axis.z);
    EXPECT_BITS(theta, c.angle);
    // RotationAngle has to agree to the bit with the angle returned alongside the axis.
    EXPECT_BITS(r.RotationAngle(), c.angle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotationMapR3ReadBack,
    testing::Values(
        AxisAngleCase{"positive", VectorR3(0, 0, 1), 0.5, VectorR3(0, 0, 1), 0.5},
        AxisAngleCase{"negativeAngle", VectorR3(0, 0, 1), -0.5, VectorR3(0, 0, -1), 0.5},
        // 2π - 4 is 2.2831853071795862; the read-back rounds one unit above.
        AxisAngleCase{"beyondPi", VectorR3(0, 0, 1), 4.0, VectorR3(0, 0, -0.9999999999999999),
                      2.2831853071795867},
        // The rounded sine of π keeps the antisymmetric part away from zero.
        AxisAngleCase{"roundedHalfTurn", VectorR3(1, 0, 0), kPi, VectorR3(1, 0, 0), kPi},
        AxisAngleCase{"general", VectorR3(0.48, 0.6, 0.64), 2.5,
                      VectorR3(0.4800000000000001, 0.6000000000000001, 0.6399999999999998), 2.5}),
    [](const testing::TestParamInfo<AxisAngleCase>& info) { return info.param.name; });

TEST(RotationMapR3ReadBack, IdentityHasNoAxis)
{
    const RotationMapR3 id;
    VectorR3 u(9, 9, 9);
    double theta = 9;
    // Although the result is false, both outputs are written: a unit axis along y and angle zero,
    // replacing the 9s.
    EXPECT_FALSE(id.RotationAxisAndAngle(u, theta));
    expectVector(u, 0, 1, 0);
    EXPECT_BITS(theta, 0.0);
    EXPECT_BITS(id.RotationAngle(), 0.0);
}

namespace {

// An exactly symmetric half-turn and the axis expected from it. Since u and -u describe the same
// half-turn, the expected axis also fixes which sign is chosen.
struct HalfTurnCase {
    const char* name;
    RotationMapR3 r;
    VectorR3 axis;
};

class HalfTurnR3 : public testing::TestWithParam<HalfTurnCase> {};

} // namespace

TEST_P(HalfTurnR3, AxisFromSymmetric)
{
    const HalfTurnCase& c = GetParam();
    VectorR3 u(9, 9, 9);
    double theta = 9;
    EXPECT_TRUE(c.r.RotationAxisAndAngle(u, theta));
    expectVector(u, c.axis.x, c.axis.y, c.axis.z);
    EXPECT_BITS(theta, kPi);
    EXPECT_BITS(c.r.RotationAngle(), kPi);
    // The axis is fixed, and the map is the half-turn about it.
    EXPECT_LT(r3test::distance(r3test::apply(c.r, u), u), 1e-15);
    RotationMapR3 rebuilt;
    // Sine 0 and cosine -1 are given directly, because the sine of kPi is not zero and would leave
    // the rebuilt map slightly unsymmetric.
    rebuilt.SetRotate(u, 0.0, -1.0);
    EXPECT_LT(r3test::maxEntryDifference(rebuilt, c.r), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HalfTurnR3,
    testing::Values(
        HalfTurnCase{"aboutX", rotationFromRows(1, 0, 0, 0, -1, 0, 0, 0, -1), VectorR3(1, 0, 0)},
        HalfTurnCase{"aboutY", rotationFromRows(-1, 0, 0, 0, 1, 0, 0, 0, -1), VectorR3(0, 1, 0)},
        HalfTurnCase{"aboutZ", rotationFromRows(-1, 0, 0, 0, -1, 0, 0, 0, 1), VectorR3(0, 0, 1)},
        // Column 2 has the largest diagonal entry: the axis comes out as
        // column 2 normalised, its y component positive.
        HalfTurnCase{"inXYPlane", rotationFromRows(-0.28, 0.96, 0, 0.96, 0.28, 0, 0, 0, -1),
                     VectorR3(0.6, 0.8, 0)},
        HalfTurnCase{"largestPositive", rotationFromRows(-0.28, -0.96, 0, -0.96, 0.28, 0, 0, 0, -1),
                     VectorR3(-0.6, 0.8, 0)},
        // Equal diagonal entries: the first column is taken.
        HalfTurnCase{"tieTakesTheFirst", rotationFromRows(0, -1, 0, -1, 0, 0, 0, 0, -1),
                     VectorR3(0.7071067811865475, -0.7071067811865475, 0)}),
    [](const testing::TestParamInfo<HalfTurnCase>& info) { return info.param.name; });

TEST(RotationMapR3ReadBack, RandomRotationsRoundTrip)
{
    r3test::Random random(4004);
    for (int i = 0; i < 300; ++i) {
        const VectorR3 u = random.unitVector();
        // Stays clear of 0 and π, where the sine fades and the antisymmetric part no longer
        // determines the axis well. At 0.01 rounding errors in the axis grow about a hundredfold,
        // hence the looser 1e-13 below.
        const double theta = random.uniform(0.01, 3.13);
        RotationMapR3 r;
        r.SetRotate(u, theta);
        VectorR3 axis;
        double angle;
        ASSERT_TRUE(r.RotationAxisAndAngle(axis, angle));
        EXPECT_NEAR(angle, theta, 1e-14);
        EXPECT_NEAR(r.RotationAngle(), theta, 1e-14);
        EXPECT_LT(r3test::distance(axis, u), 1e-13);
        // Half-turns built with sine 0 are exactly symmetric; they read back
        // their axis up to sign, with the largest component positive.
        RotationMapR3 half;
        half.SetRotate(u, 0.0, -1.0);
        ASSERT_TRUE(half.RotationAxisAndAngle(axis, angle));
        EXPECT_BITS(angle, kPi);
        EXPECT_LT(std::fmin(r3test::distance(axis, u), r3test::distance(axis, -1.0 * u)), 1e-15);
        EXPECT_GT(axis.MaxAbs(), 0.0);
        // The component of largest magnitude with its sign kept; on equal magnitudes x goes before
        // y and y before z.
        const double largest =
            std::fabs(axis.x) >= std::fabs(axis.y) && std::fabs(axis.x) >= std::fabs(axis.z)
                ? axis.x
                : (std::fabs(axis.y) >= std::fabs(axis.z) ? axis.y : axis.z);
        EXPECT_GT(largest, 0.0);
    }
}

TEST(RotationMapR3ReadBack, NaNEntries)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN on the diagonal: the antisymmetric part is still exactly zero, so
    // no axis is read (false), but the axis and the angle are NaNs as the
    // angle of RotationAngle and Quaternion(R) are, not the identity's.
    const RotationMapR3 diagonal = rotationFromRows(nan, 0, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_TRUE(std::isnan(diagonal.RotationAngle()));
    VectorR3 u(9, 9, 9);
    double theta = 9;
    EXPECT_FALSE(diagonal.RotationAxisAndAngle(u, theta));
    EXPECT_TRUE(std::isnan(u.x) && std::isnan(u.y) && std::isnan(u.z));
    EXPECT_TRUE(std::isnan(theta));
    EXPECT_TRUE(std::isnan(Quaternion(diagonal).w));

    // Here the NaN enters the difference m21 - m12, which then does not compare equal to zero, so
    // the call reports an axis. A true result therefore does not promise finite numbers.
    const RotationMapR3 offDiagonal = rotationFromRows(1, nan, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_TRUE(offDiagonal.RotationAxisAndAngle(u, theta));
    EXPECT_TRUE(std::isnan(u.x) && std::isnan(u.y) && std::isnan(u.z));
    EXPECT_TRUE(std::isnan(theta));
}
