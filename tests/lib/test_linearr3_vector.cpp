/*
 * Pins down the three-component vector: its storage, setters, operators, norms, the perpendicular
 * frames from GetOrtho, text output and the two in-place rotations. Exact comparisons fix the
 * order of additions, the signs of zeros and the paths that NaNs take, while seeded loops check
 * lengths, angles and handedness within tolerances. For vectors ^ is the dot product, and *= is a
 * cross product with a vector but a scaling with a number. Division, Normalize and GetOrtho do not
 * test for zero, which gives infinities or NaNs.
 */
#include "linearr3.h"
#include "linearr3_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iomanip>
#include <limits>
#include <sstream>
#include <type_traits>

using r3test::expectVector;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kPi = 3.141592653589793;

std::string text(const VectorR3& v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

} // namespace

TEST(VectorR3Storage, IsExactlyXYZ)
{
    // A hidden pointer or padding would change these sizes and offsets and stop the build, before
    // the run-time checks below.
    static_assert(sizeof(VectorR3) == 3 * sizeof(double), "nothing but the components");
    static_assert(std::is_standard_layout<VectorR3>::value, "plain layout");
    static_assert(!std::is_polymorphic<VectorR3>::value, "no virtual operations");
    static_assert(offsetof(VectorR3, x) == 0, "x first");
    static_assert(offsetof(VectorR3, y) == sizeof(double), "then y");
    static_assert(offsetof(VectorR3, z) == 2 * sizeof(double), "then z");
    const VectorR3 v(1, 2, 3);
    const double* d = &v.x;
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], 2);
    EXPECT_EQ(d[2], 3);
}

TEST(VectorR3Setters, SetTheComponentsAndChain)
{
    expectVector(VectorR3(), 0, 0, 0);
    expectVector(VectorR3::Zero, 0, 0, 0);

    VectorR3 v(7, 8, 9);
    EXPECT_EQ(&v.SetZero(), &v);
    expectVector(v, 0, 0, 0);
    EXPECT_EQ(&v.SetUnitX(), &v);
    expectVector(v, 1, 0, 0);
    EXPECT_EQ(&v.SetUnitY(), &v);
    expectVector(v, 0, 1, 0);
    EXPECT_EQ(&v.Set(1.5, -2, 0.25), &v);
    expectVector(v, 1.5, -2, 0.25);
    const VectorR3 w(-0.0, 4, 5);
    EXPECT_EQ(&v.Set(w), &v);
    expectVector(v, -0.0, 4, 5);

    // Compound operators return the vector itself, so they chain.
    VectorR3 c(1, 2, 3);
    (c += VectorR3(1, 1, 1)) *= 2;
    expectVector(c, 4, 6, 8);
    (c -= VectorR3(0, 2, 4)) /= 4;
    // (4, 6, 8) less (0, 2, 4) is (4, 4, 4), and the reciprocal 0.25 is exact, so the ones are
    // too.
    expectVector(c, 1, 1, 1);
    // A cross product this time: (1, 1, 1) × (0, 0, 1) is (1, -1, 0), which is not zero, so
    // Normalize has a length to divide by.
    EXPECT_EQ(&(c *= VectorR3(0, 0, 1)), &c);
    EXPECT_EQ(&c.Normalize(), &c);
}

TEST(VectorR3Arithmetic, SumDotAndScalarProduct)
{
    const VectorR3 u(1.5, -2, 0.25);
    const VectorR3 v(0.5, 4, -3);
    // In C++ ^ binds more loosely than +, * and ==, so a dot product inside a larger expression
    // needs its own parentheses.
    EXPECT_EQ(u ^ v, -8.0);
    expectVector(u + v, 2, 2, -2.75);
    expectVector(2.0 * u, 3, -4, 0.5);
    // -1 times +0 is -0, and the expected value spells out that sign.
    expectVector(-1.0 * VectorR3(0, 1, -2), -0.0, -1, 2);

    VectorR3 a = u;
    a += v;
    expectVector(a, 2, 2, -2.75);
    a -= v;
    expectVector(a, 1.5, -2, 0.25);
    a *= -0.5;
    expectVector(a, -0.75, 1, -0.125);
}

