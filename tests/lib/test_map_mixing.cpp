// Maps of different kinds together: the 3x3 transpose in place, the inverse
// of a rotation map, the products of a rotation map with a general one, of a
// 4x4 map with an affine map, an affine map times a homogeneous vector, and
// the affine map made of a 3x3 map and a translation. Each mixed form has the
// bits of the same operation on operands converted by hand.
#include "linear_homogeneous.h"
#include "same_entries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

static_assert(std::is_same<decltype(RotationMapR3() * LinearMapR3()), LinearMapR3>::value,
              "a rotation map times a general map is a general map");
static_assert(std::is_same<decltype(LinearMapR3() * RotationMapR3()), LinearMapR3>::value,
              "a general map times a rotation map is a general map");
static_assert(std::is_same<decltype(RotationMapR3() * RotationMapR3()), RotationMapR3>::value,
              "two rotation maps still give a rotation map");
static_assert(std::is_same<decltype(LinearMapR4() * AffineMapR3()), LinearMapR4>::value,
              "a 4x4 map times an affine map is a 4x4 map");
static_assert(std::is_same<decltype(AffineMapR3() * LinearMapR4()), LinearMapR4>::value,
              "an affine map times a 4x4 map is a 4x4 map");
static_assert(std::is_same<decltype(AffineMapR3() * VectorR4()), VectorR4>::value,
              "an affine map times a 4D vector is a 4D vector");

// Columns (1, 2, 3), (4, 5, 6), (7, 8, 9).
const LinearMapR3 kOneToNine(1, 2, 3, 4, 5, 6, 7, 8, 9);

TEST(Transpose3x3, InPlaceOnEitherKind)
{
    LinearMapR3 l = kOneToNine;
    l.Transpose();
    EXPECT_TRUE(sameMap(l, LinearMapR3(1, 4, 7, 2, 5, 8, 3, 6, 9)));
    l.Transpose();
    EXPECT_TRUE(sameMap(l, kOneToNine));

    // The diagonal stays; a NaN and a -0 move as they are.
    RotationMapR3 r(-0.0, kNaN, 3, 4, 5, 6, 7, kInf, 9);
    r.Transpose();
    EXPECT_TRUE(sameMap(r, RotationMapR3(-0.0, 4, 7, kNaN, 5, kInf, 3, 6, 9)));
}

TEST(RotationInverse, IsTheTransposeAndUndoesTheRotation)
{
    const RotationMapR3 r = RotationAxisAngle(0.7, VectorR3(0.6, 0.0, 0.8));
    const RotationMapR3 inverse = r.Inverse();
    RotationMapR3 t = r;
    t.Transpose();
    EXPECT_TRUE(sameMap(inverse, t));
    const RotationMapR3 identity = inverse * r;
    const double expected[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR((&identity.m11)[k], expected[k], 1e-15) << k;
    }
    const VectorR3 p(1.0, 2.0, 3.0);
    const VectorR3 back = inverse * (r * p);
    EXPECT_NEAR(back.x, 1.0, 1e-15);
    EXPECT_NEAR(back.y, 2.0, 1e-15);
    EXPECT_NEAR(back.z, 3.0, 1e-15);
    // The transpose of any map, rotation or not.
    EXPECT_TRUE(sameMap(RotationMapR3(1, 2, 3, 4, 5, 6, 7, 8, 9).Inverse(),
                        RotationMapR3(1, 4, 7, 2, 5, 8, 3, 6, 9)));
}

// Operands whose products round and fuse differently, with infinities, NaNs
// and signed zeros among them.
const LinearMapR3 kGeneral[] = {
    LinearMapR3(1.0 + 0x1.0p-30, 2, 3, -1, 1.0 + 0x1.0p-30, 0.5, 0.25, -3, 1.0 + 0x1.0p-30),
    LinearMapR3(-0.0, 0.0, -0.0, 1, -1, 2, kInf, 0, 1),
    LinearMapR3(kNaN, 1, 2, 3, 4, 5, 6, 7, 8),
};

