/*
 * Pins VectorR4 down to the bit: storage order, construction, arithmetic, dot product, length,
 * projection, rotation and text output. Plain tests cover single facts, while the dot, projection
 * and rotation checks run over tables of named cases. Expected values are written as exact
 * doubles, so a change in summation order or rounding shows up even when the result is
 * mathematically equal. A random rotation test adds tolerances where no exact answer is tabulated.
 */
#include "linearr4.h"
#include "linearr4_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <type_traits>

using r4test::expectSameVector;
using r4test::expectVector;
using r4test::kInf;
using r4test::kNaN;

TEST(VectorR4Storage, IsFourDoublesInOrder)
{
    // Standard layout keeps the members in declaration order, which the reads through p below then
    // confirm as x, y, z, w.
    static_assert(std::is_standard_layout<VectorR4>::value, "plain value");
    const VectorR4 v(1, 2, 3, 4);
    const double* p = &v.x;
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 3);
    EXPECT_EQ(p[3], 4);
}

TEST(VectorR4Construction, DefaultAndZeroArePositiveZeros)
{
    expectVector(VectorR4(), 0.0, 0.0, 0.0, 0.0);
    expectVector(VectorR4::Zero, 0.0, 0.0, 0.0, 0.0);
}

TEST(VectorR4Construction, SetAssignsInOrderAndChains)
{
    // Starting from nines makes a component that Set leaves untouched stand out.
    VectorR4 v(9, 9, 9, 9);
    VectorR4& same = v.Set(1, -0.0, 3, 4);
    EXPECT_EQ(&same, &v);
    expectVector(v, 1, -0.0, 3, 4);
}

TEST(VectorR4Arithmetic, OperatorsKeepZeroSigns)
{
    // The zero pairs cover the sign rules: -0 + -0 stays -0, 0 + -0 is +0, and -0 - (-0) is +0. An
    // exact cancellation such as -2 + 2 also gives +0.
    const VectorR4 u(1.5, -0.0, 0.0, -2);
    const VectorR4 v(0.25, -0.0, -0.0, 2);
    expectVector(u + v, 1.75, -0.0, 0.0, 0.0);
    expectVector(u - v, 1.25, 0.0, 0.0, -4);
    expectVector(-1.0 * v, -0.25, 0.0, 0.0, -2);

    VectorR4 w = u;
    VectorR4& same = (w -= v);
    EXPECT_EQ(&same, &w);
    expectSameVector(w, u - v);
}

TEST(VectorR4Arithmetic, DivisionMultipliesByOneReciprocal)
{
    // 3 times the rounded 1/5 is one unit above 3/5.
    expectVector(VectorR4(3, 1, 0, -0.0) / 5, 0.6000000000000001, 0.2, 0, -0.0);
    // Confirms that the example can tell the two methods apart: direct division gives a different
    // double from the expected one above.
    EXPECT_NE(3.0 / 5.0, 0.6000000000000001);

    VectorR4 v(3, 1, 0, -0.0);
    VectorR4& same = (v /= 5);
    EXPECT_EQ(&same, &v);
    expectVector(v, 0.6000000000000001, 0.2, 0, -0.0);

    // No guard: 0 times the infinite reciprocal is NaN.
    expectVector(VectorR4(1, -1, 0, 2) / 0.0, kInf, -kInf, kNaN, kInf);
}

namespace {

// One row of the dot product table; name also becomes the test's suffix, so it must be unique and
// use only characters GoogleTest accepts in test names.
struct DotCase {
    const char* name;
    VectorR4 u, v;
    double dot;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const DotCase& c, std::ostream* os)
{
    *os << c.name;
}

class VectorR4Dot : public testing::TestWithParam<DotCase> {};

} // namespace

// Swapping the operands leaves each product and the order of the sum unchanged, so both calls must
// give identical bits.
TEST_P(VectorR4Dot, SumsInOrder)
{
    const DotCase& c = GetParam();
    EXPECT_BITS(c.u ^ c.v, c.dot);
    EXPECT_BITS(c.v ^ c.u, c.dot);
}

