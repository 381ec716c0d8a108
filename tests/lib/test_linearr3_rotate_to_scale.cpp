// RotateToMapAnyLength at lengths where squares, products and the cross
// product of the vectors as given would overflow or underflow: the map of
// the directions, and the bits of the same directions at ordinary lengths.

#include "linearr3.h"
#include "linearr3_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

const double kQuarterTurnAboutZ[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

bool sameMap(const Matrix3x3& a, const Matrix3x3& b)
{
    return sameBits(a.m11, b.m11) && sameBits(a.m21, b.m21) && sameBits(a.m31, b.m31) &&
           sameBits(a.m12, b.m12) && sameBits(a.m22, b.m22) && sameBits(a.m32, b.m32) &&
           sameBits(a.m13, b.m13) && sameBits(a.m23, b.m23) && sameBits(a.m33, b.m33);
}

RotationMapR3 fromRows(const double (&rows)[9])
{
    return RotationMapR3(rows[0], rows[3], rows[6], rows[1], rows[4], rows[7], rows[2], rows[5],
                         rows[8]);
}

// The map, checked against the compiled form (the inline form hands it only
// what is rare, and both must give the same bits).
RotationMapR3 anyLength(const VectorR3& from, const VectorR3& to)
{
    const RotationMapR3 r = RotateToMapAnyLength(from, to);
    EXPECT_TRUE(sameMap(r, linear_exact::compiledRotateToMapAnyLength(from, to)))
        << "inline and compiled forms differ for " << from << ", " << to;
    return r;
}

VectorR3 scaled(const VectorR3& v, int e)
{
    return VectorR3(std::ldexp(v.x, e), std::ldexp(v.y, e), std::ldexp(v.z, e));
}

// The exponents e for which v·2^e lies at either end of the range where the
// formula takes the vectors as given, and one step outside each end.
std::vector<int> rangeEnds(const VectorR3& v)
{
    std::vector<int> ends;
    for (int e = -1000; e <= 1000; ++e) {
        const bool inside = linear_exact::withinRotateToRange(scaled(v, e).NormSq());
        if (inside != linear_exact::withinRotateToRange(scaled(v, e - 1).NormSq())) {
            ends.push_back(e - 1);
            ends.push_back(e);
        }
    }
    return ends;
}

} // namespace

// Every power of two for either vector, and the lengths at which the plain
// formula overflowed (1.2e77, whose cross product's square is infinite) or
// called perpendicular vectors parallel (1e-21, cross product below 1e-40).
TEST(AnyLengthScale, PerpendicularGiveAQuarterTurn)
{
    const RotationMapR3 quarterTurn = fromRows(kQuarterTurnAboutZ);
    for (int e = -1074; e <= 1023; ++e) {
        const double s = std::ldexp(1.0, e);
        for (const double t : {1.0, s, std::ldexp(1.0, -1074), DBL_MAX}) {
            EXPECT_TRUE(sameMap(anyLength(VectorR3(s, 0, 0), VectorR3(0, t, 0)), quarterTurn))
                << s << ", " << t;
        }
    }
    // Other lengths: the sine n/√(a²·b²) and the axis's z are then 1 up to
    // their rounding, and the cosine exactly 0.
    const double lengths[] = {4.9e-324, 1e-310, 1e-300, 1e-160, 1e-21,
                              1e-12,    1.2e77, 1e155,  1e300,  DBL_MAX};
    for (const double a : lengths) {
        for (const double b : lengths) {
            const RotationMapR3 r = anyLength(VectorR3(a, 0, 0), VectorR3(0, b, 0));
            EXPECT_LE(r3test::maxEntryDifference(r, quarterTurn), 0x1p-52) << a << ", " << b;
            EXPECT_BITS(r.m11, 0.0);
        }
    }
}

// Scaling is exact, and so is the formula's arithmetic scaled by a power of
// two: generic directions give the bits of their ordinary-length copies
// however long or short the vectors, also at the ends of the range and one
// step outside them.
TEST(AnyLengthScale, PowersOfTwoKeepTheBits)
{
    r3test::Random random(9091);
    for (int i = 0; i < 24; ++i) {
        // Components in ±[1/4, 1): scaled by 2^-1000 to 2^1000 they stay normal and finite.
        VectorR3 v[2];
        for (VectorR3& w : v) {
            const double x = random.uniform(0.25, 1.0), y = random.uniform(0.25, 1.0),
                         z = random.uniform(0.25, 1.0);
            w = VectorR3(random.uniform(-1, 1) < 0 ? -x : x, random.uniform(-1, 1) < 0 ? -y : y,
                         random.uniform(-1, 1) < 0 ? -z : z);
        }
        const RotationMapR3 reference = anyLength(v[0], v[1]);
        std::vector<int> fromExponents = rangeEnds(v[0]);
        std::vector<int> toExponents = rangeEnds(v[1]);
        ASSERT_EQ(fromExponents.size(), 4u);
        ASSERT_EQ(toExponents.size(), 4u);
        for (const int e : {-1000, -600, -200, -50, 0, 50, 200, 600, 1000}) {
            fromExponents.push_back(e);
            toExponents.push_back(e);
        }
        for (const int e : fromExponents) {
            for (const int f : toExponents) {
                EXPECT_TRUE(sameMap(anyLength(scaled(v[0], e), scaled(v[1], f)), reference))
                    << v[0] << " times 2^" << e << ", " << v[1] << " times 2^" << f;
            }
        }
    }
}

