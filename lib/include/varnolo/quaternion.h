#pragma once

// Quaternions w + x·i + y·j + z·k in double precision, for rotations of
// three-space: a unit quaternion q turns v into q·v·q*, and q and -q are the
// same rotation.
//
// The product of two quaternions, a quaternion times a vector and the
// rotation map of a quaternion are inline, so that a program's loop over
// arrays of them is open to its compiler's vectoriser; each of their products
// is formed through linear_exact::product, which no compiler can fuse into
// the sum that follows, so their bits are those of the library's compiled
// code however the including program is built. Set(R) is inline too: its
// products go through linear_exact::product as well, so none can be fused
// into a sum of the program's that receives them, and its one square root
// is correctly rounded everywhere. Everything
// else that sums products, and everything that calls sin, cos or atan2,
// lives in quaternion.cpp, compiled without contraction of a*b+c like the
// rest of the library.
//
// Accuracy near a half-turn. Set(R) reads the quaternion from the largest
// of the four diagonal combinations 1 ± m11 ± m22 ± m33 of R, so its axis
// (and AxisAndAngle's) has an error of a few units in the last place of R's
// entries at every angle, also next to π; RotationMapR3::RotationAxisAndAngle
// reads the axis from the antisymmetric part of R, which shrinks like π - θ,
// so its axis error grows like 1e-16/(π - θ): measured up to 7e-9 at
// π - 1e-8 and 7e-5 at π - 1e-12, where this one stays below 3e-16. Both
// give the angle to within a few units in the last place of the entries.

#include "linearr3.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace varnolo {

/// The quaternion w + x·i + y·j + z·k; a unit one is a rotation of
/// three-space, q and -q the same rotation. Setters and compound operators
/// return the quaternion, so calls chain.
class Quaternion {
public:
    /// The components, the real part w first.
    /// @{
    double w, x, y, z;
    /// @}

    /// The identity rotation (1, 0, 0, 0).
    Quaternion() : w(1.0), x(0.0), y(0.0), z(0.0) {}
    /// (wVal, xVal, yVal, zVal), taken as given.
    Quaternion(double wVal, double xVal, double yVal, double zVal)
        : w(wVal), x(xVal), y(yVal), z(zVal)
    {
    }
    /// The same as Set(R).
    explicit Quaternion(const RotationMapR3& R) { Set(R); }

    /// Becomes (wVal, xVal, yVal, zVal); returns the quaternion.
    Quaternion& Set(double wVal, double xVal, double yVal, double zVal)
    {
        w = wVal;
        x = xVal;
        y = yVal;
        z = zVal;
        return *this;
    }
    /// Becomes (1, 0, 0, 0); returns the quaternion.
    Quaternion& SetIdentity() { return Set(1.0, 0.0, 0.0, 0.0); }

    /// Becomes the rotation about the unit axis u through theta radians,
    /// right-handed: w = cos(theta·0.5), (x, y, z) = sin(theta·0.5)·u. The axis
    /// is not checked; one of length L gives a vector part L times too long,
    /// and u = 0 gives (cos(theta/2), 0, 0, 0). Returns the quaternion.
    Quaternion& SetRotate(const VectorR3& u, double theta);

    /// Becomes the unit quaternion of the rotation R, with w >= 0 (so the
    /// angle lies in [0, π]). Of the four d0 = 1 + ((m11 + m22) + m33),
    /// d1 = 1 + ((m11 - m22) - m33), d2 = 1 + ((m22 - m11) - m33),
    /// d3 = 1 + ((m33 - m11) - m22) (four times w², x², y², z²) the largest,
    /// the first on a tie, gives its component as 0.5·√d, and r = 0.5/√d; each
    /// other component is two opposite off-diagonal entries combined, times r:
    /// their difference (m32 - m23, m13 - m31, m21 - m12) where w is one of the
    /// pair, their sum (m12 + m21, m13 + m31, m23 + m32) otherwise. If w comes
    /// out negative all four are negated. An exact half-turn gives w = 0 and its largest component
    /// positive. Nothing checks that R is a rotation: other maps give
    /// quaternions that are not unit (the zero map gives (0.5, 0, 0, 0)), and
    /// NaN entries give NaNs. Returns the quaternion.
    Quaternion& Set(const RotationMapR3& R);

    /// The rotation map of a unit quaternion, with the products taken once:
    /// m11 = 1 - (2y·y + 2z·z), m12 = 2x·y - 2w·z, m13 = 2x·z + 2w·y,
    /// m21 = 2x·y + 2w·z, m22 = 1 - (2x·x + 2z·z), m23 = 2y·z - 2w·x,
    /// m31 = 2x·z - 2w·y, m32 = 2y·z + 2w·x, m33 = 1 - (2x·x + 2y·y), each 2a·b
    /// one rounded product (doubling is exact). The formula assumes |q| = 1: other lengths give
    /// maps that are not rotations (the zero quaternion gives the identity).
    RotationMapR3 ToRotationMap() const
    {
        LINEAR_EXACT_SUMS
        using linear_exact::product;
        const double tx = product(2.0, x);
        const double ty = product(2.0, y);
        const double tz = product(2.0, z);
        const double twx = product(tx, w);
        const double twy = product(ty, w);
        const double twz = product(tz, w);
        const double txx = product(tx, x);
        const double txy = product(tx, y);
        const double txz = product(tx, z);
        const double tyy = product(ty, y);
        const double tyz = product(ty, z);
        const double tzz = product(tz, z);
        return RotationMapR3(1.0 - (tyy + tzz), txy + twz, txz - twy,  // column 1
                             txy - twz, 1.0 - (txx + tzz), tyz + twx,  // column 2
                             txz + twy, tyz - twx, 1.0 - (txx + tyy)); // column 3
    }