TEST(VectorR3Arithmetic, DotProductSumsLeftToRight)
{
    // (1e16 + 1) + -1e16 is 0 in doubles, while 1 + (1e16 - 1e16) would be 1.
    EXPECT_BITS(VectorR3(1e16, 1, -1e16) ^ VectorR3(1, 1, 1), 0.0);
    // 1 + 1e16 already rounds to 1e16, as doubles are 2 apart there.
    EXPECT_BITS(VectorR3(1, 1e16, -1e16) ^ VectorR3(1, 1, 1), 0.0);
    // The large terms cancel first, so the 1 survives.
    EXPECT_BITS(VectorR3(1e16, -1e16, 1) ^ VectorR3(1, 1, 1), 1.0);
    // (1e16 + 1) + 1 stays 1e16; (1 + 1) + 1e16 does not.
    EXPECT_BITS(VectorR3(1e8, 1, 1).NormSq(), 1e16);
    // 1 + 1 makes 2, which is one whole step at 1e16 and is kept.
    EXPECT_BITS(VectorR3(1, 1, 1e8).NormSq(), 1e16 + 2);
    EXPECT_BITS(VectorR3(1e8, 1, 1).Norm(), 1e8);
}

TEST(VectorR3Arithmetic, DivisionMultipliesByTheReciprocal)
{
    // 7 * (1/3) rounds to one unit below 7/3, and 3 * (1/5) one above 3/5.
    ASSERT_NE(7.0 / 3.0, 7.0 * (1.0 / 3.0));
    // Multiplying by a rounded reciprocal may miss the directly divided value by a unit, yet 3 *
    // (1/3) comes out as exactly 1.
    expectVector(VectorR3(7, 3, -10) / 3.0, 2.333333333333333, 1, -3.333333333333333);
    VectorR3 v(7, 3, -10);
    v /= 3.0;
    expectVector(v, 2.333333333333333, 1, -3.333333333333333);
    expectVector(VectorR3(3, 0, 7) / 5.0, 0.6000000000000001, 0, 1.4000000000000001);
}

TEST(VectorR3Arithmetic, DivisionByZeroNonFinite)
{
    // The reciprocal of 0 is infinity: 1 and -2 become infinities of their sign, and 0 times
    // infinity is NaN. Normalize on the zero vector below meets that last product in all three
    // components.
    const VectorR3 q = VectorR3(1, -2, 0) / 0.0;
    EXPECT_EQ(q.x, kInf);
    EXPECT_EQ(q.y, -kInf);
    EXPECT_TRUE(std::isnan(q.z));
    VectorR3 z;
    z.Normalize();
    EXPECT_TRUE(std::isnan(z.x) && std::isnan(z.y) && std::isnan(z.z));
}

TEST(VectorR3Cross, InPlaceIsRightHanded)
{
    VectorR3 x(1, 0, 0);
    x *= VectorR3(0, 1, 0);
    expectVector(x, 0, 0, 1);
    VectorR3 y(0, 1, 0);
    y *= VectorR3(0, 0, 1);
    expectVector(y, 1, 0, 0);
    VectorR3 z(0, 0, 1);
    z *= VectorR3(1, 0, 0);
    expectVector(z, 0, 1, 0);

    VectorR3 u(1.5, -2, 0.25);
    u *= VectorR3(0.5, 4, -3);
    expectVector(u, 5, 4.625, 7);
}

TEST(VectorR3Cross, WithItselfReadsTheReplacedComponents)
{
    // v's components are read after this->x, then this->y, have been replaced.
    VectorR3 v(1, 2, 3);
    // x becomes 2 * 3 - 3 * 2 = 0. y then reads the new x: 3 * 0 - 1 * 3 = -3. z reads both new
    // values: 1 * -3 - 2 * 0 = -3. The left operand's old x and y are kept for these steps, so
    // distinct operands are not affected.
    v *= v;
    expectVector(v, 0, -3, -3);
    VectorR3 w(2, -1, 0.5);
    w *= w;
    expectVector(w, 0, -1, -2);
}

TEST(VectorR3Norms, NormAndNormalize)
{
    const VectorR3 v(3, 4, 12);
    EXPECT_EQ(v.NormSq(), 169.0);
    EXPECT_EQ(v.Norm(), 13.0);
    VectorR3 n(0, 3, 4);
    n.Normalize();
    // The norm is exactly 5; y is 3 times the rounded reciprocal 0.2, not 3/5.
    expectVector(n, 0, 0.6000000000000001, 0.8);
}

namespace {

struct MaxAbsCase {
    const char* name;
    double x, y, z;
    double expected;
};

class VectorR3MaxAbs : public testing::TestWithParam<MaxAbsCase> {};

} // namespace

