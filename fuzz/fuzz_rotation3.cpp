// Rotations of three-space: the setters of RotationMapR3 and their AffineMapR3
// twins, the builders, ReNormalize, the read-back of angle and axis, and the
// screw form. The setters assert |u.NormSq() - 1| < 2e-6 on their axis: that
// condition is evaluated first, as the library writes it, and only axes that
// pass are handed over. The builders that turn one vector into another reach
// the same assertion through an axis they compute; the targets form that axis
// with the same library operations to decide.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "linearr3.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

bool unitAxis(const VectorR3& u)
{
    return std::fabs(u.NormSq() - 1.0) < 2.0e-6;
}

bool hasNaN(const Matrix3x3& M)
{
    const double* e = &M.m11;
    for (int k = 0; k < 9; ++k) {
        if (std::isnan(e[k])) {
            return true;
        }
    }
    return false;
}

// The linear part of A, by entry name.
RotationMapR3 linearPart(const AffineMapR3& A)
{
    return RotationMapR3(A.m11, A.m21, A.m31, A.m12, A.m22, A.m32, A.m13, A.m23, A.m33);
}

AffineMapR3 withTranslation(const Matrix3x3& M, const VectorR3& t)
{
    return AffineMapR3(M.m11, M.m21, M.m31, M.m12, M.m22, M.m32, M.m13, M.m23, M.m33, t.x, t.y,
                       t.z);
}

void requireSameTranslation(const AffineMapR3& A, const AffineMapR3& B, const char* what)
{
    require(sameBits(A.m14, B.m14) && sameBits(A.m24, B.m24) && sameBits(A.m34, B.m34), what);
}

// An arbitrary axis (flag bit 0) or a unit one close to the tolerance.
VectorR3 axisInput(FuzzInput& in, unsigned flags)
{
    return (flags & 1) != 0 ? in.vector3() : in.unitVector3();
}

// The angle form is the sine-cosine form with cos and sin of the angle; the
// builders return what the setters make; every entry is written whatever the
// map held; the affine twins write the same entries and keep the translation.
void setRotate(FuzzInput& in, unsigned flags)
{
    const VectorR3 u = axisInput(in, flags);
    const double theta = in.bits();
    const double sn = in.bits();
    const double cs = in.bits();
    RotationMapR3 byAngle = in.rotationMap3();
    RotationMapR3 bySineCosine = in.rotationMap3();
    const AffineMapR3 affine = in.affine3();
    if (!unitAxis(u)) {
        return;
    }

    byAngle.SetRotate(u, theta);
    RotationMapR3 fromCosSin = in.rotationMap3();
    fromCosSin.SetRotate(u, std::sin(theta), std::cos(theta));
    requireSameValues(byAngle, fromCosSin, "SetRotate(u, theta) against SetRotate(u, sin, cos)");
    requireSameValues(RotationAxisAngle(theta, u), byAngle, "RotationAxisAngle against SetRotate");

    bySineCosine.SetRotate(u, sn, cs);
    requireSameValues(RotationAxisCosSin(cs, sn, u), bySineCosine,
                      "RotationAxisCosSin against SetRotate");

    AffineMapR3 twin = affine;
    twin.SetRotate(u, theta);
    requireSameValues(linearPart(twin), byAngle, "AffineMapR3::SetRotate(u, theta)");
    requireSameTranslation(twin, affine, "AffineMapR3::SetRotate(u, theta) keeps the translation");
    twin = affine;
    twin.SetRotate(u, sn, cs);
    requireSameValues(linearPart(twin), bySineCosine, "AffineMapR3::SetRotate(u, sn, cs)");
    requireSameTranslation(twin, affine, "AffineMapR3::SetRotate(u, sn, cs) keeps the translation");
}

void setRotateYThenX(FuzzInput& in, unsigned /*flags*/)
{
    const double a = in.bits();
    const double b = in.bits();
    RotationMapR3 first = in.rotationMap3();
    RotationMapR3 second = in.rotationMap3();
    requireSameBits(first.SetRotateYThenX(a, b), second.SetRotateYThenX(a, b),
                    "SetRotateYThenX writes every entry");
}

// A map near a rotation (flag bit 0: a rotation with each entry disturbed by
// a bounded amount scaled down) or arbitrary entries; the affine twin works
// on the same entries and keeps its translation.
void reNormalize(FuzzInput& in, unsigned flags)
{
    RotationMapR3 R = in.rotationMap3();
    if ((flags & 1) != 0) {
        const VectorR3 u = in.unitVector3();
        const double theta = in.bounded();
        if (unitAxis(u)) {
            R.SetRotate(u, theta);
        }
        const LinearMapR3 noise = in.boundedMap3();
        const double scale = 1e-12;
        R.m11 += scale * noise.m11;
        R.m21 += scale * noise.m21;
        R.m31 += scale * noise.m31;
        R.m12 += scale * noise.m12;
        R.m22 += scale * noise.m22;
        R.m32 += scale * noise.m32;
        R.m13 += scale * noise.m13;
        R.m23 += scale * noise.m23;
        R.m33 += scale * noise.m33;
    }
    const AffineMapR3 affine = withTranslation(R, in.vector3());
    AffineMapR3 twin = affine;
    twin.ReNormalize();
    R.ReNormalize();
    requireSameValues(linearPart(twin), R, "AffineMapR3::ReNormalize against RotationMapR3's");
    requireSameTranslation(twin, affine, "AffineMapR3::ReNormalize keeps the translation");
}