    /// Squared length ((w·w + x·x) + y·y) + z·z.
    double NormSq() const;
    /// Length: the square root of NormSq().
    double Norm() const;
    /// Multiplies each component by 1/Norm(), computed once; returns the
    /// quaternion. Where NormSq() is not a normal number, the quaternion is
    /// first multiplied by 2^-600 or 2^600 as VectorR3::Normalize does, so
    /// that a finite non-zero one too comes out of unit length. The zero
    /// quaternion becomes four NaNs.
    Quaternion& Normalize();

    /// (w, -x, -y, -z): the inverse rotation of a unit quaternion.
    Quaternion Conjugate() const { return Quaternion(w, -x, -y, -z); }

    /// The inverse q*/|q|², undoing the scaling as well as the rotation:
    /// n = ((w·w + x·x) + y·y) + z·z (the sum of NormSq), r = 1/n once, then
    /// (w·r, (-x)·r, (-y)·r, (-z)·r), each product rounded on its own. For a
    /// unit quaternion it is Conjugate() up to the rounding of n (Conjugate is
    /// exact and cheaper); glm::inverse divides four times instead, so the
    /// last bit can differ. The zero quaternion gives four NaNs (0·∞); one
    /// with an infinite component NaNs there and zeros elsewhere.
    Quaternion Inverse() const
    {
        LINEAR_EXACT_SUMS
        using linear_exact::product;
        const double n = ((product(w, w) + product(x, x)) + product(y, y)) + product(z, z);
        const double r = 1.0 / n;
        return Quaternion(product(w, r), product(-x, r), product(-y, r), product(-z, r));
    }

    /// Becomes this·b (b applied first), as the free product below; b may be
    /// the quaternion itself. Returns the quaternion.
    Quaternion& operator*=(const Quaternion& b);

    /// Becomes the rotation by pitch about x, then yaw about y, then roll about
    /// z (radians, right-handed): qz(roll)·qy(yaw)·qx(pitch), whose map is
    /// Rz·Ry·Rx, as glm::quat(dvec3(pitch, yaw, roll)). With cp = cos(pitch·0.5)
    /// and sp = sin(pitch·0.5), and likewise cy, sy of yaw and cr, sr of roll:
    ///   w = (cp·cy)·cr + (sp·sy)·sr,  x = (sp·cy)·cr - (cp·sy)·sr,
    ///   y = (cp·sy)·cr + (sp·cy)·sr,  z = (cp·cy)·sr - (sp·sy)·cr,
    /// GLM's order. Unit up to rounding; an infinite or NaN angle gives NaNs.
    /// Returns the quaternion.
    Quaternion& SetEulerXYZ(double pitch, double yaw, double roll);

    /// The angles (pitch, yaw, roll) of the rotation, which SetEulerXYZ turns
    /// back into it (or into -q, the same rotation): glm::eulerAngles' angles,
    /// pitch and roll in [-π, π] and yaw in [-π/2, π/2]. With
    /// ps = 2·(y·z + w·x) and pc = ((w·w - x·x) - y·y) + z·z (cos yaw times the
    /// sine and cosine of pitch, times |q|²):
    ///   yaw = atan2(2·(w·y - x·z), sqrt(ps·ps + pc·pc)), accurate next to
    ///         ±π/2, where GLM's asin loses half the digits;
    ///   gimbal lock, GLM's test, |ps| <= 2^-52 and |pc| <= 2^-52 (yaw at
    ///         ±π/2, where only pitch - roll or pitch + roll is defined):
    ///         pitch = 2·atan2(x, w), in [-2π, 2π], and roll = 0, as GLM's
    ///         pitch; GLM 0.9.9's roll there is atan2 of two rounding
    ///         residues, any angle, and its three angles another rotation;
    ///   otherwise, with s = atan2(x + z, w - y) and d = atan2(x - z, w + y)
    ///         (half the sum and half the difference of pitch and roll, up to
    ///         a half-turn), pitch = s + d and roll = s - d, each brought into
    ///         [-π, π] by a whole turn. Next to the lock the one of s and d
    ///         that loses its digits moves pitch and roll together, which the
    ///         rotation hardly depends on, so the angles give it back to
    ///         rounding, where GLM's separate atan2s are off by up to 0.2.
    /// Any length gives the angles of the rotation; the lock test assumes unit
    /// length. The zero quaternion gives (0, 0, 0), NaNs give NaNs.
    VectorR3 EulerXYZ() const;

