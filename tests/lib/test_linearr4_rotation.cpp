/*
 * Checks how rotations of four-space are built, completed from given columns and pulled back
 * towards orthonormality. Tables pin single results entry by entry, while loops over seeded random
 * input test what makes a matrix the right rotation: orthonormal columns, determinant +1, and the
 * proper vectors moved or left in place. Random frames are drawn one vector at a time, each
 * perpendicular to those before it, so the order of the draws matters. The tables list entries by
 * rows, but the sixteen-argument Set takes them by columns.
 */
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

// Goes through a LinearMapR4 built from the rotation, since RotationMapR4 does not derive from the
// general map. The determinant tells a rotation (+1) from a reflection (-1), which orthonormal
// columns alone cannot do.
double determinant(const RotationMapR4& r)
{
    return LinearMapR4(r).Determinant();
}

// A random rotation: a completed frame from random orthonormal columns.
RotationMapR4 randomRotation(r4test::Random& random)
{
    // The second vector is drawn perpendicular to the first because CompleteRotation asserts unit
    // length and a dot product near zero for the first two columns. Columns 3 and 4 are then
    // computed, not drawn, so these rotations are varied but not uniformly distributed: column 3
    // lies in a coordinate subspace and has a zero entry.
    VectorR4 basis[2];
    basis[0] = random.unitVector();
    basis[1] = random.unitPerpendicular(basis, 1);
    RotationMapR4 r;
    CompleteRotation(basis[0], basis[1], r);
    return r;
}

} // namespace

