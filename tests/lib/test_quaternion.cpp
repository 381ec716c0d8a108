#include "quaternion.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kHalfRoot2 = std::sqrt(0.5);

std::string show(const Quaternion& q)
{
    std::ostringstream os;
    os.precision(17);
    os << "(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
    return os.str();
}

void expectBits(const Quaternion& q, const Quaternion& expected)
{
    // Bit for bit, so that -0 and +0 differ; a NaN matches any NaN.
    EXPECT_TRUE(sameBitsAnyNaN(q.w, expected.w) && sameBitsAnyNaN(q.x, expected.x) &&
                sameBitsAnyNaN(q.y, expected.y) && sameBitsAnyNaN(q.z, expected.z))
        << show(q) << ", expected " << show(expected);
}

double distance(const Quaternion& a, const Quaternion& b)
{
    return Quaternion(a.w - b.w, a.x - b.x, a.y - b.y, a.z - b.z).Norm();
}

void expectNear(const Quaternion& q, const Quaternion& expected, double tolerance)
{
    EXPECT_LE(distance(q, expected), tolerance) << show(q) << ", expected " << show(expected);
}

double distance(const VectorR3& a, const VectorR3& b)
{
    return (a - b).Norm();
}

// The rotation through theta about the unit axis u, from the library's own builder.
RotationMapR3 rotation(const VectorR3& u, double theta)
{
    RotationMapR3 r;
    return r.SetRotate(u, theta);
}

// std::mt19937_64 is fully specified; the mapping to [lo, hi) is ours.
class Random {
public:
    explicit Random(std::uint64_t seed) : gen_(seed) {}
    double uniform(double lo, double hi)
    {
        return lo + (hi - lo) * (static_cast<double>(gen_() >> 11) * 0x1.0p-53);
    }
    VectorR3 unitVector()
    {
        for (;;) {
            const double x = uniform(-1, 1);
            const double y = uniform(-1, 1);
            const double z = uniform(-1, 1);
            VectorR3 v(x, y, z);
            if (v.NormSq() > 0.01 && v.NormSq() <= 1) {
                return v.Normalize();
            }
        }
    }
    Quaternion unitQuaternion()
    {
        Quaternion q;
        q.SetRotate(unitVector(), uniform(-kPi, kPi));
        return q;
    }

private:
    std::mt19937_64 gen_;
};

struct MapCase {
    const char* name;
    RotationMapR3 map; // exact
    Quaternion q;      // exact
};

class QuaternionFromMap : public testing::TestWithParam<MapCase> {};

} // namespace

TEST(QuaternionStorage, IsWXYZ)
{
    const Quaternion q(1, 2, 3, 4);
    EXPECT_EQ((&q.w)[0], 1);
    EXPECT_EQ((&q.w)[1], 2);
    EXPECT_EQ((&q.w)[2], 3);
    EXPECT_EQ((&q.w)[3], 4);
    expectBits(Quaternion(), Quaternion(1, 0, 0, 0));
    Quaternion s(5, 6, 7, 8);
    expectBits(s.SetIdentity(), Quaternion(1, 0, 0, 0));
    expectBits(s.Set(-1, 2, -3, 4), Quaternion(-1, 2, -3, 4));
    expectBits(s.Conjugate(), Quaternion(-1, -2, 3, -4));
}

// Maps whose quaternion is exact: the half-turns and the turn by 2π/3 about
// (1, 1, 1) are read without a rounding.
TEST_P(QuaternionFromMap, ExactMaps)
{
    const MapCase& c = GetParam();
    Quaternion q(9, 9, 9, 9);
    Quaternion& same = q.Set(c.map);
    EXPECT_EQ(&same, &q);
    expectBits(q, c.q);
    expectBits(Quaternion(c.map), c.q);
    // And back: each entry of the map exact.
    const RotationMapR3 back = c.q.ToRotationMap();
    const double* e = &back.m11;
    const double* expected = &c.map.m11;
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(e[k], expected[k]) << "storage index " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuaternionFromMap,
    testing::Values(
        MapCase{"identity", RotationMapR3(), Quaternion(1, 0, 0, 0)},
        // Column order: diag(1, -1, -1) and so on.
        MapCase{"half_x", RotationMapR3(1, 0, 0, 0, -1, 0, 0, 0, -1), Quaternion(0, 1, 0, 0)},
        MapCase{"half_y", RotationMapR3(-1, 0, 0, 0, 1, 0, 0, 0, -1), Quaternion(0, 0, 1, 0)},
        MapCase{"half_z", RotationMapR3(-1, 0, 0, 0, -1, 0, 0, 0, 1), Quaternion(0, 0, 0, 1)},
        // x to y, y to z, z to x: the turn by 2π/3 about (1, 1, 1).
        MapCase{"cycle", RotationMapR3(0, 1, 0, 0, 0, 1, 1, 0, 0), Quaternion(0.5, 0.5, 0.5, 0.5)},
        // The other way round: w stays positive, the axis turns over.
        MapCase{"cycle_back", RotationMapR3(0, 0, 1, 1, 0, 0, 0, 1, 0),
                Quaternion(0.5, -0.5, -0.5, -0.5)}),
    [](const testing::TestParamInfo<MapCase>& info) { return info.param.name; });