TEST_P(VectorR3MaxAbs, StrictOrder)
{
    const MaxAbsCase& c = GetParam();
    const double m = VectorR3(c.x, c.y, c.z).MaxAbs();
    // NaN is unequal to itself, so those cases need isnan.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(m)) << m;
    } else {
        EXPECT_BITS(m, c.expected);
    }
}

// The magnitude starts from x, negated unless x is above 0, which turns 0 into -0 and -0 into 0. y
// and z replace it only when strictly larger. Comparisons with NaN are false, so a NaN in x is
// never replaced and one in y or z is never taken up.
INSTANTIATE_TEST_SUITE_P(Cases, VectorR3MaxAbs,
                         testing::Values(MaxAbsCase{"yLargest", 1, -3, 2, 3},
                                         MaxAbsCase{"xLargestNegative", -1, 0.5, -0.75, 1},
                                         MaxAbsCase{"zLargest", 0.5, 1, -4, 4},
                                         // The negation of +0 is -0.
                                         MaxAbsCase{"zeroIsMinusZero", 0, 0, 0, -0.0},
                                         MaxAbsCase{"minusZeroX", -0.0, 0, 0, 0.0},
                                         MaxAbsCase{"nanXPropagates", kNaN, 5, 1, kNaN},
                                         MaxAbsCase{"nanYPassedOver", 1, kNaN, -2, 2},
                                         MaxAbsCase{"nanZPassedOver", -3, 2, kNaN, 3},
                                         MaxAbsCase{"infinity", 1, -kInf, 2, kInf}),
                         [](const testing::TestParamInfo<MaxAbsCase>& info) {
                             return info.param.name;
                         });

namespace {

struct GetOrthoCase {
    const char* name;
    VectorR3 u;
    VectorR3 v, w;
};

class VectorR3GetOrtho : public testing::TestWithParam<GetOrthoCase> {};

} // namespace

TEST_P(VectorR3GetOrtho, FrameBits)
{
    const GetOrthoCase& c = GetParam();
    VectorR3 v(9, 9, 9);
    GetOrtho(c.u, v);
    expectVector(v, c.v.x, c.v.y, c.v.z);

    // The longer overload must give the same v and add w = u × v.
    VectorR3 v2(9, 9, 9), w(9, 9, 9);
    GetOrtho(c.u, v2, w);
    expectVector(v2, c.v.x, c.v.y, c.v.z);
    expectVector(w, c.w.x, c.w.y, c.w.z);
}

// If |x| or |y| exceeds 0.5, v is (y, -x, 0) normalised, otherwise (0, z, -y) normalised; for a
// unit vector the one chosen is then never near zero. In boundary, (0, 0.7071, -0.5) has length
// 0.866 and gives (0, 0.8165, -0.5774). The -0 in unitZ comes from negating y = 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorR3GetOrtho,
    testing::Values(
        GetOrthoCase{"unitX", VectorR3(1, 0, 0), VectorR3(0, -1, 0), VectorR3(0, 0, -1)},
        GetOrthoCase{"unitZ", VectorR3(0, 0, 1), VectorR3(0, 1, -0.0), VectorR3(-1, 0, 0)},
        GetOrthoCase{"xz", VectorR3(0.6, 0, 0.8), VectorR3(0, -1, 0), VectorR3(0.8, 0, -0.6)},
        // 0.5 is not greater than 0.5, so the second choice applies.
        GetOrthoCase{"boundary", VectorR3(0.5, 0.5, std::sqrt(0.5)),
                     VectorR3(0, 0.816496580927726, -0.5773502691896257),
                     VectorR3(-0.8660254037844387, 0.28867513459481287, 0.408248290463863)},
        GetOrthoCase{"negativeY", VectorR3(0, -0.6, 0.8), VectorR3(-1, -0.0, 0),
                     VectorR3(0, -0.8, -0.6)}),
    [](const testing::TestParamInfo<GetOrthoCase>& info) { return info.param.name; });

TEST(VectorR3GetOrtho, NaNComponentTakesTheSecondChoice)
{
    VectorR3 v;
    // NaN > 0.5 is false, and the second choice does not read x, so the NaN does not reach the
    // result.
    GetOrtho(VectorR3(kNaN, 0.0, 1.0), v);
    expectVector(v, 0, 1, -0.0);
}

TEST(VectorR3GetOrtho, ZeroVectorGivesNaNs)
{
    VectorR3 v, w;
    GetOrtho(VectorR3(0, 0, 0), v, w);
    EXPECT_TRUE(std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z));
    EXPECT_TRUE(std::isnan(w.x) && std::isnan(w.y) && std::isnan(w.z));
}

