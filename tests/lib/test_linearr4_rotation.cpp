#include "linearr4.h"
#include "linearr4_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <utility>

using r4test::expectRows;
using r4test::expectSameMatrix;
using r4test::expectSameVector;
using r4test::expectVector;
using r4test::orthonormalityError;

namespace {

const double kIdentityRows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

double determinant(const RotationMapR4& r)
{
    return LinearMapR4(r).Determinant();
}

// A random rotation: a completed frame from random orthonormal columns.
RotationMapR4 randomRotation(r4test::Random& random)
{
    VectorR4 basis[2];
    basis[0] = random.unitVector();
    basis[1] = random.unitPerpendicular(basis, 1);
    RotationMapR4 r;
    CompleteRotation(basis[0], basis[1], r);
    return r;
}

} // namespace

TEST(RotationMapR4Type, IsAStorageSiblingOfTheGeneralMap)
{
    static_assert(std::is_base_of<Matrix4x4, RotationMapR4>::value, "shares the storage");
    static_assert(!std::is_base_of<LinearMapR4, RotationMapR4>::value, "not a general map");
    static_assert(std::is_same<decltype(std::declval<RotationMapR4&>().ReNormalize()),
                               RotationMapR4&>::value,
                  "ReNormalize returns the map");
    static_assert(std::is_void<decltype(std::declval<RotationMapR4&>().Set(LinearMapR4()))>::value,
                  "Set returns nothing");

    expectRows(RotationMapR4(), kIdentityRows);

    // Set copies without a test; the sixteen-entry Set stays available.
    const LinearMapR4 general(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -0.0);
    RotationMapR4 r;
    r.Set(general);
    expectSameMatrix(r, general);
    r.Set(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const double rows[16] = {16, 12, 8, 4, 15, 11, 7, 3, 14, 10, 6, 2, 13, 9, 5, 1};
    expectRows(r, rows);
    expectSameMatrix(LinearMapR4(r), r);
}

TEST(RotationMapR4NormalizeApprox, ScalesByTheFirstOrderFactor)
{
    double x = 1.02, y = 0, z = 0, w = -0.0;
    NormalizeApprox(x, y, z, w);
    // f = 1 - (1.0404 - 1)·0.5 = 0.9798.
    EXPECT_BITS(x, 0.9993960000000001);
    EXPECT_BITS(y, 0);
    EXPECT_BITS(z, 0);
    EXPECT_BITS(w, -0.0);

    x = 0.5;
    y = 0.5;
    z = 0.5;
    w = 0.51;
    NormalizeApprox(x, y, z, w);
    EXPECT_BITS(x, 0.497475);
    EXPECT_BITS(y, 0.497475);
    EXPECT_BITS(z, 0.497475);
    EXPECT_BITS(w, 0.5074245000000001);
}

struct ReNormalizeCase {
    const char* name;
    double rows[16];
    double expectedRows[16];
};

class RotationMapR4ReNormalize : public testing::TestWithParam<ReNormalizeCase> {};

TEST_P(RotationMapR4ReNormalize, TakesOneSymmetricStep)
{
    const ReNormalizeCase& c = GetParam();
    RotationMapR4 r;
    r.Set(r4test::fromRows(c.rows));
    RotationMapR4& same = r.ReNormalize();
    EXPECT_EQ(&same, &r);
    expectRows(r, c.expectedRows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotationMapR4ReNormalize,
    testing::Values(
        ReNormalizeCase{"identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        ReNormalizeCase{"signedPermutation", {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0},
                        {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0}},
        ReNormalizeCase{"longFirstColumn", {1.02, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                        {0.9993960000000001, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // A rotation about (1, 2, 2) with four entries disturbed by up to 2e-3.
        ReNormalizeCase{
            "disturbed",
            {0.6454444444444444, -0.4444444444444444, 0.6222222222222222, 0,
             0.6222222222222222, 0.7777777777777777, -0.09088888888888891, 0,
             -0.4444444444444444, 0.4444444444444444, 0.7777777777777777, 0,
             0.001, 0, 0, 1.0005},
            {0.6451225299790235, -0.4438174208150358, 0.6219652533782701, -0.00032230563725215827,
             0.6219650921607934, 0.7778452050042023, -0.09007442388882032, -0.00031070951430746884,
             -0.4438171463749859, 0.4449505272486393, 0.7778454991410445, 0.00022193536736247774,
             0.0004996776525981255, 2.2193545060211146e-07, 3.106537721560313e-07,
             0.9999991255829234}}),
    [](const testing::TestParamInfo<ReNormalizeCase>& info) { return info.param.name; });

TEST(RotationMapR4ReNormalize, SquaresTheErrorOfANearRotation)
{
    r4test::Random random(0x5eed4005);
    for (double epsilon : {1e-3, 1e-4, 1e-5}) {
        for (int trial = 0; trial < 50; ++trial) {
            const RotationMapR4 exact = randomRotation(random);
            RotationMapR4 r = exact;
            double* e = &r.m11;
            for (int k = 0; k < 16; ++k) {
                e[k] += random.uniform(-epsilon, epsilon);
            }
            const double before = orthonormalityError(r);
            r.ReNormalize();
            const double after = orthonormalityError(r);
            EXPECT_LT(after, 3 * before * before + 1e-15) << "epsilon " << epsilon;
            EXPECT_LT(r4test::maxEntryDifference(r, exact), 4 * epsilon);
        }
    }
}

struct CompletionCase {
    const char* name;
    int numGiven;
    VectorR4 u1, u2, u3;
    double expectedRows[16];
};

class RotationMapR4CompleteRotation : public testing::TestWithParam<CompletionCase> {};

TEST_P(RotationMapR4CompleteRotation, FillsTheMissingColumns)
{
    const CompletionCase& c = GetParam();
    RotationMapR4 r;
    r.Set(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    switch (c.numGiven) {
    case 1:
        CompleteRotation(c.u1, r);
        break;
    case 2:
        CompleteRotation(c.u1, c.u2, r);
        break;
    default:
        CompleteRotation(c.u1, c.u2, c.u3, r);
        break;
    }
    expectRows(r, c.expectedRows);
}

// Column 2 from one column is (-y1, x1, -w1, z1), negative zeros included. The
// third column comes from the first of the subspaces (x, y, z), (x, y, w),
// (x, z, w) onto which the plane of columns 1 and 2 projects large enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationMapR4CompleteRotation,
    testing::Values(
        CompletionCase{"oneAxis", 1, VectorR4(1, 0, 0, 0), VectorR4(), VectorR4(),
                       {1, -0.0, -0.0, 0, 0, 1, -0.0, 0, 0, -0.0, 1, 0, 0, 0, 0, 1}},
        CompletionCase{"oneW", 1, VectorR4(0, 0, 0, 1), VectorR4(), VectorR4(),
                       {0, -0.0, 1, 0, 0, 0, 0, 1, 0, -1, -0.0, 0, 1, 0, 0, -0.0}},
        CompletionCase{"oneGeneral", 1, VectorR4(0.5, -0.5, 0.5, 0.5), VectorR4(), VectorR4(),
                       {0.5, 0.5, 0, -0.7071067811865475, -0.5, 0.5, 0.7071067811865475, 0,
                        0.5, -0.5, 0.7071067811865475, 0, 0.5, 0.5, 0, 0.7071067811865475}},
        CompletionCase{"twoSecondSubspace", 2, VectorR4(1, 0, 0, 0), VectorR4(0, 0, 0, 1),
                       VectorR4(),
                       {1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 1, 0, 0}},
        CompletionCase{"twoThirdSubspace", 2, VectorR4(0, 0, 1, 0), VectorR4(0, 0, 0, 1),
                       VectorR4(),
                       {0, 0, 1, -0.0, 0, 0, 0, 1, 1, 0, -0.0, 0, 0, 1, 0, 0}},
        CompletionCase{"twoGeneral", 2, VectorR4(0.5, -0.5, 0.5, 0.5), VectorR4(0.5, 0.5, 0.5, -0.5),
                       VectorR4(),
                       {0.5, 0.5, -0.7071067811865475, 0, -0.5, 0.5, -0.0, 0.7071067811865475,
                        0.5, 0.5, 0.7071067811865475, 0, 0.5, -0.5, 0, 0.7071067811865475}},
        CompletionCase{"twoGeneralSecondSubspace", 2, VectorR4(0.6, 0, 0.8, 0),
                       VectorR4(0, 0.28, 0, 0.96), VectorR4(),
                       {0.6, 0, 0, 0.7999999999999999, 0, 0.28, -0.96, 0, 0.8, 0, 0,
                        -0.5999999999999999, 0, 0.96, 0.28, 0}},
        CompletionCase{"twoGeneralThirdSubspace", 2, VectorR4(0.28, 0, 0.96, 0),
                       VectorR4(0, 0.28, 0, 0.96), VectorR4(),
                       {0.28, 0, 0.9600000000000001, 0, 0, 0.28, 0, 0.9600000000000001, 0.96, 0,
                        -0.2800000000000001, 0, 0, 0.96, 0, -0.2800000000000001}},
        CompletionCase{"three", 3, VectorR4(0.5, -0.5, 0.5, 0.5), VectorR4(0.5, 0.5, 0.5, -0.5),
                       VectorR4(-0.5, 0.5, 0.5, 0.5),
                       {0.5, 0.5, -0.5, 0.5, -0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, -0.5, 0.5, -0.5,
                        0.5, 0.5}}),
    [](const testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

TEST(RotationMapR4CompleteRotationColumns, ZeroGivenIsTheIdentityWithoutACheck)
{
    RotationMapR4 r;
    r.Set(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    CompleteRotationColumns(0, r);
    expectRows(r, kIdentityRows);
}

TEST(RotationMapR4CompleteRotationColumns, CountsAboveTwoAndBelowZeroKeepThreeColumns)
{
    for (int numGiven : {3, 4, 7, -1}) {
        RotationMapR4 r;
        r.Set(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 9, 9, 9, 9);
        CompleteRotationColumns(numGiven, r);
        const double rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0};
        expectRows(r, rows);
    }
}

TEST(RotationMapR4CompleteRotation, GivesARotationKeepingTheGivenColumns)
{
    r4test::Random random(0x5eed4006);
    for (int trial = 0; trial < 100; ++trial) {
        VectorR4 u[3];
        u[0] = random.unitVector();
        u[1] = random.unitPerpendicular(u, 1);
        u[2] = random.unitPerpendicular(u, 2);
        RotationMapR4 completed[3];
        CompleteRotation(u[0], completed[0]);
        CompleteRotation(u[0], u[1], completed[1]);
        CompleteRotation(u[0], u[1], u[2], completed[2]);
        for (int given = 1; given <= 3; ++given) {
            const RotationMapR4& r = completed[given - 1];
            SCOPED_TRACE(given);
            EXPECT_LT(orthonormalityError(r), 1e-14);
            EXPECT_NEAR(determinant(r), 1, 1e-14);
            expectSameVector(r.Column1(), u[0]);
            if (given >= 2) {
                expectSameVector(r.Column2(), u[1]);
            }
            if (given >= 3) {
                expectSameVector(r.Column3(), u[2]);
            }
        }
    }
}

struct SetRotateCase {
    const char* name;
    double c, s, x, y, z;
    double expectedRows[16];
};

class RotationMapR4SetRotate : public testing::TestWithParam<SetRotateCase> {};

TEST_P(RotationMapR4SetRotate, OverwritesAllSixteenEntries)
{
    const SetRotateCase& p = GetParam();
    RotationMapR4 r;
    r.Set(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    RotationMapR4& same = r.SetRotate(p.c, p.s, p.x, p.y, p.z);
    EXPECT_EQ(&same, &r);
    expectRows(r, p.expectedRows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotationMapR4SetRotate,
    testing::Values(
        // A quarter turn about z, counter-clockwise; the axis length does not matter.
        SetRotateCase{"quarterTurnAboutZ", 0, 1, 0, 0, 2,
                      {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        SetRotateCase{"noTurn", 1, 0, 3, -4, 12,
                      {1, -0.0, 0, 0, 0, 1, -0.0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        SetRotateCase{"general", 0.6, 0.8, 1, 2, 2,
                      {0.6444444444444444, -0.4444444444444444, 0.6222222222222222, 0,
                       0.6222222222222222, 0.7777777777777777, -0.0888888888888889, 0,
                       -0.4444444444444444, 0.4444444444444444, 0.7777777777777777, 0,
                       0, 0, 0, 1}},
        SetRotateCase{"negativeSine", 0.6, -0.8, 1, 2, 2,
                      {0.6444444444444444, 0.6222222222222222, -0.4444444444444444, 0,
                       -0.4444444444444444, 0.7777777777777777, 0.4444444444444444, 0,
                       0.6222222222222222, -0.0888888888888889, 0.7777777777777777, 0,
                       0, 0, 0, 1}}),
    [](const testing::TestParamInfo<SetRotateCase>& info) { return info.param.name; });

TEST(RotationMapR4SetRotate, IsARotationFixingItsAxis)
{
    r4test::Random random(0x5eed4007);
    for (int trial = 0; trial < 100; ++trial) {
        const double angle = random.uniform(-M_PI, M_PI);
        const VectorR4 v = random.vector(-3, 3);
        const VectorR4 axis(v.x, v.y, v.z, 0);
        RotationMapR4 r;
        r.SetRotate(std::cos(angle), std::sin(angle), axis.x, axis.y, axis.z);
        EXPECT_LT(orthonormalityError(r), 1e-15);
        EXPECT_NEAR(determinant(r), 1, 1e-15);
        EXPECT_LT(r4test::distance(LinearMapR4(r) * axis, axis), 1e-14);
        expectVector(r.Column4(), 0, 0, 0, 1);
    }
}

struct RotateToCase {
    const char* name;
    VectorR4 from, to;
    double expectedRows[16];
};

class RotationMapR4RotateToMap : public testing::TestWithParam<RotateToCase> {};

TEST_P(RotationMapR4RotateToMap, BuildsThePlaneRotation)
{
    const RotateToCase& c = GetParam();
    expectRows(RotateToMap(c.from, c.to), c.expectedRows);
}

#define R4_NEGATED_IDENTITY                                                                     \
    {                                                                                           \
        -1, -0.0, -0.0, -0.0, -0.0, -1, -0.0, -0.0, -0.0, -0.0, -1, -0.0, -0.0, -0.0, -0.0, -1 \
    }

INSTANTIATE_TEST_SUITE_P(
    Cases, RotationMapR4RotateToMap,
    testing::Values(
        RotateToCase{"same", VectorR4(0.6, 0.8, 0, 0), VectorR4(0.6, 0.8, 0, 0),
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        RotateToCase{"quarterTurn", VectorR4(1, 0, 0, 0), VectorR4(0, 1, 0, 0),
                     {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // Opposite vectors: vPerp is exactly zero and the identity is negated.
        RotateToCase{"oppositeAxis", VectorR4(1, 0, 0, 0), VectorR4(-1, -0.0, -0.0, -0.0),
                     R4_NEGATED_IDENTITY},
        RotateToCase{"oppositePlane", VectorR4(0.6, 0.8, 0, 0), VectorR4(-0.6, -0.8, -0.0, -0.0),
                     R4_NEGATED_IDENTITY},
        RotateToCase{"oppositeDiagonal", VectorR4(0.5, 0.5, 0.5, 0.5),
                     VectorR4(-0.5, -0.5, -0.5, -0.5), R4_NEGATED_IDENTITY},
        RotateToCase{"general", VectorR4(0.5, 0.5, 0.5, 0.5), VectorR4(0.6, 0, 0, 0.8),
                     {0.888235294117647, 0.2764705882352941, 0.2764705882352941,
                      -0.24117647058823538, -0.3235294117647059, 0.8529411764705883,
                      -0.1470588235294118, -0.3823529411764706, -0.3235294117647059,
                      -0.1470588235294118, 0.8529411764705883, -0.3823529411764706,
                      -0.041176470588235245, 0.4176470588235295, 0.4176470588235295,
                      0.8058823529411765}}),
    [](const testing::TestParamInfo<RotateToCase>& info) { return info.param.name; });

#undef R4_NEGATED_IDENTITY

TEST(RotationMapR4RotateToMap, TurnsFromIntoToAndFixesThePerpendiculars)
{
    r4test::Random random(0x5eed4008);
    for (int trial = 0; trial < 200; ++trial) {
        VectorR4 basis[4];
        basis[0] = random.unitVector();
        basis[1] = random.unitPerpendicular(basis, 1);
        basis[2] = random.unitPerpendicular(basis, 2);
        basis[3] = random.unitPerpendicular(basis, 3);
        // Every fourth trial at 60 degrees; the others anywhere short of opposite.
        const double angle = trial % 4 == 0 ? M_PI / 3 : random.uniform(0.001, 3.1);
        const VectorR4& from = basis[0];
        const VectorR4 to = std::cos(angle) * from + std::sin(angle) * basis[1];

        // Close to a half-turn the small vPerp is known only relative to its
        // length, so the errors grow to some 1e-14 there.
        const LinearMapR4 r(RotateToMap(from, to));
        EXPECT_LT(r4test::distance(r * from, to), 1e-13);
        EXPECT_LT(orthonormalityError(r), 1e-13);
        EXPECT_NEAR(r.Determinant(), 1, 1e-14);
        EXPECT_LT(r4test::distance(r * basis[2], basis[2]), 1e-14);
        EXPECT_LT(r4test::distance(r * basis[3], basis[3]), 1e-14);
    }
}
