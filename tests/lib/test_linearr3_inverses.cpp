/*
 * Pins down the inverses of the general 3x3 map: the cofactor form, its symmetric variant that
 * reads one triangle, and the elimination forms for positive definite and semidefinite maps. Two
 * fixed symmetric maps with stored result tables catch a change in rounding, and junk in one
 * triangle shows which entries are read. Seeded random maps compare the forms with each other and
 * with the identity. The general inverse is also held against the linear part of the affine
 * inverse on extreme inputs.
 */
#include "linearr3.h"
#include "linearr3_test_support.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using r3test::expectRows;
using r3test::expectSameMatrix;
using r3test::fromRows;
using r3test::transposed;

namespace {

// Rows (4, 1, 2), (1, 3, 1), (2, 1, 5).
LinearMapR3 smallSpd()
{
    return fromRows(4, 1, 2, 1, 3, 1, 2, 1, 5);
}

// The determinant is 43, so the first row is 14/43, -3/43, -5/43, and the rest of the upper
// triangle is 16/43, -2/43 and 11/43, as the cofactor form rounds them.
const double kSmallSpdInverseRows[9] = {
    0.32558139534883723,  -0.06976744186046512,  -0.11627906976744186,
    -0.06976744186046512, 0.37209302325581395,   -0.046511627906976744,
    -0.11627906976744186, -0.046511627906976744, 0.2558139534883721};
// The elimination rounds m11 and m23 one unit differently.
const double kSmallSpdEliminationRows[9] = {
    0.3255813953488372,   -0.06976744186046512, -0.11627906976744186,
    -0.06976744186046512, 0.37209302325581395,  -0.04651162790697675,
    -0.11627906976744186, -0.04651162790697675, 0.2558139534883721};

// A symmetric positive-definite map on which the cofactor form, the
// out-parameter elimination and the in-place elimination all differ.
LinearMapR3 decimalSpd()
{
    return fromRows(2.2554, -0.6442, 0.4181, -0.6442, 1.5195, -0.5625, 0.4181, -0.5625, 2.0549);
}

const double kDecimalCofactorRows[9] = {
    0.5089535297561433,   0.19744708576298273, -0.04950580809254256,
    0.19744708576298273,  0.8089189000258604,  0.18125663278361157,
    -0.04950580809254256, 0.18125663278361157, 0.5463308357118466};
const double kDecimalOutRows[9] = {0.5089535297561434,   0.19744708576298273, -0.04950580809254257,
                                   0.19744708576298273,  0.8089189000258604,  0.18125663278361157,
                                   -0.04950580809254257, 0.18125663278361157, 0.5463308357118466};
// m13, m22 and m23 end differently from the out-parameter table, so mixing up the two elimination
// forms would be noticed.
const double kDecimalInPlaceRows[9] = {
    0.5089535297561434,   0.19744708576298273, -0.04950580809254258,
    0.19744708576298273,  0.8089189000258603,  0.18125663278361154,
    -0.04950580809254258, 0.18125663278361154, 0.5463308357118466};

// Overwrites the triangle above (upper) or below the diagonal.
LinearMapR3 withJunk(LinearMapR3 m, bool upper, double junk)
{
    // The map is passed by value, so the caller's entries survive. The triangle chosen here must
    // be the one the tested form does not read.
    if (upper) {
        m.m12 = m.m13 = m.m23 = junk;
    } else {
        m.m21 = m.m31 = m.m32 = junk;
    }
    return m;
}

LinearMapR3 randomSpd(r3test::Random& random)
{
    const LinearMapR3 a = random.matrix(-1, 1);
    // A transpose times its own map has no negative eigenvalues, and adding 0.5 to the diagonal
    // lifts them to at least 0.5, up to rounding. The pivots are then at least about 0.5 as well,
    // so the positive-definite checks hold.
    LinearMapR3 s = transposed(a) * a;
    s.m11 += 0.5;
    s.m22 += 0.5;
    s.m33 += 0.5;
    return s;
}

double identityError(const LinearMapR3& m)
{
    // A default rotation map is the identity, whereas a default LinearMapR3 is zero.
    RotationMapR3 id;
    return r3test::maxEntryDifference(m, id);
}

} // namespace

