#include "linearr3.h"
#include "linearr3_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using r3test::expectRows;
using r3test::expectSameMatrix;

namespace {

const double kPi = 3.141592653589793;

const double kQuarterTurnAboutZ[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};

// The map is a rotation (orthonormal, determinant 1) taking from's direction to to's.
void expectRotationTurning(const RotationMapR3& r, const VectorR3& from, const VectorR3& to,
                           double tolerance)
{
    EXPECT_LT(r3test::orthonormalityError(r), tolerance);
    EXPECT_NEAR(r.Determinant(), 1.0, tolerance);
    const VectorR3 image = r3test::apply(r, from);
    const VectorR3 target = (from.Norm() / to.Norm()) * to;
    EXPECT_LT(r3test::distance(image, target), tolerance * from.Norm())
        << "image " << image << " target " << target;
}

struct BuilderCase {
    const char* name;
    VectorR3 from, to;
    double rows[9];
};

class RotateToMapR3 : public testing::TestWithParam<BuilderCase> {};
class RotateAnyLength : public testing::TestWithParam<BuilderCase> {};

} // namespace

TEST(RotationBuilderAxis, FormsMatchSetters)
{
    const VectorR3 z(0, 0, 1);
    RotationMapR3 expected;
    expected.SetRotate(z, kPi / 2);
    expectSameMatrix(RotationAxisAngle(kPi / 2, z), expected);

    // Cosine first, then sine.
    expectRows(RotationAxisCosSin(0, 1, z), kQuarterTurnAboutZ);

    const VectorR3 u(0.48, 0.6, 0.64);
    RotationMapR3 sc;
    sc.SetRotate(u, 0.6, 0.8);
    expectSameMatrix(RotationAxisCosSin(0.8, 0.6, u), sc);
    RotationMapR3 angle;
    angle.SetRotate(u, -2.2);
    expectSameMatrix(RotationAxisAngle(-2.2, u), angle);
}