// In leftToRight the running sum goes 1e16, 1e16, 0, 1, so only the last term survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorR4Dot,
    testing::Values(DotCase{"small", VectorR4(1, 2, 3, 4), VectorR4(5, 6, 7, 8), 70},
                    // (1e16 + 1) rounds back to 1e16; a pairwise sum would give 0.
                    DotCase{"leftToRight", VectorR4(1e16, 1, -1e16, 1), VectorR4(1, 1, 1, 1), 1},
                    // The exact product 1 - 2^-60 rounds to 1; a fused product would keep -2^-60.
                    DotCase{"productsRounded", VectorR4(1 + 0x1p-30, 1, 0, 0),
                            VectorR4(1 - 0x1p-30, -1, 0, 0), 0}),
    [](const testing::TestParamInfo<DotCase>& info) { return info.param.name; });

TEST(VectorR4Length, NormSqNormAndNormalize)
{
    EXPECT_BITS(VectorR4(1, 2, 3, 4).NormSq(), 30);
    EXPECT_BITS(VectorR4(1, 1, 1, 1).Norm(), 2);
    // Each 1 is lost beside 1e32, leaving exactly the two large squares.
    EXPECT_BITS(VectorR4(1e16, 1, -1e16, 1).NormSq(), 2e32);

    // The norm is exactly 5 and y is 3 times the rounded reciprocal 0.2.
    VectorR4 v(0, 3, 0, 4);
    VectorR4& same = v.Normalize();
    EXPECT_EQ(&same, &v);
    expectVector(v, 0, 0.6000000000000001, 0, 0.8);

    // There is no guard for length zero: 0 times an infinite reciprocal is NaN in every component,
    // so callers must exclude the zero vector beforehand.
    VectorR4 zero;
    zero.Normalize();
    expectVector(zero, kNaN, kNaN, kNaN, kNaN);
}

namespace {

// In the table v has unit length, up to rounding, and expected is the part of u perpendicular to
// it.
struct ProjectCase {
    const char* name;
    VectorR4 u, v, expected;
};

void PrintTo(const ProjectCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectPerpR4 : public testing::TestWithParam<ProjectCase> {};

} // namespace

TEST_P(ProjectPerpR4, VFirst)
{
    // For the general case u·v is 0.55, so 0.275 comes off each component: 0.3 becomes about 0.025
    // and -0.2 becomes -0.475. In nearV the answer is about 1e-9, where cancellation would make
    // rounding errors prominent.
    const ProjectCase& c = GetParam();
    expectSameVector(ProjectPerpUnitDiff(c.u, c.v), c.expected);
}

// The last two cases differ in the last bits from u - (u·v)v computed directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectPerpR4,
    testing::Values(
        ProjectCase{"axis", VectorR4(1, 1, 0, 0), VectorR4(1, 0, 0, 0), VectorR4(0, 1, 0, 0)},
        ProjectCase{"same", VectorR4(0.6, 0.8, 0, 0), VectorR4(0.6, 0.8, 0, 0),
                    VectorR4(0, 0, 0, 0)},
        ProjectCase{"general", VectorR4(0.3, -0.2, 0.9, 0.1), VectorR4(0.5, 0.5, 0.5, 0.5),
                    VectorR4(0.024999999999999967, -0.475, 0.625, -0.17500000000000004)},
        ProjectCase{"nearV", VectorR4(0.6 + 1e-9, 0.8 - 1e-9, 3e-10, 0), VectorR4(0.6, 0.8, 0, 0),
                    VectorR4(1.1199999683242369e-09, -8.399999762431775e-10, 3e-10, 0)},
        ProjectCase{"nearDiagonal", VectorR4(0.5000001, 0.4999999, 0.5, 0.5000002),
                    VectorR4(0.5, 0.5, 0.5, 0.5),
                    VectorR4(4.999999995980442e-08, -1.4999999999043556e-07,
                             -4.9999999987559995e-08, 1.5000000001819114e-07)}),
    [](const testing::TestParamInfo<ProjectCase>& info) { return info.param.name; });