// Arbitrary entries, a rotation from SetRotate, or a signed half-turn
// diag(±1, ±1, ±1) with its off-diagonal entries zero of either sign.
RotationMapR3 rotationInput(FuzzInput& in, unsigned flags)
{
    RotationMapR3 R = in.rotationMap3();
    switch ((flags >> 1) & 3) {
    case 1: {
        const VectorR3 u = in.unitVector3();
        const double theta = in.bits();
        if (unitAxis(u)) {
            R.SetRotate(u, theta);
        }
        break;
    }
    case 2: {
        const unsigned signs = in.byte();
        const auto sign = [signs](int bit) { return (signs & (1u << bit)) != 0 ? -1.0 : 1.0; };
        R.Set(sign(0), 0.0 * sign(3), -0.0 * sign(4), 0.0 * sign(5), sign(1), 0.0 * sign(6),
              -0.0 * sign(7), 0.0 * sign(3), sign(2));
        break;
    }
    default:
        break;
    }
    return R;
}

// RotationAngle and RotationAxisAndAngle form the same trace and length, so
// a found axis comes with RotationAngle's bits, and no axis with u = (0, 1,
// 0) and theta = 0, or NaNs where an entry is a NaN. GetScrewMotion forms
// them once more on the linear part of an affine map: the same direction,
// angle and answer. Every output is written whatever it held.
void readBack(FuzzInput& in, unsigned flags)
{
    const RotationMapR3 R = rotationInput(in, flags);
    VectorR3 u = in.vector3();
    double theta = in.bits();
    const bool found = R.RotationAxisAndAngle(u, theta);
    if (found) {
        requireSameValues(theta, R.RotationAngle(), "RotationAxisAndAngle against RotationAngle");
    } else if (hasNaN(R)) {
        require(std::isnan(u.x) && std::isnan(u.y) && std::isnan(u.z) && std::isnan(theta),
                "RotationAxisAndAngle of a NaN entry without an axis: NaNs");
    } else {
        requireSameBits(u, VectorR3(0.0, 1.0, 0.0), "RotationAxisAndAngle without an axis: u");
        requireSameBits(theta, 0.0, "RotationAxisAndAngle without an axis: theta");
    }

    const AffineMapR3 A = withTranslation(R, in.vector3());
    VectorR3 point[2] = {in.vector3(), in.vector3()};
    VectorR3 direction[2] = {in.vector3(), in.vector3()};
    double slide[2] = {in.bits(), in.bits()};
    double angle[2] = {in.bits(), in.bits()};
    const bool screw = A.GetScrewMotion(point[0], direction[0], slide[0], angle[0]);
    require(A.GetScrewMotion(point[1], direction[1], slide[1], angle[1]) == screw,
            "GetScrewMotion twice");
    requireSameBits(point[1], point[0], "GetScrewMotion writes the point");
    requireSameBits(direction[1], direction[0], "GetScrewMotion writes the direction");
    requireSameBits(slide[1], slide[0], "GetScrewMotion writes the slide");
    requireSameBits(angle[1], angle[0], "GetScrewMotion writes the angle");
    require(screw == found, "GetScrewMotion finds a rotation where RotationAxisAndAngle does");
    if (screw) {
        requireSameValues(direction[0], u, "GetScrewMotion direction against RotationAxisAndAngle");
        requireSameValues(angle[0], theta, "GetScrewMotion angle against RotationAxisAndAngle");
    } else {
        requireSameBits(point[0], VectorR3(), "GetScrewMotion of a translation: point");
        requireSameBits(angle[0], 0.0, "GetScrewMotion of a translation: angle");
    }
}

// From, to: arbitrary, unit, parallel or opposite (to = ±from scaled), or a
// zero from.
void vectorPair(FuzzInput& in, unsigned flags, VectorR3& from, VectorR3& to)
{
    switch ((flags >> 1) & 3) {
    case 0:
        from = in.vector3();
        to = in.vector3();
        break;
    case 1:
        from = in.unitVector3();
        to = in.unitVector3();
        break;
    case 2: {
        from = (flags & 8) != 0 ? in.vector3() : in.unitVector3();
        const double s = in.bits();
        to = s * from;
        break;
    }
    default:
        from = VectorR3();
        to = in.vector3();
        break;
    }
}

