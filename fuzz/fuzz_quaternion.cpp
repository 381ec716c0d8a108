// Quaternions: the products against their in-place forms, a unit quaternion
// against its rotation map (turning a vector, read back from the map, axis
// and angle), and Slerp and Nlerp, which stay unit for unit inputs and give
// their end points at t = 0 and t = 1. Nothing here asserts, so raw inputs
// (NaNs, infinities, zero, huge and subnormal components) are handed over
// as they are and only have to run; the invariants on values are checked
// where the inputs meet their conditions.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "quaternion.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

Quaternion rawQuaternion(FuzzInput& in)
{
    const double w = in.bits();
    const double x = in.bits();
    const double y = in.bits();
    const double z = in.bits();
    return Quaternion(w, x, y, z);
}

// Unit to rounding: a squared length within four units in the last place of 1.
bool isUnit(const Quaternion& q)
{
    return std::fabs(q.NormSq() - 1.0) <= 4 * DBL_EPSILON;
}

// Bounded components normalised by the library; one that does not come out
// unit (zero, or a squared length out of the normal range) becomes the
// identity.
Quaternion unitQuaternion(FuzzInput& in)
{
    const double w = in.bounded();
    const double x = in.bounded();
    const double y = in.bounded();
    const double z = in.bounded();
    Quaternion q(w, x, y, z);
    q.Normalize();
    if (!isUnit(q)) {
        q.SetIdentity();
    }
    return q;
}

Quaternion quaternionFrom(FuzzInput& in, bool raw)
{
    return raw ? rawQuaternion(in) : unitQuaternion(in);
}