TEST(QuaternionFromMapRounded, TiesAndSigns)
{
    // The half-turn about (1, -1, 0)/√2: d1 and d2 tie, x is chosen and kept
    // positive, y comes out negative.
    Quaternion q(RotationMapR3(0, -1, 0, -1, 0, 0, 0, 0, -1));
    expectNear(q, Quaternion(0, kHalfRoot2, -kHalfRoot2, 0), 2e-16);
    EXPECT_GT(q.x, 0);
    EXPECT_EQ(q.w, 0);
    // A quarter-turn about z: d0 and d3 tie, w is chosen.
    q.Set(RotationMapR3(0, 1, 0, -1, 0, 0, 0, 0, 1));
    EXPECT_EQ(q.w, 0.5 * std::sqrt(2.0));
    expectNear(q, Quaternion(kHalfRoot2, 0, 0, kHalfRoot2), 2e-16);
    // Nearly a half-turn the other way about x: x is the largest, w comes
    // out negative, and all four are negated.
    q.Set(rotation(VectorR3(1, 0, 0), -(kPi - 0.1)));
    EXPECT_GT(q.w, 0);
    EXPECT_LT(q.x, 0);
    expectNear(q, Quaternion(std::sin(0.05), -std::cos(0.05), 0, 0), 4e-16);
    // No check that the map is a rotation.
    expectBits(Quaternion(RotationMapR3(0, 0, 0, 0, 0, 0, 0, 0, 0)), Quaternion(0.5, 0, 0, 0));
    EXPECT_TRUE(std::isnan(Quaternion(RotationMapR3(kNaN, 0, 0, 0, 1, 0, 0, 0, 1)).x));
}

