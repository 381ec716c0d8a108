// The inverse and dot product of quaternions, and their Euler angles: pitch
// about x first, then yaw about y, then roll about z.

#include "math_constants.h"
#include "quaternion.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

void expectQuaternion(const Quaternion& q, double w, double x, double y, double z)
{
    EXPECT_TRUE(sameBitsAnyNaN(q.w, w)) << "w is " << q.w << ", expected " << w;
    EXPECT_TRUE(sameBitsAnyNaN(q.x, x)) << "x is " << q.x << ", expected " << x;
    EXPECT_TRUE(sameBitsAnyNaN(q.y, y)) << "y is " << q.y << ", expected " << y;
    EXPECT_TRUE(sameBitsAnyNaN(q.z, z)) << "z is " << q.z << ", expected " << z;
}

double largestDifference(const RotationMapR3& a, const RotationMapR3& b)
{
    const double* p = &a.m11;
    const double* q = &b.m11;
    double worst = 0;
    for (int k = 0; k < 9; ++k) {
        worst = std::fmax(worst, std::fabs(p[k] - q[k]));
    }
    return worst;
}

Quaternion fromEuler(double pitch, double yaw, double roll)
{
    Quaternion q;
    return q.SetEulerXYZ(pitch, yaw, roll);
}

TEST(QuaternionInverse, ConjugateOverTheSquaredNorm)
{
    struct Row {
        Quaternion q;
        double w, x, y, z;
    };
    const Row rows[] = {
        // n = 30 and r = 1/30 rounded once: each component k·r.
        {Quaternion(1, 2, 3, 4), 0.03333333333333333, -0.06666666666666667, -0.1,
         -0.13333333333333333},
        {Quaternion(2, 0, 0, 0), 0.5, -0.0, -0.0, -0.0},
        {Quaternion(0, 0, 0, 4), 0, -0.0, -0.0, -0.25},
        // Unit length: the conjugate.
        {Quaternion(0.5, 0.5, -0.5, 0.5), 0.5, -0.5, 0.5, -0.5},
        // 0·∞.
        {Quaternion(0, 0, 0, 0), kNaN, kNaN, kNaN, kNaN},
        {Quaternion(kNaN, 1, 0, 0), kNaN, kNaN, kNaN, kNaN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "(" << row.q.w << ", " << row.q.x << ", " << row.q.y
                                        << ", " << row.q.z << ")");
        expectQuaternion(row.q.Inverse(), row.w, row.x, row.y, row.z);
    }
}

TEST(QuaternionInverse, UndoesRotationAndScaling)
{
    Quaternion q = fromEuler(0.3, -1.1, 2.0);
    q = Quaternion(3 * q.w, 3 * q.x, 3 * q.y, 3 * q.z);
    const Quaternion one = q * q.Inverse();
    EXPECT_NEAR(one.w, 1, 4e-16);
    EXPECT_NEAR(one.x, 0, 4e-16);
    EXPECT_NEAR(one.y, 0, 4e-16);
    EXPECT_NEAR(one.z, 0, 4e-16);
}

TEST(QuaternionDot, SumsLeftToRight)
{
    EXPECT_EQ(Dot(Quaternion(1, 2, 3, 4), Quaternion(5, 6, 7, 8)), 70);
    EXPECT_EQ(Dot(Quaternion(0.5, 0.5, 0.5, 0.5), Quaternion(0.5, -0.5, 0.5, -0.5)), 0);
    // ((1 + 1e-16) + 1e-16) - 1 is 0; glm::dot's pairs, (1 + 1e-16) + (1e-16 - 1),
    // would give 1.1102230246251565e-16.
    EXPECT_TRUE(sameBits(Dot(Quaternion(1, 1e-16, 1e-16, -1), Quaternion(1, 1, 1, 1)), 0.0));
}

