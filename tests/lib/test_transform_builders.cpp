// The scaling and rotation builders and the compositions in place (Translate,
// Scale, Rotate) of LinearMapR4 and AffineMapR3: what a point goes through,
// in which order, against the products written out with the library's maps,
// and what degenerate input gives.
#include "linear_homogeneous.h"
#include "same_entries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kHalfPi = 1.5707963267948966;

// Seeded maps with no zero entry, so that the products written out keep the
// sign of every zero they make.
class Random {
public:
    explicit Random(std::uint64_t seed) : gen_(seed) {}
    double next()
    {
        const double u = static_cast<double>(gen_() >> 11) * 0x1.0p-53;
        const double x = 4.0 * u - 2.0;
        return x == 0.0 ? 0.5 : x;
    }
    LinearMapR4 map4()
    {
        LinearMapR4 m;
        for (double* e = &m.m11; e != &m.m11 + 16; ++e) {
            *e = next();
        }
        return m;
    }
    AffineMapR3 affine()
    {
        AffineMapR3 a;
        for (double* e = &a.m11; e != &a.m11 + 12; ++e) {
            *e = next();
        }
        return a;
    }
    VectorR3 vector()
    {
        const double x = next();
        const double y = next();
        const double z = next();
        return VectorR3(x, y, z);
    }

private:
    std::mt19937_64 gen_;
};

LinearMapR4 translation(const VectorR3& t)
{
    LinearMapR4 m;
    return m.SetTranslation(t.x, t.y, t.z);
}

LinearMapR4 scaling(double sx, double sy, double sz)
{
    LinearMapR4 m;
    return m.SetScaling(sx, sy, sz);
}

LinearMapR4 rotation(const VectorR3& axis, double theta)
{
    LinearMapR4 m;
    return m.SetRotate(axis, theta);
}

// A map whose every entry is a NaN, to show that a builder writes them all.
LinearMapR4 junk4()
{
    return LinearMapR4(kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN,
                       kNaN, kNaN, kNaN);
}

TEST(ScalingBuilders, WriteTheWholeMap)
{
    LinearMapR4 m = junk4();
    EXPECT_EQ(&m.SetScaling(2.0, 3.0, 4.0), &m);
    EXPECT_TRUE(sameMap(m, LinearMapR4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1)));
    m = junk4();
    m.SetScaling(-0.5);
    EXPECT_TRUE(sameMap(m, LinearMapR4(-0.5, 0, 0, 0, 0, -0.5, 0, 0, 0, 0, -0.5, 0, 0, 0, 0, 1)));

    // The affine map's translation becomes zero.
    AffineMapR3 a(kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, 7.0, 8.0, 9.0);
    EXPECT_EQ(&a.SetScaling(2.0, 3.0, 4.0), &a);
    EXPECT_TRUE(sameMap(a, AffineMapR3(2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0)));
    a.SetScaling(kInf);
    EXPECT_TRUE(sameMap(a, AffineMapR3(kInf, 0, 0, 0, kInf, 0, 0, 0, kInf, 0, 0, 0)));

    LinearMapR3 l(kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN);
    EXPECT_EQ(&l.SetScaling(2.0, 3.0, 4.0), &l);
    EXPECT_TRUE(sameMap(l, LinearMapR3(2, 0, 0, 0, 3, 0, 0, 0, 4)));
    l.SetScaling(-0.0);
    EXPECT_TRUE(sameMap(l, LinearMapR3(-0.0, 0, 0, 0, -0.0, 0, 0, 0, -0.0)));
}

TEST(AxisRotationBuilder, QuarterTurnAboutAnUnnormalisedAxis)
{
    LinearMapR4 m = junk4();
    EXPECT_EQ(&m.SetRotate(VectorR3(0.0, 0.0, 2.0), kHalfPi), &m);
    const double c = std::cos(kHalfPi); // 6.1e-17
    EXPECT_TRUE(sameMap(m, LinearMapR4(c, 1, 0, 0, -1, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)));
    const VectorR4 image = m * VectorR4(1.0, 0.0, 0.0, 1.0);
    EXPECT_TRUE(sameVector(image, VectorR4(c, 1.0, 0.0, 1.0)));
}