bool finite(const VectorR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

double distance(const Quaternion& a, const Quaternion& b)
{
    const Quaternion d(a.w - b.w, a.x - b.x, a.y - b.y, a.z - b.z);
    return d.Norm();
}

// The same rotation: q or -q.
double rotationDistance(const Quaternion& a, const Quaternion& b)
{
    return std::fmin(distance(a, b), distance(a, Quaternion(-b.w, -b.x, -b.y, -b.z)));
}

// a * b against a *= b, also with b the quaternion itself; for unit
// quaternions the product turns a vector as the two turns in order, and its
// map is the product of the maps.
void products(FuzzInput& in, unsigned flags)
{
    const Quaternion a = quaternionFrom(in, (flags & 1) != 0);
    const Quaternion b = quaternionFrom(in, (flags & 2) != 0);
    const VectorR3 v = (flags & 4) != 0 ? in.vector3() : in.boundedVector3();

    Quaternion inPlace = a;
    inPlace *= b;
    requireSameValues(inPlace, a * b, "a *= b against a * b");
    Quaternion self = a;
    self *= self;
    requireSameValues(self, a * a, "a *= a against a * a");

    if (!isUnit(a) || !isUnit(b) || !finite(v) || !(v.Norm() < 1e300)) {
        return;
    }
    const double bound = 64 * DBL_EPSILON * v.Norm();
    require(((a * b) * v - a * (b * v)).Norm() <= bound, "(a * b) * v against a * (b * v)");
    const RotationMapR3 maps = a.ToRotationMap() * b.ToRotationMap();
    require((maps * v - (a * b).ToRotationMap() * v).Norm() <= bound,
            "the map of a * b against the product of the maps");
}

// A unit quaternion and its rotation map turn a vector alike, the map gives
// back the quaternion (or its negative), Conjugate turns back, and the axis
// and angle give back the quaternion through SetRotate. Raw quaternions only
// have to run through all of these.
void mapAgrees(FuzzInput& in, unsigned flags)
{
    const Quaternion q = quaternionFrom(in, (flags & 1) != 0);
    const VectorR3 v = (flags & 2) != 0 ? in.vector3() : in.boundedVector3();

    const RotationMapR3 R = q.ToRotationMap();
    const VectorR3 turned = q * v;
    const VectorR3 mapped = R * v;
    const Quaternion fromMap(R);
    Quaternion set;
    set.Set(R);
    requireSameBits(set, fromMap, "Set(R) against the constructor from R");
    VectorR3 axis;
    double angle = 0.0;
    const bool hasAxis = q.AxisAndAngle(axis, angle);

    if (!isUnit(q)) {
        return;
    }
    require(rotationDistance(fromMap, q) <= 16 * DBL_EPSILON,
            "the quaternion of its own rotation map");
    require(fromMap.w >= 0.0, "the quaternion of a map has w >= 0");
    if (hasAxis) {
        Quaternion rebuilt;
        rebuilt.SetRotate(axis, angle);
        require(rotationDistance(rebuilt, q) <= 16 * DBL_EPSILON, "AxisAndAngle, then SetRotate");
    } else {
        // Also for a vector part whose squared length underflows to zero: the
        // identity is then within rounding of q.
        require(angle == 0.0 && rotationDistance(Quaternion(), q) <= 16 * DBL_EPSILON,
                "AxisAndAngle is false only for the identity");
    }
    if (!finite(v) || !(v.Norm() < 1e300)) {
        return;
    }
    const double bound = 32 * DBL_EPSILON * v.Norm();
    require((turned - mapped).Norm() <= bound, "q * v against its rotation map");
    require((q.Conjugate() * turned - v).Norm() <= bound, "Conjugate turns back");
}

// t from a byte: its 256 steps over [0, 1] include both ends; or bounded
// raw, for extrapolation and anything else.
double blendParameter(FuzzInput& in, unsigned flags)
{
    if ((flags & 8) != 0) {
        return in.bounded();
    }
    return in.byte() / 255.0;
}

// For unit inputs Slerp and Nlerp give unit quaternions for t in [0, 1],
// Slerp gives a at t = 0 and b or -b at t = 1 (to the sign of a zero
// component). b may be a itself, -a, a nudged by one unit in the last place
// of each component (nearly equal: the small-angle path), or any other.
void blends(FuzzInput& in, unsigned flags)
{
    const Quaternion a = quaternionFrom(in, (flags & 1) != 0);
    Quaternion b;
    switch ((flags >> 1) & 3) {
    case 1:
        b = a;
        break;
    case 2:
        b = Quaternion(-a.w, -a.x, -a.y, -a.z);
        break;
    case 3:
        b = Quaternion(std::nextafter(a.w, 2.0), std::nextafter(a.x, 2.0),
                       std::nextafter(a.y, -2.0), std::nextafter(a.z, -2.0));
        break;
    default:
        b = quaternionFrom(in, (flags & 16) != 0);
        break;
    }
    const double t = blendParameter(in, flags);

    const Quaternion s = Slerp(a, b, t);
    const Quaternion n = Nlerp(a, b, t);
    const Quaternion s0 = Slerp(a, b, 0.0);
    const Quaternion s1 = Slerp(a, b, 1.0);

    if (!isUnit(a) || !isUnit(b)) {
        return;
    }
    require(s0.w == a.w && s0.x == a.x && s0.y == a.y && s0.z == a.z, "Slerp at t = 0 gives a");
    const bool sameSide = s1.w == b.w && s1.x == b.x && s1.y == b.y && s1.z == b.z;
    const bool otherSide = s1.w == -b.w && s1.x == -b.x && s1.y == -b.y && s1.z == -b.z;
    require(sameSide || otherSide, "Slerp at t = 1 gives b or -b");
    if (t >= 0.0 && t <= 1.0) {
        require(std::fabs(s.Norm() - 1.0) <= 8 * DBL_EPSILON, "Slerp of unit inputs is unit");
        require(std::fabs(n.Norm() - 1.0) <= 4 * DBL_EPSILON, "Nlerp of unit inputs is unit");
    }
}

const FuzzCase cases[] = {products, mapAgrees, blends};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