TEST(QuaternionEuler, PitchThenYawThenRoll)
{
    struct Row {
        double pitch, yaw, roll;
        VectorR3 v, turned;
    };
    const Row rows[] = {
        {0, 0, 0, VectorR3(1, 2, 3), VectorR3(1, 2, 3)},
        // A quarter-turn about each axis alone.
        {HalfPi, 0, 0, VectorR3(0, 1, 0), VectorR3(0, 0, 1)},
        {0, HalfPi, 0, VectorR3(0, 0, 1), VectorR3(1, 0, 0)},
        {0, 0, HalfPi, VectorR3(1, 0, 0), VectorR3(0, 1, 0)},
        // Pitch first: y goes to z, which yaw then takes to x (yaw first
        // would leave y, and pitch take it to z).
        {HalfPi, HalfPi, 0, VectorR3(0, 1, 0), VectorR3(1, 0, 0)},
        // Then roll: x to y.
        {HalfPi, HalfPi, HalfPi, VectorR3(0, 1, 0), VectorR3(0, 1, 0)},
        {0, HalfPi, HalfPi, VectorR3(0, 0, 1), VectorR3(0, 1, 0)},
        {Pi, 0, 0, VectorR3(0, 1, 1), VectorR3(0, -1, -1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "angles " << row.pitch << ", " << row.yaw << ", " << row.roll);
        const VectorR3 turned = fromEuler(row.pitch, row.yaw, row.roll) * row.v;
        EXPECT_NEAR(turned.x, row.turned.x, 1e-15);
        EXPECT_NEAR(turned.y, row.turned.y, 1e-15);
        EXPECT_NEAR(turned.z, row.turned.z, 1e-15);
    }
    // The map is Rz·Ry·Rx of the library's own rotations.
    const RotationMapR3 expected = RotationAxisAngle(-0.4, VectorR3(0, 0, 1)) *
                                   RotationAxisAngle(1.2, VectorR3(0, 1, 0)) *
                                   RotationAxisAngle(2.5, VectorR3(1, 0, 0));
    EXPECT_LT(largestDifference(fromEuler(2.5, 1.2, -0.4).ToRotationMap(), expected), 1e-15);
    const Quaternion q = fromEuler(kNaN, 0, 0);
    EXPECT_TRUE(std::isnan(q.w) && std::isnan(q.x));
}

TEST(QuaternionEuler, AnglesComeBack)
{
    const double angles[][3] = {
        {0.3, -0.4, 0.5}, {3.0, 1.5, -3.0}, {-2.9, -1.5, 2.9}, {0, 0, 0}, {-0.1, 0.2, 3.1},
    };
    for (const auto& a : angles) {
        const VectorR3 e = fromEuler(a[0], a[1], a[2]).EulerXYZ();
        EXPECT_NEAR(e.x, a[0], 4e-15) << "pitch of " << a[0] << ", " << a[1] << ", " << a[2];
        EXPECT_NEAR(e.y, a[1], 4e-15) << "yaw";
        EXPECT_NEAR(e.z, a[2], 4e-15) << "roll";
        // The angles of any length are those of the rotation.
        Quaternion scaled = fromEuler(a[0], a[1], a[2]);
        scaled = Quaternion(0.25 * scaled.w, 0.25 * scaled.x, 0.25 * scaled.y, 0.25 * scaled.z);
        const VectorR3 f = scaled.EulerXYZ();
        EXPECT_NEAR(f.x, e.x, 1e-15);
        EXPECT_NEAR(f.y, e.y, 1e-15);
        EXPECT_NEAR(f.z, e.z, 1e-15);
    }
    // Next to a quarter-turn of yaw, where asin(s) would lose half the digits.
    const double nearLock = HalfPi - 1e-9;
    EXPECT_NEAR(fromEuler(0.2, nearLock, 0.1).EulerXYZ().y, nearLock, 1e-15);
    EXPECT_NEAR(fromEuler(0.2, -nearLock, 0.1).EulerXYZ().y, -nearLock, 1e-15);
}

TEST(QuaternionEuler, GimbalLockPutsTheAngleInPitch)
{
    struct Row {
        Quaternion q;
        double pitch, yaw, roll;
    };
    const Row rows[] = {
        // pitch - roll = π/2 at yaw = π/2: both operands of pitch's atan2 are
        // exactly 0, pitch is 2·atan2(0.5, 0.5).
        {Quaternion(0.5, 0.5, 0.5, -0.5), HalfPi, HalfPi, 0},
        // pitch + roll = π/2 at yaw = -π/2.
        {Quaternion(0.5, 0.5, -0.5, 0.5), HalfPi, -HalfPi, 0},
        {Quaternion(0, 0, 0, 0), 0, 0, 0},
    };
    for (const Row& row : rows) {
        const VectorR3 e = row.q.EulerXYZ();
        EXPECT_TRUE(sameBits(e.x, row.pitch)) << "pitch " << e.x;
        EXPECT_TRUE(sameBits(e.y, row.yaw)) << "yaw " << e.y;
        EXPECT_TRUE(sameBits(e.z, row.roll)) << "roll " << e.z;
    }
    // At and next to the lock, where the rounding residues decide pitch's
    // and roll's atan2s, the angles still give the rotation back.
    const double yaws[] = {HalfPi, -HalfPi, HalfPi - 1e-12, -HalfPi + 1e-9};
    for (double yaw : yaws) {
        for (int i = -4; i <= 4; ++i) {
            for (int j = -4; j <= 4; ++j) {
                const Quaternion q = fromEuler(0.74 * i, yaw, 0.58 * j);
                const VectorR3 e = q.EulerXYZ();
                EXPECT_LT(
                    largestDifference(fromEuler(e.x, e.y, e.z).ToRotationMap(), q.ToRotationMap()),
                    1e-14)
                    << "pitch " << 0.74 * i << ", yaw " << yaw << ", roll " << 0.58 * j;
            }
        }
    }
    const VectorR3 n = Quaternion(kNaN, 0, 0, 0).EulerXYZ();
    EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y) && std::isnan(n.z));
}

} // namespace