// Maps chosen so that the chosen d is 4 (root 2, r = 0.25) or infinite
// (r = 0): which d wins a tie, signed zeros, infinities and NaNs, exactly.
TEST(QuaternionFromMapRounded, Edges)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        RotationMapR3 map; // column order: m11, m21, m31, m12, m22, m32, m13, m23, m33
        Quaternion q;
    };
    const Case cases[] = {
        // d1 = 4; w = (-0 - 0)·r is -0, which is not negative: nothing flips.
        {"w_minus_zero", RotationMapR3(1, 0, 0, 0, -1, -0.0, 0, 0, -1), Quaternion(-0.0, 1, 0, 0)},
        // d1 = 4; w = (-0.5 - 0.5)·r < 0 flips all four, the zeros too.
        {"flip", RotationMapR3(1, 0, 0, 0, -1, -0.5, 0, 0.5, -1), Quaternion(0.25, -1, -0.0, -0.0)},
        // The same with m12 NaN: y is NaN, the others flip as before.
        {"flip_nan_y", RotationMapR3(1, 0, 0, kNaN, -1, -0.5, 0, 0.5, -1),
         Quaternion(0.25, -1, kNaN, -0.0)},
        // w NaN is not negative: nothing flips.
        {"nan_w", RotationMapR3(1, 0, 0, 0, -1, kNaN, 0, 0.5, -1), Quaternion(kNaN, 1, 0, 0)},
        // Ties d0 = d1 = 4, d1 = d3 = 4, d2 = d3 = 4: the first wins.
        {"tie_d0_d1", RotationMapR3(3, 0, 0, 0, 0, 1, 0, 0.5, 0), Quaternion(1, 0.125, 0, 0)},
        {"tie_d1_d3", RotationMapR3(0, 0, 1, 0, -3, 0.25, 0.5, 0, 0),
         Quaternion(0.0625, 1, 0, 0.375)},
        {"tie_d2_d3", RotationMapR3(-3, 0, 0, 0, 0, 0.5, 0, 1, 0), Quaternion(0, 0, 1, 0.375)},
        // d0 = d1 = ∞: w = ∞, r = 0, x = (0 - 1)·0 = -0.
        {"inf_d0", RotationMapR3(inf, 0, 0, 0, 0, 0, 0, 1, 0), Quaternion(inf, -0.0, 0, 0)},
        // d1 = d3 = ∞: x = ∞, w = (-1 - 0)·0 = -0, not flipped.
        {"inf_d1", RotationMapR3(0, 0, 0, 0, -inf, -1, 0, 0, 0), Quaternion(-0.0, inf, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectBits(Quaternion(c.map), c.q);
        Quaternion q(9, 9, 9, 9);
        expectBits(q.Set(c.map), c.q);
    }
}

// The point of reading the largest diagonal combination: next to a half-turn
// the axis stays as accurate as the map's entries (RotationAxisAndAngle's,
// read from the vanishing antisymmetric part, does not).
TEST(QuaternionFromMapRounded, AxisAccurateNearHalfTurn)
{
    const VectorR3 u = VectorR3(2, -3, 6) / 7.0;
    const double gaps[] = {1e-4, 1e-8, 1e-12, 1e-15, 0};
    for (double gap : gaps) {
        const Quaternion q(rotation(u, kPi - gap));
        VectorR3 axis;
        double theta = 0;
        EXPECT_TRUE(q.AxisAndAngle(axis, theta));
        EXPECT_LE(distance(axis, u), 1e-15) << "gap " << gap;
        EXPECT_NEAR(theta, kPi - gap, 1e-15) << "gap " << gap;
        EXPECT_NEAR(q.Norm(), 1, 1e-15) << "gap " << gap;
    }
}

TEST(QuaternionRotate, FromAxisAndAngle)
{
    Quaternion q(9, 9, 9, 9);
    // Read at run time, so that the compiler's own sin and cos do not stand
    // in for the C library's.
    const volatile double quarter = kPi / 4;
    const volatile double half = 0.5;
    Quaternion& same = q.SetRotate(VectorR3(0, 0, 1), kPi / 2);
    EXPECT_EQ(&same, &q);
    expectBits(q, Quaternion(std::cos(quarter), 0, 0, std::sin(quarter)));
    EXPECT_LE(distance(q * VectorR3(1, 0, 0), VectorR3(0, 1, 0)), 3e-16);
    // theta 0, and a zero axis: no check.
    expectBits(q.SetRotate(VectorR3(0.6, 0, 0.8), 0), Quaternion(1, 0, 0, 0));
    expectBits(q.SetRotate(VectorR3(), 1), Quaternion(std::cos(half), 0, 0, 0));
    // An axis twice too long gives a vector part twice too long.
    q.SetRotate(VectorR3(0, 2, 0), 1);
    EXPECT_EQ(q.y, 2 * std::sin(half));
}

TEST(QuaternionRotate, VectorExactCases)
{
    const Quaternion cycle(0.5, 0.5, 0.5, 0.5);
    const struct {
        Quaternion q;
        VectorR3 v, expected;
    } cases[] = {
        {cycle, {1, 2, 3}, {3, 1, 2}},
        {Quaternion(0, 1, 0, 0), {1, 2, 3}, {1, -2, -3}},
        {Quaternion(), {1, 2, 3}, {1, 2, 3}},
        {cycle, {0, 0, 0}, {0, 0, 0}},
        {Quaternion(0, 0, 0, 0), {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        const VectorR3 r = c.q * c.v;
        EXPECT_TRUE(r == c.expected) << show(c.q) << " * <" << c.v.x << "," << c.v.y << "," << c.v.z
                                     << "> gave <" << r.x << "," << r.y << "," << r.z << ">";
    }
}

TEST(QuaternionRotate, AgreesWithTheMapAndComposes)
{
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        const Quaternion a = random.unitQuaternion();
        const Quaternion b = random.unitQuaternion();
        const VectorR3 v = random.unitVector() * 3.0;
        EXPECT_LE(distance(a * v, a.ToRotationMap() * v), 1e-14) << i;
        // The product's rotation is a's after b's.
        EXPECT_LE(distance((a * b) * v, a * (b * v)), 1e-14) << i;
        // The conjugate undoes it.
        EXPECT_LE(distance(a.Conjugate() * (a * v), v), 1e-14) << i;
        // Round trip through the map, up to the sign.
        Quaternion back(a.ToRotationMap());
        const Quaternion minusA(-a.w, -a.x, -a.y, -a.z);
        EXPECT_LE(std::fmin(distance(back, a), distance(back, minusA)), 5e-16) << i;
    }
}

TEST(QuaternionProduct, UnitsAndAliasing)
{
    const Quaternion one(1, 0, 0, 0), i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    const struct {
        Quaternion a, b, expected;
    } cases[] = {
        {i, j, k},
        {j, i, Quaternion(0, 0, 0, -1)},
        {j, k, i},
        {k, i, j},
        {i, i, Quaternion(-1, 0, 0, 0)},
        {one, Quaternion(1, 2, 3, 4), Quaternion(1, 2, 3, 4)},
        // q times its conjugate is the squared length: 1 + 4 + 9 + 16.
        {Quaternion(1, 2, 3, 4), Quaternion(1, -2, -3, -4), Quaternion(30, 0, 0, 0)},
        {Quaternion(1, 2, 3, 4), Quaternion(5, 6, 7, 8), Quaternion(-60, 12, 30, 24)},
    };
    for (const auto& c : cases) {
        const Quaternion p = c.a * c.b;
        EXPECT_TRUE(p.w == c.expected.w && p.x == c.expected.x && p.y == c.expected.y &&
                    p.z == c.expected.z)
            << show(c.a) << " * " << show(c.b) << " = " << show(p);
        Quaternion inPlace = c.a;
        Quaternion& same = inPlace *= c.b;
        EXPECT_EQ(&same, &inPlace);
        expectBits(inPlace, p);
    }
    // The in-place form on itself is the square.
    Quaternion q(1, 2, 3, 4);
    q *= q;
    expectBits(q, Quaternion(1, 2, 3, 4) * Quaternion(1, 2, 3, 4));
}

TEST(QuaternionNorm, NormalizeAndZero)
{
    Quaternion q(0, 3, 0, 4);
    EXPECT_EQ(q.NormSq(), 25);
    EXPECT_EQ(q.Norm(), 5);
    Quaternion& same = q.Normalize();
    EXPECT_EQ(&same, &q);
    expectBits(q, Quaternion(0, 3 * (1.0 / 5), 0, 4 * (1.0 / 5)));
    q.Set(0, 0, 0, 0).Normalize();
    EXPECT_TRUE(std::isnan(q.w) && std::isnan(q.x) && std::isnan(q.y) && std::isnan(q.z));
}

TEST(QuaternionAxisAndAngle, Cases)
{
    const double third = std::sqrt(1.0 / 3);
    const struct {
        const char* name;
        Quaternion q;
        bool found;
        VectorR3 axis;
        double theta;
    } cases[] = {
        {"identity", Quaternion(), false, {0, 1, 0}, 0},
        {"zero", Quaternion(0, 0, 0, 0), false, {0, 1, 0}, 0},
        {"minus_identity", Quaternion(-1, 0, 0, 0), false, {0, 1, 0}, 0},
        {"half_x", Quaternion(0, 1, 0, 0), true, {1, 0, 0}, kPi},
        {"half_minus_y", Quaternion(0, 0, -1, 0), true, {0, -1, 0}, kPi},
        {"cycle", Quaternion(0.5, 0.5, 0.5, 0.5), true, {third, third, third}, 2 * kPi / 3},
        {"cycle_negated",
         Quaternion(-0.5, -0.5, -0.5, -0.5),
         true,
         {third, third, third},
         2 * kPi / 3},
        {"not_unit", Quaternion(2, 0, 0, 2), true, {0, 0, 1}, kPi / 2},
    };
    for (const auto& c : cases) {
        VectorR3 axis(9, 9, 9);
        double theta = 9;
        EXPECT_EQ(c.q.AxisAndAngle(axis, theta), c.found) << c.name;
        EXPECT_LE(distance(axis, c.axis), 2e-16) << c.name;
        EXPECT_NEAR(theta, c.theta, 1e-15) << c.name;
    }
}

TEST(QuaternionSlerp, EndsMiddleAndShorterArc)
{
    const Quaternion a;             // identity
    const Quaternion b(0, 0, 0, 1); // half-turn about z
    expectBits(Slerp(a, b, 0), a);
    expectBits(Slerp(a, b, 1), b);
    // Halfway: the quarter-turn about z.
    expectNear(Slerp(a, b, 0.5), Quaternion(kHalfRoot2, 0, 0, kHalfRoot2), 3e-16);
    // Constant angular speed: a quarter of the way to the half-turn is a turn by π/4.
    VectorR3 axis;
    double theta = 0;
    Slerp(a, b, 0.25).AxisAndAngle(axis, theta);
    EXPECT_NEAR(theta, kPi / 4, 5e-16);
    // -q is the same rotation as q: the shorter arc goes to q's side of a,
    // and t = 1 gives q rather than -q.
    const Quaternion quarterNegated(-kHalfRoot2, 0, 0, -kHalfRoot2);
    expectNear(Slerp(a, quarterNegated, 0.5),
               Quaternion(std::cos(kPi / 8), 0, 0, std::sin(kPi / 8)), 3e-16);
    expectBits(Slerp(a, quarterNegated, 1), Quaternion(kHalfRoot2, 0, 0, kHalfRoot2));
    // a·b = -0 is not the far side: b itself is the end, but for the sign of
    // its zeros (0·a + 1·b adds +0 to each).
    expectBits(Slerp(a, Quaternion(-0.0, -0.0, -0.0, -1), 1), Quaternion(0, 0, 0, -1));
    // Outside [0, 1] it goes on along the same circle.
    expectNear(Slerp(a, b, -0.5), Quaternion(kHalfRoot2, 0, 0, -kHalfRoot2), 3e-16);
}

TEST(QuaternionSlerp, EqualOppositeAndClose)
{
    const Quaternion q(0.5, 0.5, -0.5, 0.5);
    const Quaternion minusQ(-0.5, -0.5, 0.5, -0.5);
    for (double t : {0.0, 1.0}) {
        expectBits(Slerp(q, q, t), q);
        expectBits(Slerp(q, minusQ, t), q);
    }
    expectNear(Slerp(q, q, 0.3), q, 2e-16);
    expectNear(Slerp(q, minusQ, 0.3), q, 2e-16);
    // 1e-9 radians apart, where cos of the angle between them rounds to 1
    // (so an angle taken by acos would be 0, and its sine a zero divisor):
    // halfway is 0.5e-9 on, to the rounding of the inputs.
    Quaternion a, b;
    a.SetRotate(VectorR3(0, 0, 1), 0.3);
    b.SetRotate(VectorR3(0, 0, 1), 0.3 + 1e-9);
    VectorR3 axis;
    double theta = 0;
    (Slerp(a, b, 0.5) * a.Conjugate()).AxisAndAngle(axis, theta);
    EXPECT_NEAR(theta, 0.5e-9, 1e-16);
    EXPECT_NEAR(axis.z, 1, 1e-6);
}

TEST(QuaternionNlerp, EndsShorterArcAndZero)
{
    expectBits(Nlerp(Quaternion(2, 0, 0, 0), Quaternion(0, 0, 0, 1), 0), Quaternion(1, 0, 0, 0));
    expectBits(Nlerp(Quaternion(), Quaternion(0, 0, 0, 1), 1), Quaternion(0, 0, 0, 1));
    // Halfway it agrees with Slerp; elsewhere it is not at constant speed.
    const Quaternion a, b(0, 0, 0, 1);
    expectNear(Nlerp(a, b, 0.5), Slerp(a, b, 0.5), 2e-16);
    EXPECT_GT(distance(Nlerp(a, b, 0.25), Slerp(a, b, 0.25)), 1e-3);
    // The far side of a is taken the short way: -b blends towards b.
    expectNear(Nlerp(a, Quaternion(-kHalfRoot2, 0, 0, -kHalfRoot2), 0.5),
               Quaternion(std::cos(kPi / 8), 0, 0, std::sin(kPi / 8)), 3e-16);
    // Opposite inputs are one rotation: a, normalised, for every t.
    expectBits(Nlerp(Quaternion(0, 0, 2, 0), Quaternion(0, 0, -2, 0), 0.7), Quaternion(0, 0, 1, 0));
    const Quaternion zero = Nlerp(Quaternion(0, 0, 0, 0), Quaternion(0, 0, 0, 0), 0.5);
    EXPECT_TRUE(std::isnan(zero.w));
}
