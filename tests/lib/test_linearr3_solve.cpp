/*
 * Checks that Solve finds x with m·x = v by applying the adjugate and dividing by the determinant.
 * A table pins exact results, and seeded loops compare Solve with the inverse, with the product
 * m·x and, for rotations, with the transpose. Singular maps are not reported; they show only as
 * infinities or NaNs in the result.
 */
#include "linearr3.h"
#include "linearr3_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using r3test::expectVector;
using r3test::fromRows;

namespace {

struct SolveCase {
    const char* name;
    LinearMapR3 m;
    VectorR3 v;
    VectorR3 expected;
};

class LinearMapR3Solve : public testing::TestWithParam<SolveCase> {};

} // namespace

TEST_P(LinearMapR3Solve, AdjugateBits)
{
    const SolveCase& c = GetParam();
    const LinearMapR3 before = c.m;
    const VectorR3 x = c.m.Solve(c.v);
    expectVector(x, c.expected.x, c.expected.y, c.expected.z);
    r3test::expectSameMatrix(c.m, before);
}

// Constructor entries run by columns, so the shear has rows (1, 1, 0), (0, 1, 0), (0, 0, 1): y = 2
// and x = 3 - 2 = 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearMapR3Solve,
    testing::Values(SolveCase{"identity", LinearMapR3(1, 0, 0, 0, 1, 0, 0, 0, 1),
                              VectorR3(1.5, -2.25, 3), VectorR3(1.5, -2.25, 3)},
                    SolveCase{"diagonal", LinearMapR3(2, 0, 0, 0, 4, 0, 0, 0, 8), VectorR3(2, 4, 8),
                              VectorR3(1, 1, 1)},
                    SolveCase{"shear", LinearMapR3(1, 0, 0, 1, 1, 0, 0, 0, 1), VectorR3(3, 2, 5),
                              VectorR3(1, 2, 5)},
                    SolveCase{
                        "decimal", fromRows(0.74, 1.45, 1.77, 2.65, 1.44, 2.53, -2.83, -0.21, 2.66),
                        VectorR3(1.5, -0.25, 2),
                        VectorR3(-0.8826585060142735, 1.5628324841475145, -0.06380780088323941)}),
    [](const testing::TestParamInfo<SolveCase>& info) { return info.param.name; });

TEST(LinearMapR3SolveSingular, GivesInfinitiesOrNaNs)
{
    // A default LinearMapR3 is all zeros, so adjugate and determinant are both 0 and every
    // component is NaN.
    const VectorR3 zero = LinearMapR3().Solve(VectorR3(1, 2, 3));
    EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y) && std::isnan(zero.z));
    const VectorR3 singular = LinearMapR3(1, 0, 0, 0, 1, 0, 0, 0, 0).Solve(VectorR3(1, 2, 3));
    // Adjugate of diag(1, 1, 0) applied to v: (0, 0, 3).
    EXPECT_TRUE(std::isnan(singular.x));
    EXPECT_TRUE(std::isnan(singular.y));
    // Only the 3 over a zero determinant gives an infinity; the two zeros before it give NaN.
    EXPECT_TRUE(std::isinf(singular.z));
}

TEST(LinearMapR3SolveRandom, MatchesInverseAndSolves)
{
    r3test::Random random(271828);
    for (int i = 0; i < 300; ++i) {
        const LinearMapR3 m = random.matrix(-3, 3);
        // The bounds below are absolute, and dividing by a small determinant could magnify
        // rounding past them.
        if (std::fabs(m.Determinant()) < 0.5) {
            continue;
        }
        const VectorR3 v = random.vector(-10, 10);
        const VectorR3 x = m.Solve(v);
        EXPECT_LT(r3test::distance(x, r3test::apply(m.Inverse(), v)), 1e-11);
        EXPECT_LT(r3test::distance(r3test::apply(m, x), v), 1e-11);
    }
}

TEST(LinearMapR3SolveRandom, RotationSolvedByTranspose)
{
    r3test::Random random(314159);
    for (int i = 0; i < 200; ++i) {
        RotationMapR3 r;
        r.SetRotate(random.unitVector(), random.uniform(-4, 4));
        const VectorR3 v = random.vector(-1, 1);
        const VectorR3 x = LinearMapR3(r).Solve(v);
        // A rotation does not stretch v, whose entries are at most 1 in size, so the bound can be
        // a few rounding units.
        EXPECT_LT(r3test::distance(x, r3test::apply(r3test::transposed(r), v)), 4e-15);
    }
}