TEST(VectorR3GetOrtho, RandomGivesRightHandedFrames)
{
    r3test::Random random(0x0a7e0a7eULL);
    for (int i = 0; i < 500; ++i) {
        const VectorR3 u = random.unitVector();
        VectorR3 v, w;
        GetOrtho(u, v, w);
        EXPECT_NEAR(v.Norm(), 1.0, 4e-16);
        EXPECT_NEAR(w.Norm(), 1.0, 4e-16);
        EXPECT_NEAR(u ^ v, 0.0, 4e-16);
        EXPECT_NEAR(u ^ w, 0.0, 4e-16);
        EXPECT_NEAR(v ^ w, 0.0, 4e-16);
        VectorR3 uv = u;
        uv *= v;
        EXPECT_LT(r3test::distance(uv, w), 1e-15);
    }
}

TEST(VectorR3Text, FollowsTheStreamSettings)
{
    EXPECT_EQ(text(VectorR3(1, 2, 3)), "<1,2,3>");
    EXPECT_EQ(text(VectorR3(1.5, -2, 0.25)), "<1.5,-2,0.25>");
    EXPECT_EQ(text(VectorR3(1.0 / 3.0, 0, 0)), "<0.333333,0,0>");

    std::ostringstream os;
    // The precision applies to each component in turn, and the sign of -0 is printed.
    os << std::setprecision(17) << VectorR3(0.1, -0.0, 1e300);
    EXPECT_EQ(os.str(), "<0.10000000000000001,-0,1.0000000000000001e+300>");

    std::ostringstream fixed;
    fixed << std::fixed << std::setprecision(2) << VectorR3(1, -2.5, 1.0 / 3.0) << "|";
    EXPECT_EQ(fixed.str(), "<1.00,-2.50,0.33>|");
}

TEST(VectorR3Rotate, QuarterTurnAboutZ)
{
    VectorR3 v(1, 0, 0);
    EXPECT_EQ(&v.Rotate(kPi / 2, VectorR3(0, 0, 1)), &v);
    // x is cos(π/2) as rounded.
    expectVector(v, 6.123233995736766e-17, 1, 0);
}

namespace {

struct RotateCase {
    const char* name;
    VectorR3 v;
    double theta;
    VectorR3 axis;
    VectorR3 expected;
};

class VectorR3RotateBits : public testing::TestWithParam<RotateCase> {};

} // namespace

TEST_P(VectorR3RotateBits, Splits)
{
    const RotateCase& c = GetParam();
    VectorR3 v = c.v;
    v.Rotate(c.theta, c.axis);
    expectVector(v, c.expected.x, c.expected.y, c.expected.z);
}

// Rotate splits v into p along the axis and the rest w, turns w and adds p again. With a zero axis
// p is 0 and w is the whole of v, so only w * cos θ remains: cos 0.7 = 0.76484 is the x of the
// last case.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorR3RotateBits,
    testing::Values(
        RotateCase{"halfTurn", VectorR3(1, 2, 3), kPi, VectorR3(0, 0, 1),
                   VectorR3(-1.0000000000000002, -1.9999999999999998, 3)},
        RotateCase{"general", VectorR3(0.3, -0.4, 0.5), 1.0, VectorR3(0.48, 0.6, 0.64),
                   VectorR3(0.67937525538669, -0.1947281595267129, 0.023026208016275973)},
        // Angle 0 still recomputes w + p, one rounding per component.
        RotateCase{"zeroAngleRounds", VectorR3(0.7, 0.1, -0.3), 0.0,
                   VectorR3(0.329292779969071, -0.5488212999484517, 0.7683498199278324),
                   VectorR3(0.7, 0.1, -0.29999999999999993)},
        // A zero axis is not detected: the vector is scaled by cos theta.
        RotateCase{"zeroAxisScales", VectorR3(1, 2, 3), 0.7, VectorR3(0, 0, 0),
                   VectorR3(0.7648421872844885, 1.529684374568977, 2.2945265618534654)}),
    [](const testing::TestParamInfo<RotateCase>& info) { return info.param.name; });