TEST(LinearMapR3Inverse, GeneralFormBitForBit)
{
    expectRows(smallSpd().Inverse(), kSmallSpdInverseRows);
    expectRows(decimalSpd().Inverse(), kDecimalCofactorRows);

    const LinearMapR3 g = fromRows(0.74, 1.45, 1.77, 2.65, 1.44, 2.53, -2.83, -0.21, 2.66);
    const double gRows[9] = {-0.3912839409685777,  0.3793526380021149,  -0.10044721753043911,
                             1.2746668475201008,   -0.6259448605149944, -0.2528270011306928,
                             -0.31565921615107284, 0.35418028001422425, 0.24911304667346298};
    // Kept to show that Inverse() leaves its map unchanged, while Invert() overwrites its own and
    // returns a reference to it.
    const LinearMapR3 original = g;
    expectRows(g.Inverse(), gRows);
    expectSameMatrix(g, original);
    LinearMapR3 inverted = g;
    EXPECT_EQ(&inverted.Invert(), &inverted);
    expectRows(inverted, gRows);
}

TEST(LinearMapR3Inverse, RandomTimesInverseIsIdentity)
{
    r3test::Random random(123456789);
    for (int i = 0; i < 300; ++i) {
        LinearMapR3 m = random.matrix(-3, 3);
        // Maps near singular are skipped: dividing by a small determinant magnifies rounding
        // errors, and the fixed bound of 1e-13 might no longer hold.
        if (std::fabs(m.Determinant()) < 0.5) {
            continue;
        }
        const LinearMapR3 inv = m.Inverse();
        EXPECT_LT(identityError(m * inv), 1e-13);
        EXPECT_LT(identityError(inv * m), 1e-13);
        LinearMapR3 inverted = m;
        inverted.Invert();
        expectSameMatrix(inverted, inv);
    }
}

TEST(LinearMapR3Inverse, SingularMapGivesNonFiniteEntries)
{
    // The determinant is exactly 0 and the first cofactor is 5*9 - 8*6 = -3, so the entry becomes
    // infinite. The zero map has zero cofactors too, which gives NaN. Unlike the elimination
    // forms, this one returns instead of aborting.
    const LinearMapR3 inv = LinearMapR3(1, 2, 3, 4, 5, 6, 7, 8, 9).Inverse();
    EXPECT_TRUE(std::isinf(inv.m11));
    EXPECT_TRUE(std::isnan(LinearMapR3().Inverse().m22));
}

namespace {

// The library's compiled affine inverse forms its linear part with the
// scalar formulas of Inverse(), compiled with the library's own flags, so the
// inline form (and Invert(), whose result overwrites its input) must give
// its bits on any input, NaN payloads aside.
void expectCompiledBits(const LinearMapR3& m, const std::string& label)
{
    const AffineMapR3 affine(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33, 0.0,
                             0.0, 0.0);
    const AffineMapR3 ai = affine.Inverse();
    // Listed column by column, the storage order, because the loop below walks the nine entries
    // from m11 onwards as consecutive doubles.
    const double expected[9] = {ai.m11, ai.m21, ai.m31, ai.m12, ai.m22,
                                ai.m32, ai.m13, ai.m23, ai.m33};
    LinearMapR3 inverted = m;
    inverted.Invert();
    const LinearMapR3 inverse = m.Inverse();
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(sameBitsAnyNaN((&inverse.m11)[k], expected[k]))
            << label << ": Inverse() entry " << k << " (storage order) is "
            << r3test::show((&inverse.m11)[k]) << ", compiled " << r3test::show(expected[k]);
        EXPECT_TRUE(sameBitsAnyNaN((&inverted.m11)[k], expected[k]))
            << label << ": Invert() entry " << k << " (storage order) is "
            << r3test::show((&inverted.m11)[k]) << ", compiled " << r3test::show(expected[k]);
    }
}

} // namespace