// Where one vector is tiny and the other long, 1e-40 on the cross product of
// the vectors as given still decides, to the last bit of that cross product:
// (2^-45, 0, 0) × (2^10, y, 0) has length 2^-45·y exactly.
TEST(AnyLengthScale, PlainThresholdWhereItMeansParallel)
{
    const VectorR3 from(std::ldexp(1.0, -45), 0, 0);
    const double atThreshold = std::ldexp(1.0e-40, 45);
    const VectorR3 below(std::ldexp(1.0, 10), std::nextafter(atThreshold, 0.0), 0);
    const VectorR3 at(std::ldexp(1.0, 10), atThreshold, 0);
    r3test::expectRows(anyLength(from, below), kIdentity);
    const RotationMapR3 r = anyLength(from, at);
    EXPECT_GT(r.m21, 0.0);
    EXPECT_BITS(r.m12, -r.m21);
    EXPECT_BITS(r.m33, 1.0);
    // Opposite: the half-turn about GetOrtho of to's direction, (w, 1, 0)
    // for w = y·2^-10.
    const VectorR3 opposite(-std::ldexp(1.0, 10), std::nextafter(atThreshold, 0.0), 0);
    const double w = std::ldexp(opposite.y, -10);
    r3test::expectRows(anyLength(from, opposite), {-1, 2 * w, 0, 2 * w, 1, 0, 0, 0, -1});
}

// Two tiny vectors at an angle whose sine is s: the plain cross product,
// 2^-200·s, is below 1e-40 for every s here, but the vectors are parallel only
// for s below 2^-54. Above it the map is the turn through s about z, exactly:
// cosine 1 (or -1), sine s.
TEST(AnyLengthScale, TinyVectorsAtAVisibleAngleAreNotParallel)
{
    const double s = std::ldexp(1.0, -54);
    const double sBelow = std::nextafter(s, 0.0);
    const double tiny = std::ldexp(1.0, -100);
    const VectorR3 from(tiny, 0, 0);
    r3test::expectRows(anyLength(from, VectorR3(tiny, tiny * s, 0)), {1, -s, 0, s, 1, 0, 0, 0, 1});
    r3test::expectRows(anyLength(from, VectorR3(tiny, tiny * sBelow, 0)), kIdentity);
    r3test::expectRows(anyLength(from, VectorR3(-tiny, tiny * s, 0)),
                       {-1, -s, 0, s, -1, -0.0, 0, 0, 1});
    // Below: the half-turn about GetOrtho of to's direction, (sBelow, 1, 0).
    r3test::expectRows(anyLength(from, VectorR3(-tiny, tiny * sBelow, 0)),
                       {-1, 2 * sBelow, 0, 2 * sBelow, 1, 0, 0, 0, -1});
    // The sine the plain formula would have read as parallel: 1e-21 each.
    const double small = 1e-21;
    const RotationMapR3 r = anyLength(VectorR3(small, 0, 0), VectorR3(small, small * 0.5, 0));
    EXPECT_LT(
        r3test::maxEntryDifference(r, RotateToMapAnyLength(VectorR3(1, 0, 0), VectorR3(1, 0.5, 0))),
        1e-15);
}

// Two long vectors whose cross product is exactly zero: the plain threshold,
// scaled down, underflows to zero, and a zero cross product still counts as
// parallel. Long general vectors turn as their ordinary copies.
TEST(AnyLengthScale, LongVectors)
{
    r3test::expectRows(anyLength(VectorR3(1e300, 0, 0), VectorR3(DBL_MAX, 0, 0)), kIdentity);
    r3test::expectRows(anyLength(VectorR3(0, 0, DBL_MAX), VectorR3(0, 0, -1e300)),
                       {-1, 0, -0.0, -0.0, 1, 0, 0, 0, -1});
    const VectorR3 from(1, 2, 3), to(-2, 0.5, 1);
    const RotationMapR3 r = anyLength(1e300 * from, 1e300 * to);
    EXPECT_LT(r3test::maxEntryDifference(r, RotateToMapAnyLength(from, to)), 1e-15);
    const RotationMapR3 mixed = anyLength(1e-300 * from, 1e300 * to);
    EXPECT_LT(r3test::maxEntryDifference(mixed, RotateToMapAnyLength(from, to)), 1e-15);
}

// Huge or tiny vectors whose copies scaled near unit length are nearly
// opposite or nearly parallel, with an angle to spare above the parallel
// threshold: the copies' cross product has a subnormal square. The axis is
// still of unit length (no assertion), and the map turns from onto to.
TEST(AnyLengthScale, CrossProductWithSubnormalSquare)
{
    const VectorR3 huge(0x1.8p+513, -0x1.ebed91600003fp-20, -0x1.ed91600003fbep-20);
    const struct {
        VectorR3 from, to;
        double m11; // the image of (1, 0, 0) along x: the directions are nearly x or -x
    } cases[] = {
        {huge, VectorR3(-0x1.eed03bebebebep-20, 0x0.000000000bfbep-1022, 0.0), -1.0},
        {huge, VectorR3(0x1.eed03bebebebep-20, 0x0.000000000bfbep-1022, 0.0), 1.0},
        {VectorR3(0x1p-600, 0x1p-1070, 0.0), VectorR3(0x1p-600, 0.0, 0x1p-1070), 1.0},
    };
    for (const auto& c : cases) {
        const RotationMapR3 r = anyLength(c.from, c.to);
        const VectorR3 x = r * VectorR3(1, 0, 0);
        EXPECT_NEAR(x.x, c.m11, 1e-15) << c.from << ", " << c.to;
        EXPECT_NEAR(x.y, 0.0, 1e-15);
        EXPECT_NEAR(x.z, 0.0, 1e-15);
        const VectorR3 columns[] = {VectorR3(r.m11, r.m21, r.m31), VectorR3(r.m12, r.m22, r.m32),
                                    VectorR3(r.m13, r.m23, r.m33)};
        for (const VectorR3& column : columns) {
            EXPECT_NEAR(column.Norm(), 1.0, 1e-15);
        }
    }
}