// The axis is normalised as RotationMapR4::SetRotate normalises it, and the
// entries are its, bit for bit; the angle's cosine and sine are the C
// library's in this build.
TEST(AxisRotationBuilder, BitsOfTheFourDimensionalBuilder)
{
    Random random(101);
    for (int k = 0; k < 200; ++k) {
        const VectorR3 axis = random.vector();
        const double theta = 4.0 * random.next();
        RotationMapR4 r;
        r.SetRotate(std::cos(theta), std::sin(theta), axis.x, axis.y, axis.z);
        EXPECT_TRUE(sameMap(rotation(axis, theta), r)) << k;
    }
}

// Scaled by powers of two where the squared length would underflow or
// overflow, which gives the unit axis of (3, 4, 0) exactly.
TEST(AxisRotationBuilder, TinyAndHugeAxesNormalised)
{
    const LinearMapR4 expected = rotation(VectorR3(3.0, 4.0, 0.0), 0.7);
    const double scales[] = {0x1.0p-600, 0x1.0p-1070, 0x1.0p600, 0x1.0p1000};
    for (double s : scales) {
        EXPECT_TRUE(sameMap(rotation(VectorR3(3.0 * s, 4.0 * s, 0.0), 0.7), expected)) << s;
    }
    // Beyond the normal range the largest component still sets the scale.
    EXPECT_TRUE(sameMap(rotation(VectorR3(0x1.0p-1074, 0.0, 0.0), 0.7),
                        rotation(VectorR3(1.0, 0.0, 0.0), 0.7)));
    EXPECT_TRUE(sameMap(rotation(VectorR3(-std::numeric_limits<double>::max(), 0.0, 0.0), 0.7),
                        rotation(VectorR3(-1.0, 0.0, 0.0), 0.7)));
}

TEST(AxisRotationBuilder, ZeroOrNonFiniteAxisGivesNaNs)
{
    const double nan = kNaN;
    const LinearMapR4 allNaN(nan, nan, nan, 0, nan, nan, nan, 0, nan, nan, nan, 0, 0, 0, 0, 1);
    const VectorR3 axes[] = {VectorR3(0.0, 0.0, 0.0), VectorR3(-0.0, 0.0, -0.0),
                             VectorR3(kNaN, 1.0, 0.0)};
    for (const VectorR3& axis : axes) {
        EXPECT_TRUE(sameMap(rotation(axis, 0.5), allNaN))
            << axis.x << " " << axis.y << " " << axis.z;
    }
    // An angle with no cosine does the same.
    EXPECT_TRUE(sameMap(rotation(VectorR3(1.0, 0.0, 0.0), kInf), allNaN));
    // An infinite component becomes a NaN and the others zero: the diagonal
    // entries of those two are the cosine.
    const double c = std::cos(0.5);
    EXPECT_TRUE(sameMap(rotation(VectorR3(0.0, -kInf, 0.0), 0.5),
                        LinearMapR4(c, nan, nan, 0, nan, nan, nan, 0, nan, nan, c, 0, 0, 0, 0, 1)));
}

// T acts first: the point is translated, then goes through the old map.
TEST(ComposeInPlace, TranslationActsFirst)
{
    LinearMapR4 m = scaling(2.0, 3.0, 4.0);
    EXPECT_EQ(&m.Translate(VectorR3(1.0, 1.0, 1.0)), &m);
    EXPECT_TRUE(sameVector(m * VectorR4(1.0, 0.0, 0.0, 1.0), VectorR4(4.0, 3.0, 4.0, 1.0)));

    AffineMapR3 a;
    a.SetScaling(2.0, 3.0, 4.0);
    EXPECT_EQ(&a.Translate(VectorR3(1.0, 1.0, 1.0)), &a);
    EXPECT_TRUE(sameVector(a * VectorR3(1.0, 0.0, 0.0), VectorR3(4.0, 3.0, 4.0)));
}