    /// Writes the unit axis to u and the angle, in [0, π], to theta, for a
    /// quaternion of any non-zero length: with v = (x, y, z) and n = |v|,
    /// theta = 2·atan2(n, |w|) and u = v·(1/n), negated when w < 0. A zero
    /// vector part (the identity, or the zero quaternion) gives false with
    /// u = (0, 1, 0) and theta = 0, as RotationAxisAndAngle does; otherwise
    /// true. An exact half-turn (w = 0) gives π and the axis as stored.
    bool AxisAndAngle(VectorR3& u, double& theta) const;
};

static_assert(sizeof(Quaternion) == 4 * sizeof(double), "a quaternion is its four components");
static_assert(offsetof(Quaternion, w) == 0 && offsetof(Quaternion, x) == sizeof(double) &&
                  offsetof(Quaternion, y) == 2 * sizeof(double) &&
                  offsetof(Quaternion, z) == 3 * sizeof(double),
              "stored as w, x, y, z");

/// The Hamilton product a·b, whose rotation is a's after b's (a zero factor
/// gives zero):
///   w = ((a.w·b.w - a.x·b.x) - a.y·b.y) - a.z·b.z
///   x = ((a.w·b.x + a.x·b.w) + a.y·b.z) - a.z·b.y
///   y = ((a.w·b.y + a.y·b.w) + a.z·b.x) - a.x·b.z
///   z = ((a.w·b.z + a.z·b.w) + a.x·b.y) - a.y·b.x
inline Quaternion operator*(const Quaternion& a, const Quaternion& b)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    return Quaternion(
        ((product(a.w, b.w) - product(a.x, b.x)) - product(a.y, b.y)) - product(a.z, b.z),
        ((product(a.w, b.x) + product(a.x, b.w)) + product(a.y, b.z)) - product(a.z, b.y),
        ((product(a.w, b.y) + product(a.y, b.w)) + product(a.z, b.x)) - product(a.x, b.z),
        ((product(a.w, b.z) + product(a.z, b.w)) + product(a.x, b.y)) - product(a.y, b.x));
}

inline Quaternion& Quaternion::operator*=(const Quaternion& b)
{
    *this = *this * b;
    return *this;
}

/// The dot product of four-space, ((a.w·b.w + a.x·b.x) + a.y·b.y) + a.z·b.z,
/// each product rounded on its own; the sign Slerp and Nlerp test. For unit
/// quaternions, the cosine of half the angle of the rotation from a to b, up
/// to sign. glm::dot sums in pairs, (w·w + x·x) + (y·y + z·z), so the last bit
/// can differ.
inline double Dot(const Quaternion& a, const Quaternion& b)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    return ((product(a.w, b.w) + product(a.x, b.x)) + product(a.y, b.y)) + product(a.z, b.z);
}

/// v turned by the unit quaternion q, without forming q·v·q*: with
/// p = (q.x, q.y, q.z), t = 2·(p × v) (each cross component a difference of
/// two products, then doubled), the result is (v + q.w·t) + p × t, component
/// by component. Other lengths give what ToRotationMap()·v would, up to
/// rounding, not a scaled rotation; the zero quaternion returns v.
inline VectorR3 operator*(const Quaternion& q, const VectorR3& v)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const double tx = product(2.0, product(q.y, v.z) - product(q.z, v.y));
    const double ty = product(2.0, product(q.z, v.x) - product(q.x, v.z));
    const double tz = product(2.0, product(q.x, v.y) - product(q.y, v.x));
    return VectorR3((v.x + product(q.w, tx)) + (product(q.y, tz) - product(q.z, ty)),
                    (v.y + product(q.w, ty)) + (product(q.z, tx) - product(q.x, tz)),
                    (v.z + product(q.w, tz)) + (product(q.x, ty) - product(q.y, tx)));
}

/// The shortest-arc spherical interpolation of the unit quaternions a and b:
/// b is replaced by -b when a·b < 0; then with φ = 2·atan2(|a - b|, |a + b|)
/// (the angle between them in four-space, accurate also when they are close),
/// the result is (sin((1 - t)·φ)/sin φ)·a + (sin(t·φ)/sin φ)·b, component by
/// component, two divisions. t = 0 gives a and t = 1 gives b (or -b) exactly
/// (up to the sign of zero components); t outside [0, 1] extrapolates along
/// the same circle. When sin φ = 0 (a = ±b, opposite quaternions being the
/// same rotation) it is the linear blend (1 - t)·a + t·b, which is a up to
/// rounding; two zero quaternions give zero. Inputs that are not unit give a
/// blend of them that is not unit.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, double t);

/// The shortest-arc normalised linear interpolation: b replaced by -b when
/// a·b < 0, then (1 - t)·a + t·b component by component, normalised as by
/// Normalize. Faster than Slerp, not at constant angular speed. t = 0 gives a
/// normalised, t = 1 gives ±b normalised, opposite inputs (b = -a) give a
/// normalised; a blend of length zero (a = b = 0) gives NaNs.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, double t);

} // namespace varnolo

#include "detail/quaternion_forms.h"

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
