#include "quaternion.h"

#include "libm/linear_libm.h"
#include "math_constants.h"

#include <cmath>

namespace varnolo {

Quaternion& Quaternion::SetRotate(const VectorR3& u, double theta)
{
    const double half = theta * 0.5;
    const double s = linear_libm::sin(half);
    w = linear_libm::cos(half);
    x = s * u.x;
    y = s * u.y;
    z = s * u.z;
    return *this;
}

Quaternion& Quaternion::SetEulerXYZ(double pitch, double yaw, double roll)
{
    const double cp = linear_libm::cos(pitch * 0.5);
    const double sp = linear_libm::sin(pitch * 0.5);
    const double cy = linear_libm::cos(yaw * 0.5);
    const double sy = linear_libm::sin(yaw * 0.5);
    const double cr = linear_libm::cos(roll * 0.5);
    const double sr = linear_libm::sin(roll * 0.5);
    return Set((cp * cy) * cr + (sp * sy) * sr, (sp * cy) * cr - (cp * sy) * sr,
               (cp * sy) * cr + (sp * cy) * sr, (cp * cy) * sr - (sp * sy) * cr);
}

namespace {

// a brought into [-π, π] by a whole turn, for a sum of two angles in [-π, π].
double withinHalfTurn(double a)
{
    if (a > Pi) {
        return a - TwoPi;
    }
    if (a < -Pi) {
        return a + TwoPi;
    }
    return a;
}

} // namespace

VectorR3 Quaternion::EulerXYZ() const
{
    const double pitchSin = 2.0 * (y * z + w * x);
    const double pitchCos = ((w * w - x * x) - y * y) + z * z;
    const double yaw = linear_libm::atan2(2.0 * (w * y - x * z),
                                          std::sqrt(pitchSin * pitchSin + pitchCos * pitchCos));
    // glm::epsilon<double>(), the bound of GLM's test.
    const double lock = 0x1p-52;
    if (std::fabs(pitchSin) <= lock && std::fabs(pitchCos) <= lock) {
        return VectorR3(2.0 * linear_libm::atan2(x, w), yaw, 0.0);
    }
    // (pitch + roll)/2 and (pitch - roll)/2, each from two components whose
    // sum is a whole-angle quantity: next to the lock the one that vanishes
    // moves pitch and roll together, which the rotation hardly depends on.
    const double sum = linear_libm::atan2(x + z, w - y);
    const double difference = linear_libm::atan2(x - z, w + y);
    return VectorR3(withinHalfTurn(sum + difference), yaw, withinHalfTurn(sum - difference));
}

double Quaternion::NormSq() const
{
    return ((w * w + x * x) + y * y) + z * z;
}

double Quaternion::Norm() const
{
    return std::sqrt(NormSq());
}

Quaternion& Quaternion::Normalize()
{
    const double normSq = NormSq();
    if (!(normSq >= 0x1p-1022 && normSq <= 0x1.fffffffffffffp+1023)) {
        // Exactly, as VectorR3::Normalize does.
        const double s = normSq > 1.0 ? 0x1p-600 : 0x1p600;
        Set(w * s, x * s, y * s, z * s);
    }
    const double r = 1.0 / Norm();
    return Set(w * r, x * r, y * r, z * r);
}

bool Quaternion::AxisAndAngle(VectorR3& u, double& theta) const
{
    const double n = std::sqrt((x * x + y * y) + z * z);
    if (n == 0.0) {
        u.Set(0.0, 1.0, 0.0);
        theta = 0.0;
        return false;
    }
    // Taking |w| keeps theta within [0, pi]. With w = -0.5 and n = 0.866 this gives 120 degrees,
    // and the axis is reversed below to match.
    theta = 2.0 * linear_libm::atan2(n, std::fabs(w));
    const double r = 1.0 / n;
    u.Set(x * r, y * r, z * r);
    if (w < 0.0) {
        u.Set(-u.x, -u.y, -u.z);
    }
    return true;
}

namespace {

// b, or -b when it lies on the far side of a (a·b < 0): the same rotation,
// and the shorter way round.
Quaternion nearSide(const Quaternion& a, const Quaternion& b)
{
    const double dot = ((a.w * b.w + a.x * b.x) + a.y * b.y) + a.z * b.z;
    return dot < 0.0 ? Quaternion(-b.w, -b.x, -b.y, -b.z) : b;
}

// ca·a + cb·b, component by component.
Quaternion blend(double ca, const Quaternion& a, double cb, const Quaternion& b)
{
    return Quaternion(ca * a.w + cb * b.w, ca * a.x + cb * b.x, ca * a.y + cb * b.y,
                      ca * a.z + cb * b.z);
}

} // namespace

Quaternion Slerp(const Quaternion& a, const Quaternion& b, double t)
{
    const Quaternion c = nearSide(a, b);
    const Quaternion difference(a.w - c.w, a.x - c.x, a.y - c.y, a.z - c.z);
    const Quaternion sum(a.w + c.w, a.x + c.x, a.y + c.y, a.z + c.z);
    // For unit inputs the difference has length 2 sin(phi/2) and the sum 2 cos(phi/2), which gives
    // phi without acos and its loss of digits at small angles.
    const double phi = 2.0 * linear_libm::atan2(difference.Norm(), sum.Norm());
    const double s = linear_libm::sin(phi);
    // When a equals c, phi is 0 and the sine weights would be 0 / 0.
    if (s == 0.0) {
        return blend(1.0 - t, a, t, c);
    }
    return blend(linear_libm::sin((1.0 - t) * phi) / s, a, linear_libm::sin(t * phi) / s, c);
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, double t)
{
    Quaternion q = blend(1.0 - t, a, t, nearSide(a, b));
    return q.Normalize();
}

} // namespace varnolo