namespace {

// The length of dir is the rotation angle in radians, and its direction says where the unit vector
// start moves.
struct RotateUnitCase {
    const char* name;
    VectorR4 start, dir, expected;
};

void PrintTo(const RotateUnitCase& c, std::ostream* os)
{
    *os << c.name;
}

class VectorR4RotateUnit : public testing::TestWithParam<RotateUnitCase> {};

} // namespace

TEST_P(VectorR4RotateUnit, Bits)
{
    const RotateUnitCase& c = GetParam();
    VectorR4 v = c.start;
    VectorR4& same = v.RotateUnitInDirection(c.dir);
    EXPECT_EQ(&same, &v);
    expectSameVector(v, c.expected);
}

// The quarter turn leaves x at 6.1e-17 because the double nearest π/2 has a cosine that is not
// quite zero. A zero direction has no unit direction to divide out, yet start must come back
// unchanged and not as NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorR4RotateUnit,
    testing::Values(
        RotateUnitCase{"quarterTurn", VectorR4(1, 0, 0, 0), VectorR4(0, M_PI / 2, 0, 0),
                       VectorR4(6.123233995736766e-17, 1, 0, 0)},
        RotateUnitCase{"zeroDirection", VectorR4(0.6, 0.8, 0, 0), VectorR4(0, 0, 0, 0),
                       VectorR4(0.6, 0.8, 0, 0)},
        RotateUnitCase{"diagonal", VectorR4(0.5, 0.5, 0.5, 0.5), VectorR4(0.1, -0.1, 0.2, -0.2),
                       VectorR4(0.5735492869805205, 0.3768659932746623, 0.6718909338334497,
                                0.2785243464217332)},
        // dir is perpendicular only to within 1e-4 of the check.
        RotateUnitCase{"nearlyPerpendicular", VectorR4(0.6, 0.8, 0, 0),
                       VectorR4(-0.8e-3, 0.6e-3, 0, 0.5),
                       VectorR4(0.5257821687471878, 0.7026409765207027, 0, 0.47942545733569175)}),
    [](const testing::TestParamInfo<RotateUnitCase>& info) { return info.param.name; });

TEST(VectorR4RotateUnit, StaysOnTheUnitSphere)
{
    r4test::Random random(0x5eed4001);
    for (int trial = 0; trial < 200; ++trial) {
        const VectorR4 start = random.unitVector();
        const double angle = random.uniform(0, 3);
        // Scaling a unit perpendicular by angle gives a direction of that length, and angles stay
        // below π.
        const VectorR4 dir = angle * random.unitPerpendicular(&start, 1);
        VectorR4 v = start;
        v.RotateUnitInDirection(dir);
        EXPECT_NEAR(v.Norm(), 1, 1e-15);
        // Turning by angle within the plane of start and dir leaves a dot product of cos(angle)
        // with the starting vector; the tolerance is only a few units in the last place of 1.
        EXPECT_NEAR(v ^ start, std::cos(angle), 1e-15);
    }
}

TEST(VectorR4Text, AngleBracketsCommasAndTheStreamsFormat)
{
    std::ostringstream os;
    os << VectorR4(1, 2, 3, 4) << '|' << VectorR4(1, 0.5, -2, 0);
    EXPECT_EQ(os.str(), "<1,2,3,4>|<1,0.5,-2,0>");

    std::ostringstream formatted;
    // Fixed notation and precision must reach all four components, and -0.0 keeps its minus sign
    // in the text.
    formatted << std::fixed << std::setprecision(2) << VectorR4(1.0 / 3, -0.0, 1e6, 2.5);
    EXPECT_EQ(formatted.str(), "<0.33,-0.00,1000000.00,2.50>");

    std::ostringstream chained;
    // Returning the very stream passed in is what lets several insertions be chained.
    std::ostream& result = chained << VectorR4();
    EXPECT_EQ(&result, &chained);
    EXPECT_EQ(chained.str(), "<0,0,0,0>");
}