TEST(VectorR3Rotate, RandomKeepsLengthAndAxis)
{
    r3test::Random random(20240601);
    for (int i = 0; i < 300; ++i) {
        const VectorR3 u = random.unitVector();
        const VectorR3 v = random.vector(-3, 3);
        const double theta = random.uniform(-7, 7);
        VectorR3 r = v;
        r.Rotate(theta, u);
        EXPECT_NEAR(r.Norm(), v.Norm(), 1e-14);
        EXPECT_NEAR(r ^ u, v ^ u, 1e-14);
        // The same rotation as the matrix built for that axis and angle.
        RotationMapR3 m;
        m.SetRotate(u, theta);
        EXPECT_LT(r3test::distance(r, r3test::apply(m, v)), 1e-14);
        // Turning back through -theta returns to the start.
        r.Rotate(-theta, u);
        EXPECT_LT(r3test::distance(r, v), 1e-14);
    }
    // Parallel to the axis stays put; a full turn comes back.
    VectorR3 p(0.6, 0, 0.8);
    p.Rotate(1.3, VectorR3(0.6, 0, 0.8));
    EXPECT_LT(r3test::distance(p, VectorR3(0.6, 0, 0.8)), 1e-16);
    VectorR3 f(1, 2, 3);
    f.Rotate(2 * kPi, VectorR3(0, 1, 0));
    EXPECT_LT(r3test::distance(f, VectorR3(1, 2, 3)), 1e-15);
}

TEST(VectorR3RotateUnit, ZeroDirectionLeavesTheBitsAlone)
{
    // The length of the argument is the angle. For length 0 there is no direction to normalise, so
    // the vector stays untouched, even with a NaN or -0 in it.
    VectorR3 v(kNaN, -0.0, 5);
    EXPECT_EQ(&v.RotateUnitInDirection(VectorR3(0, -0.0, 0)), &v);
    EXPECT_TRUE(std::isnan(v.x));
    EXPECT_BITS(v.y, -0.0);
    EXPECT_BITS(v.z, 5.0);
}

TEST(VectorR3RotateUnit, MovesAlongTheGreatCircle)
{
    VectorR3 quarter(1, 0, 0);
    // The result is v * cos θ + dir / θ * sin θ with θ the length of dir, here π/2, so v ends on
    // the direction.
    quarter.RotateUnitInDirection(VectorR3(0, kPi / 2, 0));
    expectVector(quarter, 6.123233995736766e-17, 1, 0);

    VectorR3 half(1, 0, 0);
    half.RotateUnitInDirection(VectorR3(0, kPi, 0));
    expectVector(half, -1, 1.2246467991473532e-16, 0);

    VectorR3 full(1, 0, 0);
    full.RotateUnitInDirection(VectorR3(0, 2 * kPi, 0));
    EXPECT_LT(r3test::distance(full, VectorR3(1, 0, 0)), 1e-15);

    // Not perpendicular: the result is no longer a unit vector.
    VectorR3 skew(0.6, 0.8, 0);
    // This direction is at right angles to the vector, as 0.6 * -0.4 + 0.8 * 0.3 = 0, so the
    // result still has length 1 up to rounding.
    skew.RotateUnitInDirection(VectorR3(-0.4, 0.3, 0.25));
    expectVector(skew, 0.12917634040664966, 0.9628388204431754, 0.23718110997029274);
    VectorR3 oblique(1, 0, 0);
    // Here the dot product is 0.5, not 0, and the length grows to about 1.30.
    oblique.RotateUnitInDirection(VectorR3(0.5, 0.5, 0));
    EXPECT_GT(std::fabs(oblique.Norm() - 1.0), 0.01);
}

TEST(VectorR3RotateUnit, RandomStepsStayUnit)
{
    r3test::Random random(77);
    for (int i = 0; i < 300; ++i) {
        const VectorR3 v = random.unitVector();
        VectorR3 side, unused;
        GetOrtho(v, side, unused);
        const double angle = random.uniform(0.01, 3.1);
        VectorR3 moved = v;
        moved.RotateUnitInDirection(angle * side);
        EXPECT_NEAR(moved.Norm(), 1.0, 1e-15);
        // Rounding can push the dot product just past 1, where acos returns NaN, so it is clamped.
        // Near 0 and π acos magnifies rounding, about 100 times at 0.01, which the wider bound of
        // 1e-7 allows for.
        EXPECT_NEAR(std::acos(std::fmax(-1.0, std::fmin(1.0, moved ^ v))), angle, 1e-7);
        // acos cannot tell a turn by θ from one by -θ; the sign of the component along side can.
        EXPECT_GT(moved ^ side, -1e-15); // towards dir, not away from it
    }
}