TEST(ComposeInPlace, ScalingActsFirst)
{
    LinearMapR4 m = translation(VectorR3(1.0, 2.0, 3.0));
    EXPECT_EQ(&m.Scale(2.0, 3.0, 4.0), &m);
    EXPECT_TRUE(sameVector(m * VectorR4(1.0, 1.0, 1.0, 1.0), VectorR4(3.0, 5.0, 7.0, 1.0)));
    m.Scale(0.5);
    EXPECT_TRUE(sameVector(m * VectorR4(2.0, 2.0, 2.0, 1.0), VectorR4(3.0, 5.0, 7.0, 1.0)));

    AffineMapR3 a;
    a.SetTranslation(VectorR3(1.0, 2.0, 3.0));
    EXPECT_EQ(&a.Scale(2.0, 3.0, 4.0), &a);
    EXPECT_TRUE(sameVector(a * VectorR3(1.0, 1.0, 1.0), VectorR3(3.0, 5.0, 7.0)));
    a.Scale(0.5);
    EXPECT_TRUE(sameVector(a * VectorR3(2.0, 2.0, 2.0), VectorR3(3.0, 5.0, 7.0)));
}

// A quarter turn about z, then the translation by (10, 0, 0): (1, 0, 0)
// goes to (0, 1, 0) and then to (10, 1, 0), up to cos(π/2).
TEST(ComposeInPlace, RotationActsFirst)
{
    LinearMapR4 m = translation(VectorR3(10.0, 0.0, 0.0));
    EXPECT_EQ(&m.Rotate(VectorR3(0.0, 0.0, 3.0), kHalfPi), &m);
    const VectorR4 p = m * VectorR4(1.0, 0.0, 0.0, 1.0);
    EXPECT_NEAR(p.x, 10.0, 1e-15);
    EXPECT_EQ(p.y, 1.0);
    EXPECT_EQ(p.z, 0.0);
    EXPECT_EQ(p.w, 1.0);

    AffineMapR3 a;
    a.SetTranslation(VectorR3(10.0, 0.0, 0.0));
    EXPECT_EQ(&a.Rotate(VectorR3(0.0, 0.0, 3.0), kHalfPi), &a);
    const VectorR3 q = a * VectorR3(1.0, 0.0, 0.0);
    EXPECT_NEAR(q.x, 10.0, 1e-15);
    EXPECT_EQ(q.y, 1.0);
    EXPECT_EQ(q.z, 0.0);
}

// M.Translate(t) is M · T: with finite entries and no zero, the bits of the
// product with the map SetTranslation builds, and likewise for Scale and
// Rotate; the affine forms have the bits of the affine compositions.
TEST(ComposeInPlace, AgreesWithTheProductWrittenOut)
{
    Random random(202);
    for (int k = 0; k < 100; ++k) {
        const LinearMapR4 m = random.map4();
        const AffineMapR3 a = random.affine();
        const VectorR3 t = random.vector();
        const VectorR3 s = random.vector();
        const VectorR3 axis = random.vector();
        const double theta = 3.0 * random.next();

        LinearMapR4 mt = m;
        EXPECT_TRUE(sameMap(mt.Translate(t), m * translation(t))) << k;
        LinearMapR4 ms = m;
        EXPECT_TRUE(sameMap(ms.Scale(s.x, s.y, s.z), m * scaling(s.x, s.y, s.z))) << k;
        LinearMapR4 mr = m;
        EXPECT_TRUE(sameMap(mr.Rotate(axis, theta), m * rotation(axis, theta))) << k;

        AffineMapR3 at = a;
        EXPECT_TRUE(sameMap(at.Translate(t), a * AffineMapR3(LinearMapR3().SetScaling(1.0), t)))
            << k;
        AffineMapR3 as = a;
        EXPECT_TRUE(sameMap(as.Scale(s.x, s.y, s.z), a * LinearMapR3().SetScaling(s.x, s.y, s.z)))
            << k;
        AffineMapR3 ar = a;
        const LinearMapR4 r = rotation(axis, theta);
        const LinearMapR3 r3(r.m11, r.m21, r.m31, r.m12, r.m22, r.m32, r.m13, r.m23, r.m33);
        EXPECT_TRUE(sameMap(ar.Rotate(axis, theta), a * r3)) << k;
    }
}