TEST(LinearMapR3Inverse, SpecialInputsMatchCompiled)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    // 1 + 2^-30 squared rounds to 1 + 2^-29: a cofactor fused into one
    // rounding gives 2^-60 instead of 0.
    const double p = 1.0 + 0x1.0p-30;
    // q is p*p after rounding. Rows 2 and 3 of the fusion case make the first cofactor p*p - q*1,
    // which is 0 when the product is rounded on its own.
    const double q = 1.0 + 0x1.0p-29;
    struct Case {
        const char* label;
        double rows[9];
    };
    // Infinities and NaN are legitimate results here: the singular maps divide by zero, and
    // huge*huge overflows. What counts is that both sides agree, not that the inverse is usable.
    const Case cases[] = {
        {"fusion", {p, 1, 0, 1, p, q, 0, 1, p}},
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"signed zeros", {-0.0, 1, 0, 1, -0.0, 0, 0, 0, -1}},
        {"singular", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"zero row", {1, 2, 3, 0, 0, 0, 7, 8, 10}},
        {"infinity", {inf, 1, 2, 3, 4, 5, 6, 7, 9}},
        {"NaN", {1, 2, 3, 4, nan, 6, 7, 8, 10}},
        {"subnormal", {tiny, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"overflow", {huge, 1, 0, -1, huge, 0, 0, 0, huge}},
        {"permutation", {0, 0, 2, 0, -3, 0, 0.5, 0, 0}},
    };
    for (const Case& c : cases) {
        const double* r = c.rows;
        expectCompiledBits(fromRows(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]), c.label);
    }
}