TEST_P(RotateToMapR3, UnitVectors)
{
    const BuilderCase& c = GetParam();
    expectRows(RotateToMap(c.from, c.to), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotateToMapR3,
    testing::Values(
        BuilderCase{
            "quarterTurn", VectorR3(1, 0, 0), VectorR3(0, 1, 0), {0, -1, 0, 1, 0, 0, 0, 0, 1}},
        BuilderCase{"same", VectorR3(1, 0, 0), VectorR3(1, 0, 0), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        // Opposite: the half-turn about GetOrtho(toVec).
        BuilderCase{
            "oppositeX", VectorR3(1, 0, 0), VectorR3(-1, 0, 0), {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
        BuilderCase{"oppositeZ",
                    VectorR3(0, 0, 1),
                    VectorR3(0, 0, -1),
                    {-1, 0, -0.0, -0.0, 1, 0, 0, 0, -1}},
        BuilderCase{"oppositeInPlane",
                    VectorR3(0.6, 0.8, 0),
                    VectorR3(-0.6, -0.8, 0),
                    {0.28000000000000025, -0.96, 0, -0.96, -0.28, 0, -0.0, 0, -1}},
        // Not unit vectors: dot 0 and n 0 give u·uᵀ for u = (0, -1, 0).
        BuilderCase{
            "zeroFrom", VectorR3(0, 0, 0), VectorR3(1, 0, 0), {0, -0.0, 0, 0, 1, -0.0, 0, 0, 0}}),
    [](const testing::TestParamInfo<BuilderCase>& info) { return info.param.name; });

TEST(RotationBuilderRotateToMapRandom, TurnsFromIntoTo)
{
    r3test::Random random(6006);
    for (int i = 0; i < 300; ++i) {
        const VectorR3 from = random.unitVector();
        const VectorR3 to = random.unitVector();
        expectRotationTurning(RotateToMap(from, to), from, to, 4e-15);
        // The axis is perpendicular to both.
        VectorR3 axis;
        double angle;
        ASSERT_TRUE(RotateToMap(from, to).RotationAxisAndAngle(axis, angle));
        EXPECT_NEAR(axis ^ from, 0.0, 1e-14);
        EXPECT_NEAR(axis ^ to, 0.0, 1e-14);
        // Opposite unit vectors give a half-turn.
        expectRotationTurning(RotateToMap(from, -1.0 * from), from, -1.0 * from, 4e-15);
    }
}

// The inline form against the compiled one, on every path: the general one
// (inline), a cross product just above and just below the 1e-40 threshold,
// parallel, opposite and zero vectors (compiled), and one vector passed as
// both operands.
TEST(RotationBuilderRotateToMapInline, BitsOfCompiledForm)
{
    const VectorR3 tilted(0.48, 0.6, 0.64);
    const struct {
        const char* name;
        VectorR3 from, to;
    } cases[] = {
        {"quarterTurn", VectorR3(1, 0, 0), VectorR3(0, 1, 0)},
        {"general", tilted, VectorR3(0, 0.6, -0.8)},
        {"obtuse", VectorR3(0.6, 0.8, 0), VectorR3(-0.8, 0, 0.6)},
        {"crossJustAbove", VectorR3(1, 0, 0), VectorR3(1, 2e-40, 0)},
        {"crossJustBelow", VectorR3(1, 0, 0), VectorR3(1, 5e-41, 0)},
        {"crossBelowOpposite", VectorR3(1, 0, 0), VectorR3(-1, 5e-41, 0)},
        {"same", tilted, tilted},
        {"opposite", tilted, -tilted},
        {"zeroFrom", VectorR3(0, 0, 0), VectorR3(1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameMatrix(RotateToMap(c.from, c.to),
                         linear_exact::compiledRotateToMap(c.from, c.to));
    }
    expectSameMatrix(RotateToMap(tilted, tilted), RotationMapR3());
    r3test::Random random(6007);
    for (int i = 0; i < 200; ++i) {
        const VectorR3 from = random.unitVector();
        const VectorR3 to = random.unitVector();
        expectSameMatrix(RotateToMap(from, to), linear_exact::compiledRotateToMap(from, to));
    }
}

// As for RotateToMap: the general path inline at lengths from 2^-100 to
// 2^400, and the paths handed to the compiled form (parallel, opposite, a
// zero vector, a cross product just below 1e-40).
TEST(RotationBuilderAnyLengthInline, BitsOfCompiledForm)
{
    const double huge = std::ldexp(1.0, 400);
    const double small = std::ldexp(1.0, -100);
    const double tiny = std::ldexp(1.0, -600);
    const struct {
        const char* name;
        VectorR3 from, to;
    } cases[] = {
        {"quarterTurn", VectorR3(2, 0, 0), VectorR3(0, 3, 0)},
        {"general", VectorR3(1, 2, 3), VectorR3(-2, 0.5, 1)},
        {"hugeFrom", huge * VectorR3(1, 2, 3), VectorR3(-2, 0.5, 1)},
        {"smallTo", VectorR3(1, 2, 3), small * VectorR3(-2, 0.5, 1)},
        {"crossJustAbove", VectorR3(1, 0, 0), VectorR3(1, 2e-40, 0)},
        {"crossJustBelow", VectorR3(1, 0, 0), VectorR3(1, 5e-41, 0)},
        {"same", VectorR3(2, 0, 0), VectorR3(4, 0, 0)},
        {"opposite", VectorR3(1, 2, 3), VectorR3(-2, -4, -6)},
        {"oppositeTiny", tiny * VectorR3(1, 2, 3), tiny * VectorR3(-2, -4, -6)},
        {"zeroTo", VectorR3(-1, 2, 3), VectorR3(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameMatrix(RotateToMapAnyLength(c.from, c.to),
                         linear_exact::compiledRotateToMapAnyLength(c.from, c.to));
    }
    r3test::Random random(6008);
    for (int i = 0; i < 200; ++i) {
        const VectorR3 from = (1.0 + 3.0 * i) * random.unitVector();
        const VectorR3 to = random.unitVector();
        expectSameMatrix(RotateToMapAnyLength(from, to),
                         linear_exact::compiledRotateToMapAnyLength(from, to));
    }
}

TEST_P(RotateAnyLength, Bits)
{
    const BuilderCase& c = GetParam();
    expectRows(RotateToMapAnyLength(c.from, c.to), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotateAnyLength,
    testing::Values(
        BuilderCase{
            "quarterTurn", VectorR3(2, 0, 0), VectorR3(0, 3, 0), {0, -1, 0, 1, 0, 0, 0, 0, 1}},
        BuilderCase{
            "sameDirection", VectorR3(2, 0, 0), VectorR3(4, 0, 0), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        BuilderCase{"eighthTurn",
                    VectorR3(1, 1, 0),
                    VectorR3(0, 2, 0),
                    {0.7071067811865475, -0.7071067811865475, 0, 0.7071067811865475,
                     0.7071067811865475, 0, 0, 0, 1}},
        BuilderCase{"general",
                    VectorR3(1, 2, 3),
                    VectorR3(-2, 0.5, 1),
                    {0.23604270597839683, -0.5635022191544753, -0.7916748637934501,
                     0.4862790991811724, 0.7738465772210419, -0.40582522423184336,
                     0.841318298062002, -0.28918285552788253, 0.45668019161640505}},
        BuilderCase{"zeroFrom", VectorR3(0, 0, 0), VectorR3(1, 2, 3), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        BuilderCase{
            "zeroTo", VectorR3(-1, 2, 3), VectorR3(0, -0.0, 0), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        // Opposite directions: the half-turn about GetOrtho of to's direction,
        // as RotateToMap gives for the unit vectors.
        BuilderCase{
            "oppositeX", VectorR3(2, 0, 0), VectorR3(-3, 0, 0), {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
        BuilderCase{"oppositeZ",
                    VectorR3(0, 0, 5),
                    VectorR3(0, 0, -0.5),
                    {-1, 0, -0.0, -0.0, 1, 0, 0, 0, -1}},
        BuilderCase{"opposite",
                    VectorR3(1, 2, 3),
                    VectorR3(-2, -4, -6),
                    {0.5999999999999999, -0.7999999999999999, 0, -0.7999999999999999,
                     -0.6000000000000001, 0, -0.0, 0, -1}},
        // The same pair scaled by powers of two, so far that the dot product
        // underflows to zero, or toVec's squared length underflows or
        // overflows: still the same half-turn, to the bit.
        BuilderCase{"oppositeTiny",
                    std::ldexp(1.0, -600) * VectorR3(1, 2, 3),
                    std::ldexp(1.0, -600) * VectorR3(-2, -4, -6),
                    {0.5999999999999999, -0.7999999999999999, 0, -0.7999999999999999,
                     -0.6000000000000001, 0, -0.0, 0, -1}},
        BuilderCase{"oppositeTinyTo",
                    VectorR3(1, 2, 3),
                    std::ldexp(1.0, -600) * VectorR3(-2, -4, -6),
                    {0.5999999999999999, -0.7999999999999999, 0, -0.7999999999999999,
                     -0.6000000000000001, 0, -0.0, 0, -1}},
        BuilderCase{"oppositeHugeTo",
                    VectorR3(1, 2, 3),
                    std::ldexp(1.0, 600) * VectorR3(-2, -4, -6),
                    {0.5999999999999999, -0.7999999999999999, 0, -0.7999999999999999,
                     -0.6000000000000001, 0, -0.0, 0, -1}},
        BuilderCase{"oppositeHugeOnAxis",
                    VectorR3(1e300, 0, 0),
                    VectorR3(-1e300, 0, 0),
                    {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
        BuilderCase{"sameDirectionTiny",
                    std::ldexp(1.0, -600) * VectorR3(1, 2, 3),
                    std::ldexp(1.0, -600) * VectorR3(2, 4, 6),
                    {1, 0, 0, 0, 1, 0, 0, 0, 1}}),
    [](const testing::TestParamInfo<BuilderCase>& info) { return info.param.name; });

TEST(AnyLengthOpposite, MatchesUnitForm)
{
    const VectorR3 pairs[][2] = {{VectorR3(1, 0, 0), VectorR3(-1, 0, 0)},
                                 {VectorR3(0, 0, 1), VectorR3(0, 0, -1)},
                                 {VectorR3(0.6, 0.8, 0), VectorR3(-0.6, -0.8, 0)},
                                 {VectorR3(0, -0.6, 0.8), VectorR3(0, 0.6, -0.8)}};
    for (const auto& p : pairs) {
        expectSameMatrix(RotateToMapAnyLength(p[0], p[1]), RotateToMap(p[0], p[1]));
        // Scaling by powers of two keeps the cross product exactly zero.
        expectSameMatrix(RotateToMapAnyLength(8.0 * p[0], 0.25 * p[1]), RotateToMap(p[0], p[1]));
    }
}

TEST(AnyLengthOpposite, CrossLengthThreshold)
{
    // A cross product of length 1e-30 is above the threshold: the ordinary
    // path, about the z-axis.
    const VectorR3 from(1, 0, 0);
    const VectorR3 nearlyBack(-1, 1e-30, 0);
    const RotationMapR3 r = RotateToMapAnyLength(from, nearlyBack);
    EXPECT_BITS(r.m33, 1.0);
    expectRotationTurning(r, from, nearlyBack, 1e-15);
    // Below it (1e-45) the vectors count as opposite: the half-turn about
    // GetOrtho of to's direction, (1e-45, 1, 0) here.
    const VectorR3 back(-1, 1e-45, 0);
    const RotationMapR3 h = RotateToMapAnyLength(from, back);
    EXPECT_BITS(h.m22, 1.0);
    EXPECT_BITS(h.m33, -1.0);
    expectRotationTurning(h, from, back, 1e-15);
}

TEST(AnyLengthRandom, TurnsFromOntoTo)
{
    r3test::Random random(7007);
    for (int i = 0; i < 300; ++i) {
        const VectorR3 from = random.uniform(0.01, 100) * random.unitVector();
        const VectorR3 to = random.uniform(0.01, 100) * random.unitVector();
        expectRotationTurning(RotateToMapAnyLength(from, to), from, to, 4e-15);
        // Exactly opposite: the negated vector scaled by a power of two.
        const VectorR3 back = std::ldexp(-1.0, static_cast<int>(random.uniform(-8, 8))) * from;
        expectRotationTurning(RotateToMapAnyLength(from, back), from, back, 4e-15);
        // Unit inputs give RotateToMap's map up to rounding.
        const VectorR3 a = random.unitVector();
        const VectorR3 b = random.unitVector();
        EXPECT_LT(r3test::maxEntryDifference(RotateToMapAnyLength(a, b), RotateToMap(a, b)), 1e-14);
    }
}