// The two kinds of map compose alike: an affine map and its 4x4 form give
// the same bits through the same steps.
TEST(ComposeInPlace, AffineAndFourByFourFormsAgree)
{
    Random random(303);
    for (int k = 0; k < 100; ++k) {
        AffineMapR3 a = random.affine();
        LinearMapR4 m = ToLinearMapR4(a);
        const VectorR3 t = random.vector();
        const VectorR3 axis = random.vector();
        const double theta = 3.0 * random.next();
        const double s = random.next();
        a.Translate(t).Rotate(axis, theta).Scale(s).Scale(t.x, s, t.z);
        m.Translate(t).Rotate(axis, theta).Scale(s).Scale(t.x, s, t.z);
        EXPECT_TRUE(sameMap(ToAffineMapR3(m), a)) << k;
        // Row 4 stays (0, 0, 0, 1), its zeros of either sign.
        EXPECT_TRUE(m.m41 == 0.0 && m.m42 == 0.0 && m.m43 == 0.0 && m.m44 == 1.0) << k;
    }
}

// Column 4 of Translate is the map times (t, 1), whatever the entries;
// columns 1 to 3 are kept, where the product written out would make NaNs of
// the infinities and +0 of -0.
TEST(ComposeInPlace, TranslateKeepsColumnsOneToThree)
{
    const LinearMapR4 m(-0.0, 1.0, kInf, 0.0, 2.0, -0.0, 1.0, 0.0, kNaN, 3.0, 4.0, 0.0, 1.0, 2.0,
                        3.0, 1.0);
    const VectorR3 t(1.0, -1.0, 2.0);
    LinearMapR4 r = m;
    r.Translate(t);
    const VectorR4 c4 = m * VectorR4(t.x, t.y, t.z, 1.0);
    EXPECT_TRUE(sameEntries(&r.m11, &m.m11, 12));
    EXPECT_TRUE(sameVector(r.Column4(), c4));
    EXPECT_TRUE(std::isnan(c4.x)); // + NaN·2
    EXPECT_EQ(c4.y, 9.0);
    EXPECT_EQ(c4.z, kInf);
}

// A zero scale zeroes its column, but an infinite or NaN entry there becomes
// a NaN; a zero axis makes columns 1 to 3 NaNs; column 4 is kept.
TEST(ComposeInPlace, DegenerateScalesAndAxes)
{
    LinearMapR4 m(1.0, 2.0, 3.0, 0.0, kInf, 5.0, -6.0, 0.0, 7.0, 8.0, 9.0, 0.0, 1.0, 2.0, 3.0, 1.0);
    const LinearMapR4 original = m;
    m.Scale(0.0, -0.0, 1.0);
    const LinearMapR4 scaled(0.0, 0.0, 0.0, 0.0, kNaN, -0.0, 0.0, -0.0, 7.0, 8.0, 9.0, 0.0, 1.0,
                             2.0, 3.0, 1.0);
    EXPECT_TRUE(sameMap(m, scaled));

    m = original;
    m.Rotate(VectorR3(0.0, 0.0, 0.0), 1.0);
    for (const double* e = &m.m11; e != &m.m14; ++e) {
        EXPECT_TRUE(std::isnan(*e));
    }
    EXPECT_TRUE(sameVector(m.Column4(), original.Column4()));

    AffineMapR3 a(1.0, 2.0, 3.0, kInf, 5.0, -6.0, 7.0, 8.0, 9.0, 1.0, 2.0, 3.0);
    a.Scale(1.0, 0.0, 1.0);
    EXPECT_TRUE(
        sameMap(a, AffineMapR3(1.0, 2.0, 3.0, kNaN, 0.0, -0.0, 7.0, 8.0, 9.0, 1.0, 2.0, 3.0)));
    a.Rotate(VectorR3(-0.0, 0.0, 0.0), 1.0);
    for (const double* e = &a.m11; e != &a.m14; ++e) {
        EXPECT_TRUE(std::isnan(*e));
    }
    EXPECT_TRUE(sameVector(VectorR3(a.m14, a.m24, a.m34), VectorR3(1.0, 2.0, 3.0)));
}

} // namespace