TEST(MixedProducts, RotationAndGeneralMapsAsConvertedByHand)
{
    const RotationMapR3 rotations[] = {RotationAxisAngle(0.3, VectorR3(0.0, 0.6, 0.8)),
                                       RotationMapR3(-0.0, 1, 0, -1, -0.0, 0, 0, 0, 1),
                                       RotationMapR3(1, kInf, 0, 0, 1, 0, 0, 0, 1)};
    for (const RotationMapR3& r : rotations) {
        for (const LinearMapR3& l : kGeneral) {
            EXPECT_TRUE(sameMap(r * l, LinearMapR3(r) * l));
            EXPECT_TRUE(sameMap(l * r, l * LinearMapR3(r)));
        }
    }
    // Column 2 of R·L is R times column 2 of L: the quarter turn about z
    // sends (4, 5, 6) to (-5, 4, 6).
    const RotationMapR3 quarter(0, 1, 0, -1, 0, 0, 0, 0, 1);
    const LinearMapR3 p = quarter * kOneToNine;
    EXPECT_TRUE(sameMap(p, LinearMapR3(-2, 1, 3, -5, 4, 6, -8, 7, 9)));
    // The result may be received by the general operand.
    LinearMapR3 l = kOneToNine;
    l = quarter * l;
    EXPECT_TRUE(sameMap(l, p));
    l = kOneToNine;
    l = l * quarter;
    EXPECT_TRUE(sameMap(l, LinearMapR3(4, 5, 6, -1, -2, -3, 7, 8, 9)));
}

const AffineMapR3 kAffine[] = {
    AffineMapR3(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12),
    AffineMapR3(1.0 + 0x1.0p-30, -1, 0.5, 2, 1.0 + 0x1.0p-30, -0.0, 0.25, 3, -2, -0.0, kInf, 1),
    AffineMapR3(kNaN, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3),
};

const LinearMapR4 kMaps4[] = {
    LinearMapR4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
    LinearMapR4(1.0 + 0x1.0p-30, -1, 0, 0.5, 2, 1.0 + 0x1.0p-30, -0.0, 3, 0.25, -3, 1, -0.0, 1, 2,
                kInf, 1),
};

TEST(MixedProducts, FourByFourAndAffineMapsAsConvertedByHand)
{
    for (const LinearMapR4& m : kMaps4) {
        for (const AffineMapR3& a : kAffine) {
            EXPECT_TRUE(sameMap(m * a, m * ToLinearMapR4(a)));
            EXPECT_TRUE(sameMap(a * m, ToLinearMapR4(a) * m));
        }
    }
    // A scaling by 2 after the translation by (1, 2, 3) sends the origin to
    // (2, 4, 6); the other way round to (1, 2, 3).
    LinearMapR4 twice;
    twice.SetScaling(2.0);
    AffineMapR3 shift;
    shift.SetTranslation(VectorR3(1.0, 2.0, 3.0));
    EXPECT_TRUE(sameVector((twice * shift) * VectorR4(0, 0, 0, 1), VectorR4(2, 4, 6, 1)));
    EXPECT_TRUE(sameVector((shift * twice) * VectorR4(0, 0, 0, 1), VectorR4(1, 2, 3, 1)));
    EXPECT_TRUE(sameVector((shift * twice) * VectorR4(1, 1, 1, 1), VectorR4(3, 4, 5, 1)));
}

TEST(MixedProducts, AffineMapTimesHomogeneousVector)
{
    const VectorR4 vectors[] = {VectorR4(1, 2, 3, 1), VectorR4(1, 2, 3, 0),
                                VectorR4(-1, 0.5, 2, -2), VectorR4(-0.0, 0.0, -0.0, -0.0),
                                VectorR4(kInf, 1, 1, 1)};
    for (const AffineMapR3& a : kAffine) {
        for (const VectorR4& v : vectors) {
            EXPECT_TRUE(sameVector(a * v, ToLinearMapR4(a) * v));
        }
    }
    const AffineMapR3& a = kAffine[0];
    // A point (w = 1) goes where the affine map sends it, a direction (w =
    // 0) through the linear part alone, and w = 2 adds the translation twice.
    const VectorR3 p = a * VectorR3(1, 2, 3);
    EXPECT_TRUE(sameVector(a * VectorR4(1, 2, 3, 1), VectorR4(p.x, p.y, p.z, 1)));
    EXPECT_TRUE(sameVector(a * VectorR4(1, 2, 3, 0), VectorR4(30, 36, 42, 0)));
    EXPECT_TRUE(sameVector(a * VectorR4(1, 0, 0, 2), VectorR4(21, 24, 27, 2)));
    // An infinite component meets the zeros of row 4.
    EXPECT_TRUE(std::isnan((a * VectorR4(kInf, 1, 1, 1)).w));
}

TEST(AffineFromLinearPart, CopiesEntriesByName)
{
    const AffineMapR3 a(kOneToNine, VectorR3(10, 11, 12));
    EXPECT_TRUE(sameMap(a, AffineMapR3(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)));
    const RotationMapR3 r = RotationAxisAngle(0.4, VectorR3(1.0, 0.0, 0.0));
    const AffineMapR3 b(r, VectorR3(-0.0, kNaN, 1));
    EXPECT_TRUE(sameMap(b, AffineMapR3(r.m11, r.m21, r.m31, r.m12, r.m22, r.m32, r.m13, r.m23,
                                       r.m33, -0.0, kNaN, 1)));
}

} // namespace