// RotateToMap is RotationAxisCosSin of the normalised cross product with the
// dot product and the cross product's length; parallel vectors give the
// identity and opposite ones the half-turn about GetOrtho(to). The axis so
// formed decides whether the call would assert.
void rotateToMap(FuzzInput& in, unsigned flags)
{
    VectorR3 from;
    VectorR3 to;
    vectorPair(in, flags, from, to);

    VectorR3 axis = from;
    axis *= to;
    const double n = axis.Norm();
    const double dot = from ^ to;
    if (n > 1.0e-40 || std::isnan(n)) {
        axis /= n;
    } else if (dot > 0.0) {
        requireSameBits(RotateToMap(from, to), RotationMapR3(), "RotateToMap of parallel vectors");
        return;
    } else {
        GetOrtho(to, axis);
    }
    if (!unitAxis(axis)) {
        return;
    }
    requireSameValues(RotateToMap(from, to), RotationAxisCosSin(dot, n, axis),
                      "RotateToMap against RotationAxisCosSin");
}

bool finite(const VectorR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// v times the power of two that puts its largest component in [1, 2); the
// zero vector as it is.
VectorR3 rescaled(const VectorR3& v)
{
    if (v.MaxAbs() == 0.0) {
        return v;
    }
    const int e = std::ilogb(v.MaxAbs());
    return VectorR3(std::ldexp(v.x, -e), std::ldexp(v.y, -e), std::ldexp(v.z, -e));
}

// Outside the squared lengths of linear_exact::withinRotateToRange, finite
// vectors: a zero one gives the identity; otherwise the result is that of
// the copies rescaled by powers of two, wherever the copies' cross product
// is too long to count as parallel for either call: at least 1e-40 and
// 2^-54 times the product of their lengths (with a factor 2 to spare, as
// both are rounded).
void rotateToMapOutOfRange(const VectorR3& from, const VectorR3& to)
{
    const VectorR3 zero;
    const VectorR3 f = rescaled(from);
    const VectorR3 t = rescaled(to);
    const RotationMapR3 R = RotateToMapAnyLength(from, to);
    if (from == zero || to == zero) {
        require(R.m11 == 1.0 && R.m22 == 1.0 && R.m33 == 1.0 && R.m12 == 0.0 && R.m13 == 0.0 &&
                    R.m21 == 0.0 && R.m23 == 0.0 && R.m31 == 0.0 && R.m32 == 0.0,
                "RotateToMapAnyLength of a zero vector is the identity");
        return;
    }
    const double n = Cross(f, t).Norm();
    if (!(n >= 2.0e-40) || !(n >= 0x1p-53 * f.Norm() * t.Norm())) {
        return;
    }
    requireSameValues(R, RotateToMapAnyLength(f, t),
                      "RotateToMapAnyLength of vectors rescaled by powers of two");
}

// Where both squared lengths are within linear_exact::withinRotateToRange,
// off its parallel branch RotateToMapAnyLength is RotationAxisCosSin of the
// normalised cross product, with the dot product and the cross product's
// length divided by the product of the lengths. On that branch the axis is
// a unit vector from GetOrtho of a rescaled, normalised copy of a finite
// non-zero vector, or there is no axis at all, so nothing asserts; its
// result is the identity or a half-turn, symmetric either way (by value: a
// product b of -0 gives b + h = +0 against b - h = -0 for h = +0). Outside
// the range, see rotateToMapOutOfRange; NaN and infinite components assert
// and are not handed over.
void rotateToMapAnyLength(FuzzInput& in, unsigned flags)
{
    VectorR3 from;
    VectorR3 to;
    vectorPair(in, flags, from, to);
    if ((flags & 16) != 0) {
        const int k = static_cast<int>(in.byte() % 41) * 25 - 500;
        from = std::ldexp(1.0, k) * from;
        to = std::ldexp(1.0, k) * to;
    }
    if (!linear_exact::withinRotateToRange(from.NormSq()) ||
        !linear_exact::withinRotateToRange(to.NormSq())) {
        if (finite(from) && finite(to)) {
            rotateToMapOutOfRange(from, to);
        }
        return;
    }

    VectorR3 axis = from;
    axis *= to;
    const double n = axis.Norm();
    if (n < 1.0e-40) {
        const RotationMapR3 R = RotateToMapAnyLength(from, to);
        require(R.m12 == R.m21 && R.m13 == R.m31 && R.m23 == R.m32,
                "RotateToMapAnyLength of parallel vectors is symmetric");
        return;
    }
    axis /= n;
    if (!unitAxis(axis)) {
        return;
    }
    const double r = 1.0 / std::sqrt(from.NormSq() * to.NormSq());
    requireSameValues(RotateToMapAnyLength(from, to),
                      RotationAxisCosSin((from ^ to) * r, n * r, axis),
                      "RotateToMapAnyLength against RotationAxisCosSin");
}

const FuzzCase cases[] = {setRotate, setRotateYThenX, reNormalize,
                          readBack,  rotateToMap,     rotateToMapAnyLength};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