// The static_asserts are settled when the test is compiled; the rest runs. Together they keep
// RotationMapR4 a sibling of LinearMapR4, so that a rotation does not bind to a LinearMapR4
// reference through inheritance and get changed there into something that is no rotation.
TEST(RotationMapR4Type, IsAStorageSiblingOfTheGeneralMap)
{
    static_assert(std::is_base_of<Matrix4x4, RotationMapR4>::value, "shares the storage");
    static_assert(!std::is_base_of<LinearMapR4, RotationMapR4>::value, "not a general map");
    static_assert(
        std::is_same<decltype(std::declval<RotationMapR4&>().ReNormalize()), RotationMapR4&>::value,
        "ReNormalize returns the map");
    // Set with a general map cannot be chained, in contrast to ReNormalize above and SetRotate
    // further down, which return the map itself.
    static_assert(std::is_void<decltype(std::declval<RotationMapR4&>().Set(LinearMapR4()))>::value,
                  "Set returns nothing");

    // A default-constructed rotation is the identity, so it is valid before anything is set.
    expectRows(RotationMapR4(), kIdentityRows);

    // Set copies without a test; the sixteen-entry Set stays available.
    const LinearMapR4 general(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -0.0);
    // The source is far from orthonormal, so a Set that normalised or asserted would show here.
    // Its last entry is -0.0, which puts a signed zero into the copy as well.
    RotationMapR4 r;
    r.Set(general);
    expectSameMatrix(r, general);
    // The first four arguments, 16, 15, 14, 13, form the first column. Read by rows, the same
    // matrix therefore starts 16, 12, 8, 4.
    r.Set(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const double rows[16] = {16, 12, 8, 4, 15, 11, 7, 3, 14, 10, 6, 2, 13, 9, 5, 1};
    expectRows(r, rows);
    // Converting to the general map has to carry over the sixteen entries as they stand, even when
    // they form no rotation.
    expectSameMatrix(LinearMapR4(r), r);
}

// NormalizeApprox scales its four arguments in place by f = 1 - (|v|² - 1)/2, the first-order
// expansion of 1/|v| around length 1. It takes no square root, but it is accurate only for vectors
// that are already nearly unit. A length error of 0.02 shrinks to about 0.0006, roughly 1.5 times
// its square, and does not vanish.
TEST(RotationMapR4NormalizeApprox, ScalesToFirstOrder)
{
    double x = 1.02, y = 0, z = 0, w = -0.0;
    NormalizeApprox(x, y, z, w);
    // f = 1 - (1.0404 - 1)·0.5 = 0.9798.
    EXPECT_BITS(x, 0.9993960000000001);
    // Zeros stay zeros under the scaling, and since f is positive here the -0.0 in w keeps its
    // sign.
    EXPECT_BITS(y, 0);
    EXPECT_BITS(z, 0);
    EXPECT_BITS(w, -0.0);

    // Here the squared length is 3 · 0.25 + 0.2601 = 1.0101, so f = 1 - 0.00505 = 0.99495. That
    // gives 0.5 · 0.99495 = 0.497475 and 0.51 · 0.99495 = 0.5074245; the longer digits expected
    // for w are the rounding of that product.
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

namespace {

// Input and expected result of a single ReNormalize step, both by rows. The expected values are
// those after one step and not the nearest exact rotation, so they keep a small remaining error.
struct ReNormalizeCase {
    const char* name;
    double rows[16];
    double expectedRows[16];
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of its type. Without it, a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const ReNormalizeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Shares its name with a plain TEST below. That works because the instantiation registers the
// parameterised suite under the prefix Cases/; two different fixture classes under one full suite
// name would be rejected by GoogleTest.
class ReNormalizeR4 : public testing::TestWithParam<ReNormalizeCase> {};

} // namespace

TEST_P(ReNormalizeR4, OneStep)
{
    const ReNormalizeCase& c = GetParam();
    RotationMapR4 r;
    // The table is by rows and Set takes columns, so fromRows builds a general map first. Set
    // accepts the disturbed matrix because it does not test for orthonormality.
    r.Set(r4test::fromRows(c.rows));
    RotationMapR4& same = r.ReNormalize();
    // The returned reference must be the map itself, so that chained calls go on working on r and
    // not on a copy.
    EXPECT_EQ(&same, &r);
    expectRows(r, c.expectedRows);
}

// The first two cases are orthonormal already and must come back unchanged. A column of length
// 1.02 gets the factor 0.9798 known from NormalizeApprox. In the last case m41 = 0.001 makes
// columns 1 and 4 overlap by about 0.001, and the correction is shared between them. Column 1
// keeps about 0.0005 in m41, and column 4 loses 0.0005 times column 1, which gives about -0.00032,
// -0.00031 and 0.00022 in its first three entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReNormalizeR4,
    testing::Values(
        ReNormalizeCase{"identity",
                        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        ReNormalizeCase{"signedPermutation",
                        {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0},
                        {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0}},
        ReNormalizeCase{"longFirstColumn",
                        {1.02, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                        {0.9993960000000001, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // A random rotation with every entry disturbed by up to 1e-3.
        ReNormalizeCase{
            "disturbedEverywhere",
            {0.5049342727858437, -0.030000045899003246, -0.8170888916678481, 0.28015884578560507,
             0.532088652644676, -0.5530547616220544, 0.48981879180453675, 0.4119271599503085,
             0.4653006634274073, -0.1929008194974976, 0.00044889865699678346, -0.8628773583817105,
             -0.4946332708194465, -0.8088614094103329, -0.303457795530895, -0.08640363733994523},
            {0.504204405164897, -0.030688207258753483, -0.8166515016980289, 0.2791207515612709,
             0.5325559938113144, -0.5535597489395047, 0.49033185086409786, 0.4117386367393726,
             0.4663780981700687, -0.19323307842290907, 0.00016651274033960175, -0.8632200807184854,
             -0.49461881014063086, -0.8094980396399607, -0.3043859300904924, -0.08608135792283796}},
        // A rotation about (1, 2, 2) with four entries disturbed by up to 2e-3.
        ReNormalizeCase{
            "disturbed",
            {0.6454444444444444, -0.4444444444444444, 0.6222222222222222, 0, 0.6222222222222222,
             0.7777777777777777, -0.09088888888888891, 0, -0.4444444444444444, 0.4444444444444444,
             0.7777777777777777, 0, 0.001, 0, 0, 1.0005},
            {0.6451225299790235, -0.4438174208150358, 0.6219652533782701, -0.00032230563725215827,
             0.6219650921607934, 0.7778452050042023, -0.09007442388882032, -0.00031070951430746884,
             -0.4438171463749859, 0.4449505272486393, 0.7778454991410445, 0.00022193536736247774,
             0.0004996776525981255, 2.2193545060211146e-07, 3.106537721560313e-07,
             0.9999991255829234}}),
    [](const testing::TestParamInfo<ReNormalizeCase>& info) { return info.param.name; });

// One step should leave an error in proportion to the square of the error before it. Three sizes
// of disturbance are tried because a step that merely reduced the error by a constant factor could
// pass at one size but not at the smaller ones.
TEST(ReNormalizeR4, SquaresTheError)
{
    r4test::Random random(0x5eed4005);
    for (double epsilon : {1e-3, 1e-4, 1e-5}) {
        for (int trial = 0; trial < 50; ++trial) {
            // The undisturbed rotation is kept, since the last check compares the repaired matrix
            // with it.
            const RotationMapR4 exact = randomRotation(random);
            RotationMapR4 r = exact;
            // Walks the sixteen entries as one array from m11 on. This relies on Matrix4x4 storing
            // them next to each other with m11 first; a change to that storage has to be followed
            // here. The order of the entries does not matter, as each gets its own random amount.
            double* e = &r.m11;
            for (int k = 0; k < 16; ++k) {
                e[k] += random.uniform(-epsilon, epsilon);
            }
            // Has to be measured between the disturbance and the repair, because the bound below
            // is built from it.
            const double before = orthonormalityError(r);
            r.ReNormalize();
            const double after = orthonormalityError(r);
            // With an error of 0.002 before the step, the bound is 3 · 0.000004 = 0.000012. The
            // 1e-15 leaves room for rounding, which squaring does not reduce.
            EXPECT_LT(after, 3 * before * before + 1e-15) << "epsilon " << epsilon;
            // A small orthonormality error alone would also be met by an unrelated rotation, such
            // as the identity. This bound demands that the result stays near the rotation that was
            // disturbed.
            EXPECT_LT(r4test::maxEntryDifference(r, exact), 4 * epsilon);
        }
    }
}

namespace {

// numGiven selects the overload of CompleteRotation, and the vectors beyond that count are left at
// their default and not passed on. The expected rows hold the given columns too, so a case also
// shows that these are stored unchanged.
struct CompletionCase {
    const char* name;
    int numGiven;
    VectorR4 u1, u2, u3;
    double expectedRows[16];
};

void PrintTo(const CompletionCase& c, std::ostream* os)
{
    *os << c.name;
}

// The case twoGeneralSecond shows how the subspace is chosen. Columns (0.6, 0, 0.8, 0) and (0,
// 0.28, 0, 0.96) have a cross product of length 0.28 in (x, y, z), below the threshold of 0.4. In
// (x, y, w) the products are 0.6 · 0.28 = 0.168 and 0.6 · 0.96 = 0.576, of length 0.6. Divided by
// that length they give the third column (0, -0.96, 0, 0.28), whose z is zero.
class CompleteR4 : public testing::TestWithParam<CompletionCase> {};

} // namespace

TEST_P(CompleteR4, Fills)
{
    const CompletionCase& c = GetParam();
    RotationMapR4 r;
    // No entry of a rotation can be 9, so an entry that CompleteRotation forgets to write, or
    // wrongly reads, shows up in the comparison.
    r.Set(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    switch (c.numGiven) {
    case 1:
        CompleteRotation(c.u1, r);
        break;
    case 2:
        CompleteRotation(c.u1, c.u2, r);
        break;
    // Stands for three given columns, the remaining value used in the table.
    default:
        CompleteRotation(c.u1, c.u2, c.u3, r);
        break;
    }
    // As an example of the formula below, oneGeneral gives (0.5, -0.5, 0.5, 0.5) and gets (0.5,
    // 0.5, -0.5, 0.5) as column 2. It is perpendicular whatever the input, since -x1·y1 + y1·x1 -
    // z1·w1 + w1·z1 = 0, and has the same length as column 1.
    expectRows(r, c.expectedRows);
}

// Column 2 from one column is (-y1, x1, -w1, z1), negative zeros included. The
// third column comes from the first of the subspaces (x, y, z), (x, y, w),
// (x, z, w) onto which the plane of columns 1 and 2 projects large enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteR4,
    testing::Values(
        CompletionCase{"oneAxis",
                       1,
                       VectorR4(1, 0, 0, 0),
                       VectorR4(),
                       VectorR4(),
                       {1, -0.0, -0.0, 0, 0, 1, -0.0, 0, 0, -0.0, 1, 0, 0, 0, 0, 1}},
        CompletionCase{"oneW",
                       1,
                       VectorR4(0, 0, 0, 1),
                       VectorR4(),
                       VectorR4(),
                       {0, -0.0, 1, 0, 0, 0, 0, 1, 0, -1, -0.0, 0, 1, 0, 0, -0.0}},
        CompletionCase{"oneGeneral",
                       1,
                       VectorR4(0.5, -0.5, 0.5, 0.5),
                       VectorR4(),
                       VectorR4(),
                       {0.5, 0.5, 0, -0.7071067811865475, -0.5, 0.5, 0.7071067811865475, 0, 0.5,
                        -0.5, 0.7071067811865475, 0, 0.5, 0.5, 0, 0.7071067811865475}},
        CompletionCase{"twoSecondSubspace",
                       2,
                       VectorR4(1, 0, 0, 0),
                       VectorR4(0, 0, 0, 1),
                       VectorR4(),
                       {1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 1, 0, 0}},
        CompletionCase{"twoThirdSubspace",
                       2,
                       VectorR4(0, 0, 1, 0),
                       VectorR4(0, 0, 0, 1),
                       VectorR4(),
                       {0, 0, 1, -0.0, 0, 0, 0, 1, 1, 0, -0.0, 0, 0, 1, 0, 0}},
        CompletionCase{"twoGeneral",
                       2,
                       VectorR4(0.5, -0.5, 0.5, 0.5),
                       VectorR4(0.5, 0.5, 0.5, -0.5),
                       VectorR4(),
                       {0.5, 0.5, -0.7071067811865475, 0, -0.5, 0.5, -0.0, 0.7071067811865475, 0.5,
                        0.5, 0.7071067811865475, 0, 0.5, -0.5, 0, 0.7071067811865475}},
        CompletionCase{"twoGeneralSecond",
                       2,
                       VectorR4(0.6, 0, 0.8, 0),
                       VectorR4(0, 0.28, 0, 0.96),
                       VectorR4(),
                       {0.6, 0, 0, 0.7999999999999999, 0, 0.28, -0.96, 0, 0.8, 0, 0,
                        -0.5999999999999999, 0, 0.96, 0.28, 0}},
        CompletionCase{"twoGeneralThird",
                       2,
                       VectorR4(0.28, 0, 0.96, 0),
                       VectorR4(0, 0.28, 0, 0.96),
                       VectorR4(),
                       {0.28, 0, 0.9600000000000001, 0, 0, 0.28, 0, 0.9600000000000001, 0.96, 0,
                        -0.2800000000000001, 0, 0, 0.96, 0, -0.2800000000000001}},
        CompletionCase{"oneFullMantissas",
                       1,
                       VectorR4(0.18257418583505536, 0.3651483716701107, 0.5477225575051661,
                                0.7302967433402214),
                       VectorR4(),
                       VectorR4(),
                       {0.18257418583505536, -0.3651483716701107, 0.9128709291752768, 0,
                        0.3651483716701107, 0.18257418583505536, 0, 0.9128709291752766,
                        0.5477225575051661, -0.7302967433402214, -0.40166320883712175,
                        -0.07302967433402216, 0.7302967433402214, 0.5477225575051661,
                        0.07302967433402217, -0.4016632088371217}},
        CompletionCase{"twoFullMantissas",
                       2,
                       VectorR4(0.18257418583505536, 0.3651483716701107, 0.5477225575051661,
                                0.7302967433402214),
                       VectorR4(0.3822652200102753, -0.8737490743092006, 0.26464515231480595,
                                0.142824367915927),
                       VectorR4(),
                       {0.18257418583505536, 0.3822652200102753, 0.8610457378978633,
                        -0.2813186902519749, 0.3651483716701107, -0.8737490743092006,
                        0.24109280661140178, -0.21237579996487121, 0.5477225575051661,
                        0.26464515231480595, -0.44774378370688894, -0.6553536812348824,
                        0.7302967433402214, 0.142824367915927, 0, 0.668032833471591}},
        CompletionCase{
            "threeFullMantissas",
            3,
            VectorR4(0.18257418583505536, 0.3651483716701107, 0.5477225575051661,
                     0.7302967433402214),
            VectorR4(0.3822652200102753, -0.8737490743092006, 0.26464515231480595,
                     0.142824367915927),
            VectorR4(-0.24579902241027343, 0.0421522589030023, 0.7936714027206152,
                     -0.5548799258893942),
            {0.18257418583505536, 0.3822652200102753, -0.24579902241027343, 0.8718502215514523,
             0.3651483716701107, -0.8737490743092006, 0.0421522589030023, 0.3185159476067973,
             0.5477225575051661, 0.26464515231480595, 0.7936714027206152, -0.006974801772411637,
             0.7302967433402214, 0.142824367915927, -0.5548799258893942, -0.371989427861953}},
        CompletionCase{"oneRandomA",
                       1,
                       VectorR4(-0.820050039932248, 0.4644624151156749, 0.33041795149169706,
                                -0.05115246117307902),
                       VectorR4(),
                       VectorR4(),
                       {-0.820050039932248, -0.4644624151156749, 0.312715171145181,
                        0.1183292807705389, 0.4644624151156749, -0.820050039932248,
                        -0.11832928077053892, 0.312715171145181, 0.33041795149169706,
                        0.05115246117307902, 0.9424475598397861, -6.938893903907228e-18,
                        -0.05115246117307902, 0.33041795149169706, 0.0, 0.942447559839786}},
        CompletionCase{"twoRandomA",
                       2,
                       VectorR4(-0.820050039932248, 0.4644624151156749, 0.33041795149169706,
                                -0.05115246117307902),
                       VectorR4(0.5040612339888021, 0.3700074517867019, 0.7589943271001732,
                                0.18150583858860544),
                       VectorR4(),
                       {-0.820050039932248, 0.5040612339888021, 0.23447403082856824,
                        -0.13587543289280746, 0.4644624151156749, 0.3700074517867019,
                        0.8033779491068916, -0.04419300234234616, 0.33041795149169706,
                        0.7589943271001732, -0.5473625852721467, -0.12306822906817917,
                        -0.05115246117307902, 0.18150583858860544, 0.0, 0.9820585808770185}},
        CompletionCase{
            "threeRandomA",
            3,
            VectorR4(-0.820050039932248, 0.4644624151156749, 0.33041795149169706,
                     -0.05115246117307902),
            VectorR4(0.5040612339888021, 0.3700074517867019, 0.7589943271001732,
                     0.18150583858860544),
            VectorR4(0.2654069978195121, 0.6287838046008248, -0.32640633605548963,
                     -0.6539487413880202),
            {-0.820050039932248, 0.5040612339888021, 0.2654069978195121, 0.05476613830860155,
             0.4644624151156749, 0.3700074517867019, 0.6287838046008248, 0.5019960932506735,
             0.33041795149169706, 0.7589943271001732, -0.32640633605548963, -0.4563008794037286,
             -0.05115246117307902, 0.18150583858860544, -0.6539487413880202, 0.7326596071240776}},
        CompletionCase{"oneRandomB",
                       1,
                       VectorR4(0.5075995464692201, -0.39839590504695893, -0.5277330371412803,
                                0.5523778098147109),
                       VectorR4(),
                       VectorR4(),
                       {0.5075995464692201, 0.39839590504695893, 0.7561799228335981,
                        -0.10869833287327929, -0.39839590504695893, 0.5075995464692201,
                        0.10869833287327926, 0.7561799228335984, -0.5277330371412803,
                        -0.5523778098147109, 0.6452724980455492, 6.938893903907228e-18,
                        0.5523778098147109, -0.5277330371412803, 0.0, 0.6452724980455493}},
        CompletionCase{"twoRandomB",
                       2,
                       VectorR4(0.5075995464692201, -0.39839590504695893, -0.5277330371412803,
                                0.5523778098147109),
                       VectorR4(-0.4457064347610696, -0.8802178782022013, 0.11657098620986248,
                                -0.11390112413778432),
                       VectorR4(),
                       {0.5075995464692201, -0.4457064347610696, -0.6187655307314961,
                        -0.4010208129453984, -0.39839590504695893, -0.8802178782022013,
                        0.2131845958194338, 0.1450845196440121, -0.5277330371412803,
                        0.11657098620986248, -0.7560962545098834, 0.3690900982142784,
                        0.5523778098147109, -0.11390112413778432, 0.0, 0.8257755682656469}},
        CompletionCase{
            "threeRandomB",
            3,
            VectorR4(0.5075995464692201, -0.39839590504695893, -0.5277330371412803,
                     0.5523778098147109),
            VectorR4(-0.4457064347610696, -0.8802178782022013, 0.11657098620986248,
                     -0.11390112413778432),
            VectorR4(0.7020093365664235, -0.24367159907876987, 0.6334963320291115,
                     -0.21561410084135696),
            {0.5075995464692201, -0.4457064347610696, 0.7020093365664235, 0.22554681511914182,
             -0.39839590504695893, -0.8802178782022013, -0.24367159907876987, -0.08438804143612037,
             -0.5277330371412803, 0.11657098620986248, 0.6334963320291115, -0.5537070019327568,
             0.5523778098147109, -0.11390112413778432, -0.21561410084135696, -0.7971297564780939}},
        CompletionCase{
            "threeRandomC",
            3,
            VectorR4(0.5045095868101899, 0.5327004616872285, 0.4659980629124234,
                     -0.4945160263294751),
            VectorR4(-0.03067964537162699, -0.5533965350825863, -0.19331394887610504,
                     -0.809592954198828),
            VectorR4(-0.5704964180925983, 0.6300870881455699, -0.4282330937788292,
                     -0.30682326458136183),
            {0.5045095868101899, -0.03067964537162699, -0.5704964180925983, 0.6473505025254849,
             0.5327004616872285, -0.5533965350825863, 0.6300870881455699, 0.11389800010991481,
             0.4659980629124234, -0.19331394887610504, -0.4282330937788292, -0.7497279105945089,
             -0.4945160263294751, -0.809592954198828, -0.30682326458136183, 0.07663310333371537}},
        // p12 is exactly 0.4: not above the threshold, so the second subspace.
        CompletionCase{"atThreshold",
                       2,
                       VectorR4(1, 0, 0, 0),
                       VectorR4(0.0, 0.4, 0.0, 0.916515138991168),
                       VectorR4(),
                       {1.0, 0.0, 0.0, 0.0, 0.0, 0.4, -0.916515138991168, 0.0, 0.0, 0.0, 0.0, -1.0,
                        0.0, 0.916515138991168, 0.4, 0.0}},
        CompletionCase{
            "three",
            3,
            VectorR4(0.5, -0.5, 0.5, 0.5),
            VectorR4(0.5, 0.5, 0.5, -0.5),
            VectorR4(-0.5, 0.5, 0.5, 0.5),
            {0.5, 0.5, -0.5, 0.5, -0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, -0.5, 0.5, -0.5, 0.5, 0.5}}),
    [](const testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

// With no column given there is nothing to complete, so the old content must be ignored. The nines
// would fail the unit-length assertion if they were taken for columns.
TEST(CompleteColumnsR4, ZeroGivenIsIdentity)
{
    RotationMapR4 r;
    r.Set(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    CompleteRotationColumns(0, r);
    expectRows(r, kIdentityRows);
}

// Any count other than 0, 1 or 2 is handled like 3: the first three columns are taken as they
// stand and the fourth is computed. The count is not itself checked, so a wrong one, even -1,
// gives a plausible rotation as long as the stored columns are orthonormal.
TEST(CompleteColumnsR4, OutOfRangeCountsKeepThree)
{
    for (int numGiven : {3, 4, 7, -1}) {
        RotationMapR4 r;
        // By columns this is (1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 0, 1) and a fourth column of nines
        // that has to be overwritten.
        r.Set(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 9, 9, 9, 9);
        CompleteRotationColumns(numGiven, r);
        // The fourth column becomes (0, 0, -1, 0). With +1 in its place the matrix would merely
        // swap z and w, a reflection with determinant -1, so the sign is what makes this a
        // rotation.
        const double rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0};
        expectRows(r, rows);
    }
}

// Completes the same three random vectors with one, two and three of them given, so the three
// overloads are tested on input that fits together.
TEST(CompleteR4, KeepsGivenColumns)
{
    r4test::Random random(0x5eed4006);
    for (int trial = 0; trial < 100; ++trial) {
        VectorR4 u[3];
        u[0] = random.unitVector();
        // The count tells unitPerpendicular how many leading elements of u to respect. The element
        // being assigned is not among them, so the vectors have to be drawn in this order.
        u[1] = random.unitPerpendicular(u, 1);
        u[2] = random.unitPerpendicular(u, 2);
        RotationMapR4 completed[3];
        CompleteRotation(u[0], completed[0]);
        CompleteRotation(u[0], u[1], completed[1]);
        CompleteRotation(u[0], u[1], u[2], completed[2]);
        // given is the number of columns passed in, one more than the index of the result in
        // completed.
        for (int given = 1; given <= 3; ++given) {
            const RotationMapR4& r = completed[given - 1];
            SCOPED_TRACE(given);
            EXPECT_LT(orthonormalityError(r), 1e-14);
            // Needed beside the orthonormality check: flipping the sign of the last column would
            // keep the columns orthonormal but turn the determinant to -1.
            EXPECT_NEAR(determinant(r), 1, 1e-14);
            // The caller's columns must be stored as given and not normalised again. Columns 2 and
            // 3 are compared below only where they were passed in; otherwise they are computed and
            // may differ from u.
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

namespace {

// The five numbers go to SetRotate in this order. The first two are a cosine and a sine, as the
// random test below passes them, and are expected to belong to the same angle; the other three are
// an axis of any length but zero.
struct SetRotateCase {
    const char* name;
    double c, s, x, y, z;
    double expectedRows[16];
};

void PrintTo(const SetRotateCase& c, std::ostream* os)
{
    *os << c.name;
}

class RotationMapR4SetRotate : public testing::TestWithParam<SetRotateCase> {};

} // namespace

TEST_P(RotationMapR4SetRotate, Bits)
{
    const SetRotateCase& p = GetParam();
    RotationMapR4 r;
    // Fills the fourth row and column with wrong values too, so SetRotate has to write all sixteen
    // entries and not just the upper 3×3 block.
    r.Set(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    RotationMapR4& same = r.SetRotate(p.c, p.s, p.x, p.y, p.z);
    EXPECT_EQ(&same, &r);
    expectRows(r, p.expectedRows);
}

// In the case general the axis (1, 2, 2) has squared length 9, so m11 = 0.6 + 0.4 · 1/9 = 0.6444.
// For m12 and m21 the shared part is 0.4 · 2/9 = 0.0889, and the sine part 0.8 · 2/3 = 0.5333 is
// subtracted in m12 and added in m21, giving -0.4444 and 0.6222. Negating the sine reverses the
// turn, so negativeSine is the transpose of that matrix.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationMapR4SetRotate,
    testing::Values(
        // A quarter turn about z, counter-clockwise; the axis length does not matter.
        SetRotateCase{
            "quarterTurnAboutZ", 0, 1, 0, 0, 2, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        SetRotateCase{
            "noTurn", 1, 0, 3, -4, 12, {1, -0.0, 0, 0, 0, 1, -0.0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        SetRotateCase{"general",
                      0.6,
                      0.8,
                      1,
                      2,
                      2,
                      {0.6444444444444444, -0.4444444444444444, 0.6222222222222222, 0,
                       0.6222222222222222, 0.7777777777777777, -0.0888888888888889, 0,
                       -0.4444444444444444, 0.4444444444444444, 0.7777777777777777, 0, 0, 0, 0, 1}},
        SetRotateCase{"fullMantissas",
                      0.7648421872844885,
                      0.644217687237691,
                      0.3,
                      -1.7,
                      2.9,
                      {0.7667003262787287, -0.5640946542205325, -0.3065417276063876, 0.0,
                       0.5430357456191435, 0.8245090949884242, -0.15905009041566268, 0.0,
                       0.34246574816169834, -0.04451935939776514, 0.938474953301824, 0.0, 0.0, 0.0,
                       0.0, 1.0}},
        SetRotateCase{"negativeSine",
                      0.6,
                      -0.8,
                      1,
                      2,
                      2,
                      {0.6444444444444444, 0.6222222222222222, -0.4444444444444444, 0,
                       -0.4444444444444444, 0.7777777777777777, 0.4444444444444444, 0,
                       0.6222222222222222, -0.0888888888888889, 0.7777777777777777, 0, 0, 0, 0,
                       1}}),
    [](const testing::TestParamInfo<SetRotateCase>& info) { return info.param.name; });

// Covers axes of random direction and length, for which no table is written. SetRotate has to
// divide out the length itself, as the axis is passed without normalising.
TEST(RotationMapR4SetRotate, IsARotationFixingItsAxis)
{
    r4test::Random random(0x5eed4007);
    for (int trial = 0; trial < 100; ++trial) {
        const double angle = random.uniform(-M_PI, M_PI);
        const VectorR4 v = random.vector(-3, 3);
        // The random vector has four coordinates, but SetRotate takes three. Setting w to zero
        // makes the vector compared below the very axis that was passed.
        const VectorR4 axis(v.x, v.y, v.z, 0);
        RotationMapR4 r;
        r.SetRotate(std::cos(angle), std::sin(angle), axis.x, axis.y, axis.z);
        EXPECT_LT(orthonormalityError(r), 4e-15);
        EXPECT_NEAR(determinant(r), 1, 4e-15);
        // A rotation by the right angle about a wrong axis would satisfy the two checks above but
        // move this vector.
        EXPECT_LT(r4test::distance(LinearMapR4(r) * axis, axis), 1e-14);
        // The w-axis stays where it is. As the columns are orthonormal, this also forces the first
        // three entries of the fourth row to zero, up to rounding.
        expectVector(r.Column4(), 0, 0, 0, 1);
    }
}

namespace {

// Two unit vectors and the rotation expected to take the first to the second, by rows.
struct RotateToCase {
    const char* name;
    VectorR4 from, to;
    double expectedRows[16];
};

void PrintTo(const RotateToCase& c, std::ostream* os)
{
    *os << c.name;
}

class RotationMapR4RotateToMap : public testing::TestWithParam<RotateToCase> {};

} // namespace

// RotateToMap returns its result by value, so there is no earlier content to overwrite and no
// returned reference to compare, unlike in the SetRotate test.
TEST_P(RotationMapR4RotateToMap, Bits)
{
    const RotateToCase& c = GetParam();
    expectRows(RotateToMap(c.from, c.to), c.expectedRows);
}

// A macro because an array member of an aggregate can be initialised from a braced list but not
// from a named array. The off-diagonal entries are -0.0, as negating the zeros of the identity
// gives. In four dimensions the negated identity has determinant (-1)⁴ = 1, so it is still a
// rotation, which would not hold in three.
#define R4_NEGATED_IDENTITY                                                                        \
    {                                                                                              \
        -1, -0.0, -0.0, -0.0, -0.0, -1, -0.0, -0.0, -0.0, -0.0, -1, -0.0, -0.0, -0.0, -0.0, -1     \
    }

// The case general can be checked by hand. All entries of its from vector are 0.5, so half of each
// row sum is an entry of the image: the first row adds up to 1.2 and gives 0.6, the second to 0
// and gives 0, the fourth to 1.6 and gives 0.8. In quarterTurn the turn takes x to y and y to -x,
// while z and w stay put.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationMapR4RotateToMap,
    testing::Values(
        RotateToCase{"same",
                     VectorR4(0.6, 0.8, 0, 0),
                     VectorR4(0.6, 0.8, 0, 0),
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        RotateToCase{"quarterTurn",
                     VectorR4(1, 0, 0, 0),
                     VectorR4(0, 1, 0, 0),
                     {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // Opposite vectors: vPerp is exactly zero and the identity is negated.
        RotateToCase{"oppositeAxis", VectorR4(1, 0, 0, 0), VectorR4(-1, -0.0, -0.0, -0.0),
                     R4_NEGATED_IDENTITY},
        RotateToCase{"oppositePlane", VectorR4(0.6, 0.8, 0, 0), VectorR4(-0.6, -0.8, -0.0, -0.0),
                     R4_NEGATED_IDENTITY},
        RotateToCase{"oppositeDiagonal", VectorR4(0.5, 0.5, 0.5, 0.5),
                     VectorR4(-0.5, -0.5, -0.5, -0.5), R4_NEGATED_IDENTITY},
        RotateToCase{
            "general",
            VectorR4(0.5, 0.5, 0.5, 0.5),
            VectorR4(0.6, 0, 0, 0.8),
            {0.888235294117647, 0.2764705882352941, 0.2764705882352941, -0.24117647058823538,
             -0.3235294117647059, 0.8529411764705883, -0.1470588235294118, -0.3823529411764706,
             -0.3235294117647059, -0.1470588235294118, 0.8529411764705883, -0.3823529411764706,
             -0.041176470588235245, 0.4176470588235295, 0.4176470588235295, 0.8058823529411765}},
        RotateToCase{
            "twoRadiansA",
            VectorR4(-0.820050039932248, 0.4644624151156749, 0.33041795149169706,
                     -0.05115246117307902),
            VectorR4(0.7996028129567585, 0.14316225907054175, 0.5526492033558204,
                     0.1863297268812338),
            {-0.31214472341523203, 0.7640506406200814, 0.5593323010803541, -0.07706923627639756,
             -0.2135206991934622, 0.5006229381068457, -0.8244143662022703, -0.15532719548267537,
             -0.875473948408918, -0.4056515595434982, 0.02958763017604829, -0.2609918581829541,
             -0.30086533252812814, 0.03240531822464081, -0.08131975103276146, 0.9496404820380543}},
        RotateToCase{"twoRadiansB",
                     VectorR4(0.5075995464692201, -0.39839590504695893, -0.5277330371412803,
                              0.5523778098147109),
                     VectorR4(-0.6165156597438193, -0.6345886561165953, 0.32561213175091935,
                              -0.33344027722427083),
                     {0.3537958765937, 0.2985343563600423, 0.6130062947867073, -0.6402569783531167,
                      -0.8369341001970725, -0.3219770516646071, 0.31218357166317307,
                      -0.3137092725953569, 0.2928560724664609, -0.6170483058388098,
                      0.5863563204770827, 0.43551460884515747, -0.2976661056488137,
                      0.6530385934502787, 0.4277276768834035, 0.549531181499538}},
        // One radian apart, full mantissas.
        RotateToCase{
            "fullMantissas",
            VectorR4(0.18257418583505536, 0.3651483716701107, 0.5477225575051661,
                     0.7302967433402214),
            VectorR4(0.42031034473853224, -0.5379439868365936, 0.5186269777390116,
                     0.5147635759194951),
            {0.9175026372097932, 0.3745846249005682, 0.04305063881144679, 0.12657769155384982,
             -0.1287960218972973, 0.5877565411014446, -0.4696619045940247, -0.6460429772925406,
             -0.22800047869509615, 0.49837780078648597, 0.8298948183175383, -0.10445065786165693,
             -0.2993597788135749, 0.515604669164072, -0.29805859893775905, 0.7454506151075037}}),
    [](const testing::TestParamInfo<RotateToCase>& info) { return info.param.name; });

#undef R4_NEGATED_IDENTITY

// Many rotations take from to to. The one wanted turns the plane of the two vectors and leaves the
// directions perpendicular to it alone, so the test builds a full frame in which both parts can be
// checked.
TEST(RotationMapR4RotateToMap, TurnsFromToFixesRest)
{
    r4test::Random random(0x5eed4008);
    for (int trial = 0; trial < 200; ++trial) {
        VectorR4 basis[4];
        basis[0] = random.unitVector();
        basis[1] = random.unitPerpendicular(basis, 1);
        basis[2] = random.unitPerpendicular(basis, 2);
        // The first two vectors span the plane of the turn, the last two its perpendicular
        // complement. Each is drawn against all the earlier ones, so the order cannot be changed.
        basis[3] = random.unitPerpendicular(basis, 3);
        // Every fourth trial at 60 degrees; the others anywhere short of opposite.
        const double angle = trial % 4 == 0 ? M_PI / 3 : random.uniform(0.001, 3.1);
        // The range ends at 3.1, short of π. For exactly opposite vectors the result is the
        // negated identity, which also reverses basis[2] and basis[3] and so could not pass the
        // last two checks.
        const VectorR4& from = basis[0];
        // Since the two basis vectors are unit and perpendicular, cos² + sin² = 1 makes to a unit
        // vector at the chosen angle from from.
        const VectorR4 to = std::cos(angle) * from + std::sin(angle) * basis[1];

        // Close to a half-turn the small vPerp is known only relative to its
        // length, so the errors grow to some 1e-14 there.
        const LinearMapR4 r(RotateToMap(from, to));
        EXPECT_LT(r4test::distance(r * from, to), 1e-13);
        EXPECT_LT(orthonormalityError(r), 1e-13);
        // Keeps a tighter bound than the two checks above, which allow for the growth of errors
        // near a half-turn.
        EXPECT_NEAR(r.Determinant(), 1, 1e-14);
        // Together with the next check this shows that the plane perpendicular to both vectors is
        // not turned. Two perpendicular vectors span that plane, so by linearity testing these two
        // covers every vector in it.
        EXPECT_LT(r4test::distance(r * basis[2], basis[2]), 1e-14);
        EXPECT_LT(r4test::distance(r * basis[3], basis[3]), 1e-14);
    }
}