TEST(LinearMapR3Inverse, WideRandomMatchesCompiled)
{
    r3test::Random random(0x1e7a3);
    for (int trial = 0; trial < 2000; ++trial) {
        LinearMapR3 m;
        // The remainder test puts a negative zero in at most one entry per map: trial 0 has it at
        // k = 0, while trial 1 has none, since k would have to be 10.
        for (int k = 0; k < 9; ++k) {
            // Exponents up to 400 either way let a product of three entries come near 2^1200 or
            // 2^-1200, so determinants can overflow or underflow to zero.
            const int exponent = static_cast<int>(random.uniform(-400, 400));
            (&m.m11)[k] =
                (trial + k) % 11 == 0 ? -0.0 : std::ldexp(random.uniform(-1, 1), exponent);
        }
        expectCompiledBits(m, "trial " + std::to_string(trial));
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST(LinearMapR3InverseSymmetric, ReadsLowerTriangle)
{
    expectRows(smallSpd().InverseSymmetric(), kSmallSpdInverseRows);
    expectRows(decimalSpd().InverseSymmetric(), kDecimalCofactorRows);

    // The upper triangle now holds 99, so a single read of it would change the result.
    const LinearMapR3 junk = withJunk(smallSpd(), true, 99);
    expectRows(junk.InverseSymmetric(), kSmallSpdInverseRows);
    // Filled with 7 so that an entry the call fails to write shows up.
    LinearMapR3 out(7, 7, 7, 7, 7, 7, 7, 7, 7);
    junk.InverseSymmetric(out);
    expectRows(out, kSmallSpdInverseRows);
    LinearMapR3 inPlace = junk;
    EXPECT_EQ(&inPlace.InvertSymmetric(), &inPlace);
    expectRows(inPlace, kSmallSpdInverseRows);
    // The value form leaves its map alone.
    expectSameMatrix(junk, withJunk(smallSpd(), true, 99));
}

TEST(LinearMapR3InverseSymmetric, SymmetricIndefiniteMap)
{
    // Not positive definite: the cofactor form does not care.
    const LinearMapR3 m = fromRows(1, 2, 0, 2, 1, 0, 0, 0, -1);
    // The determinant is 3 and m12 of the inverse is 2/3. Elimination would refuse this map, as
    // its second pivot is 1 - 2*2/1 = -3.
    const LinearMapR3 inv = m.InverseSymmetric();
    EXPECT_LT(identityError(m * inv), 1e-15);
    EXPECT_BITS(inv.m12, inv.m21);
    EXPECT_BITS(inv.m12, 2.0 / 3.0);
}

TEST(PositiveDefiniteR3, EliminationBitsOfBothForms)
{
    expectRows(smallSpd().InversePositiveDefinite(), kSmallSpdEliminationRows);
    LinearMapR3 small = smallSpd();
    EXPECT_EQ(&small.InvertPositiveDefinite(), &small);
    expectRows(small, kSmallSpdEliminationRows);

    // The two ways of forming u23star round differently here.
    expectRows(decimalSpd().InversePositiveDefinite(), kDecimalOutRows);
    LinearMapR3 out(7, 7, 7, 7, 7, 7, 7, 7, 7);
    decimalSpd().InversePositiveDefinite(out);
    expectRows(out, kDecimalOutRows);
    LinearMapR3 inPlace = decimalSpd();
    inPlace.InvertPositiveDefinite();
    expectRows(inPlace, kDecimalInPlaceRows);
}

TEST(PositiveDefiniteR3, ReadsTheUpperTriangleOnly)
{
    // Junk goes below the diagonal here, the opposite of the InverseSymmetric test, because the
    // elimination forms read the upper triangle. A caller that fills one triangle has to choose
    // the form accordingly.
    const LinearMapR3 junk = withJunk(decimalSpd(), false, -99);
    expectRows(junk.InversePositiveDefinite(), kDecimalOutRows);
    expectSameMatrix(junk, withJunk(decimalSpd(), false, -99));
    LinearMapR3 inPlace = junk;
    inPlace.InvertPositiveDefinite();
    expectRows(inPlace, kDecimalInPlaceRows);
}

TEST(PositiveDefiniteR3, RandomMatchesCofactors)
{
    r3test::Random random(8080);
    for (int i = 0; i < 300; ++i) {
        const LinearMapR3 s = randomSpd(random);
        const LinearMapR3 cofactor = s.Inverse();
        const LinearMapR3 pd = s.InversePositiveDefinite();
        LinearMapR3 inPlace = s;
        inPlace.InvertPositiveDefinite();
        EXPECT_LT(r3test::maxEntryDifference(pd, cofactor), 1e-12);
        EXPECT_LT(r3test::maxEntryDifference(inPlace, cofactor), 1e-12);
        EXPECT_LT(identityError(s * pd), 1e-13);
        // Symmetric results: each off-diagonal value stored twice.
        EXPECT_BITS(pd.m12, pd.m21);
        EXPECT_BITS(pd.m13, pd.m31);
        EXPECT_BITS(pd.m23, pd.m32);
        EXPECT_BITS(inPlace.m23, inPlace.m32);
    }
}

TEST(SemidefiniteR3, RaisesSmallPivotsToTheFloor)
{
    // trace 2, floor 2e-5: the zero pivot becomes 2e-5.
    LinearMapR3 m(1, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(&m.InvertPositiveSemidefinite(), &m);
    // The middle entry is the reciprocal of the floor. It falls just short of 50000 because the
    // double nearest to 1e-5 is slightly too large.
    const double rows[9] = {1, -0.0, 0, -0.0, 49999.99999999999, -0.0, 0, -0.0, 1};
    expectRows(m, rows);

    // A pivot slightly negative, above minus the floor, is raised as well.
    LinearMapR3 slightlyNegative(1, 0, 0, 0, -1e-6, 0, 0, 0, 1);
    slightlyNegative.InvertPositiveSemidefinite();
    // The trace is 1.999999, so -1e-6 lies above minus the floor of 1.999999e-5. The expected
    // value adds the diagonal from left to right, since the comparison is bit for bit.
    EXPECT_BITS(slightlyNegative.m22, 1.0 / (1e-5 * ((1.0 + -1e-6) + 1.0)));
}

TEST(SemidefiniteR3, MatchesDefiniteAboveFloor)
{
    LinearMapR3 semi = decimalSpd();
    semi.InvertPositiveSemidefinite();
    expectRows(semi, kDecimalInPlaceRows);

    r3test::Random random(5150);
    for (int i = 0; i < 200; ++i) {
        // The trace is at most about 10.5, which keeps the floor near 1e-4, far below pivots of
        // about 0.5 or more. Nothing is raised, so both forms must give the same bits.
        const LinearMapR3 s = randomSpd(random);
        LinearMapR3 a = s;
        a.InvertPositiveSemidefinite();
        LinearMapR3 b = s;
        b.InvertPositiveDefinite();
        expectSameMatrix(a, b);
    }
}

TEST(SemidefiniteR3, SingularMapGetsAFiniteInverse)
{
    // u·uᵀ for u = (1, 2, 2): rank one, trace 9.
    LinearMapR3 m = fromRows(1, 2, 2, 2, 4, 4, 2, 4, 4);
    // After the first step the second and third pivots are 4 - 2*2/1 = 0, and both are raised to
    // 9e-5. Without the floor the next step would divide by zero.
    m.InvertPositiveSemidefinite();
    const double* d = &m.m11;
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(std::isfinite(d[k])) << "storage index " << k;
    }
    EXPECT_GT(m.m33, 1e4); // of the order of one over the floor 9e-5
}
