// Rays, planes and view volumes: Reflect and Refract keep a unit direction
// unit and obey their laws, a ray's hit lies on the plane, and a frustum
// holds the points a view-projection map sends inside the clip volume and
// not those it sends outside. The three frustum tests agree with each other
// on every input: a box of one point and a sphere of radius zero are the
// point. Nothing here asserts, so raw inputs only have to run where no
// invariant holds for them.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "linear_geometry.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool finite(const VectorR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A unit vector to rounding (FuzzInput::unitVector3 without its nudge), or
// (0, 0, 1) where the normalised one is not unit.
VectorR3 unit(FuzzInput& in)
{
    VectorR3 v = in.boundedVector3();
    v.Normalize();
    if (!(std::fabs(v.NormSq() - 1.0) <= 4 * DBL_EPSILON)) {
        v.Set(0.0, 0.0, 1.0);
    }
    return v;
}

// Mirrored twice is the direction itself, the length is kept and the part
// along the normal changes sign.
void reflect(FuzzInput& in, unsigned flags)
{
    const VectorR3 i = (flags & 1) != 0 ? in.vector3() : in.boundedVector3();
    const VectorR3 n = (flags & 2) != 0 ? in.vector3() : unit(in);
    const VectorR3 r = Reflect(i, n);
    if ((flags & 3) != 0 || !finite(i)) {
        return;
    }
    // From the largest component (the squared length of a tiny i
    // underflows), and a few of the smallest subnormals that tiny products
    // round to.
    const double bound = 32 * DBL_EPSILON * i.MaxAbs() + 16 * DBL_TRUE_MIN;
    require(std::fabs((r ^ n) + (i ^ n)) <= bound, "Reflect turns the normal part");
    const VectorR3 twice = Reflect(r, n) - i;
    require(twice.MaxAbs() <= 2 * bound, "Reflect twice");
    if (i.NormSq() >= DBL_MIN) {
        require(std::fabs(r.Norm() - i.Norm()) <= bound, "Reflect keeps the length");
    }
}

// For a unit direction meeting a unit normal (n ^ i <= 0) and eta in
// [1/16, 16]: total internal reflection gives exactly zero; otherwise the
// result is unit, its tangential part is eta times that of i, and eta = 1
// passes i on.
void refract(FuzzInput& in, unsigned flags)
{
    const bool raw = (flags & 1) != 0;
    const VectorR3 i = raw ? in.vector3() : unit(in);
    VectorR3 n = raw ? in.vector3() : unit(in);
    double eta = raw ? in.bits() : std::ldexp(1.0 + in.byte() / 256.0, in.byte() % 8 - 4);
    if ((flags & 2) != 0) {
        eta = 1.0;
    }
    if (!raw && (n ^ i) > 0.0) {
        n = -n;
    }
    const VectorR3 r = Refract(i, n, eta);
    if (raw) {
        return;
    }
    const double d = n ^ i;
    const double k = 1.0 - eta * eta * (1.0 - d * d);
    if (k < -1e-12) {
        require(sameBits(r.x, 0.0) && sameBits(r.y, 0.0) && sameBits(r.z, 0.0),
                "Refract: total internal reflection gives zero");
        return;
    }
    if (!(k > 1e-12)) {
        return;
    }
    const double bound = 64 * DBL_EPSILON * (1.0 + eta * eta);
    require(std::fabs(r.NormSq() - 1.0) <= bound, "Refract of a unit direction is unit");
    const VectorR3 tangentI = i - d * n;
    const VectorR3 tangentR = r - (r ^ n) * n;
    require((tangentR - eta * tangentI).Norm() <= bound, "Refract: the tangential part");
    // The normal part is sqrt(k), and k = 1 - eta²·(1 - d²) has an error of a
    // unit in the last place of 1, which its root magnifies near grazing.
    if (eta == 1.0) {
        require((r - i).Norm() <= bound + 4 * DBL_EPSILON / std::sqrt(k),
                "Refract with eta = 1 passes the direction on");
    }
}

// A hit gives t > 0 and a point on the plane; a miss leaves distance as it
// was. Where the ray is far from parallel, it hits exactly when the plane
// is ahead of the origin.
void rayPlane(FuzzInput& in, unsigned flags)
{
    const bool raw = (flags & 1) != 0;
    const VectorR3 origin = raw ? in.vector3() : in.boundedVector3();
    VectorR3 direction = raw ? in.vector3() : in.boundedVector3();
    const VectorR3 point = raw ? in.vector3() : in.boundedVector3();
    const VectorR3 normal = raw ? in.vector3() : in.boundedVector3();
    if ((flags & 2) != 0) {
        direction = Cross(normal, direction); // parallel to the plane
    }
    const double before = in.bits();
    double distance = before;
    const bool hit = IntersectRayPlane(origin, direction, point, normal, distance);
    if (!hit) {
        require(sameBits(distance, before), "IntersectRayPlane: a miss leaves distance");
        return;
    }
    require(distance > 0.0 && distance < INFINITY, "IntersectRayPlane: 0 < t < infinity");
    if (raw) {
        return;
    }
    // Sizes from the largest components, and only where the products stay
    // normal numbers: subnormal ones keep fewer digits.
    const double along = direction ^ normal;
    const VectorR3 p = origin + distance * direction;
    const double size =
        std::fmax(std::fmax(origin.MaxAbs(), point.MaxAbs()), (distance * direction).MaxAbs());
    if (!(std::fabs(along) > 1e-3 * direction.MaxAbs() * normal.MaxAbs()) ||
        !(direction.MaxAbs() >= 0x1p-400 && normal.MaxAbs() >= 0x1p-400 && size >= 0x1p-400)) {
        return;
    }
    require(std::fabs((p - point) ^ normal) <= 256 * DBL_EPSILON * size * normal.MaxAbs(),
            "IntersectRayPlane: the hit lies on the plane");
}

ClipDepth depthFrom(unsigned flags)
{
    switch ((flags >> 4) % 3) {
    case 1:
        return ClipDepth::ZeroToOne;
    case 2:
        return ClipDepth::OneToZero;
    default:
        return ClipDepth::MinusOneToOne;
    }
}

// A positive value in [2^-10, 2^10].
double positive(FuzzInput& in)
{
    const double v = std::fabs(in.moderate());
    return std::fmin(std::fmax(v, 0x1p-10), 0x1p10);
}

// The point whose clip coordinates divided by w are ndc: I·(ndc, 1), divided.
VectorR3 fromClip(const LinearMapR4& inverse, const VectorR3& ndc)
{
    const VectorR4 p = inverse * VectorR4(ndc.x, ndc.y, ndc.z, 1.0);
    return VectorR3(p.x / p.w, p.y / p.w, p.z / p.w);
}

// A step of s in [-1, 1] from a byte, spread over [-1.5, 1.5].
double step(FuzzInput& in)
{
    return (in.byte() - 127.5) / 85.0;
}

// On any map and any point the three tests agree on a point; on a
// perspective view of moderate depth range the points well inside the clip
// volume are contained and those well outside are not.
void frustum(FuzzInput& in, unsigned flags)
{
    const ClipDepth depth = depthFrom(flags);
    const bool raw = (flags & 1) != 0;
    LinearMapR4 M = in.map4();
    if (!raw) {
        // A field of view in [0.1, 3], an aspect in [1/16, 16] and an eye
        // within 1024 near distances of the origin, so that the rounding of
        // the planes' values stays far below the distance of a point 1e-3
        // inside the clip volume from its faces.
        LinearMapR4 proj;
        const double zNear = positive(in);
        const double fovy = 0.1 + 2.9 * in.byte() / 255.0;
        const double aspect = std::ldexp(1.0, in.byte() % 9 - 4);
        proj.SetPerspective(fovy, aspect, zNear, zNear * (1.0 + positive(in)), depth);
        LinearMapR4 view;
        const double x = std::fmax(std::fmin(in.moderate(), 1024.0), -1024.0);
        const double y = std::fmax(std::fmin(in.moderate(), 1024.0), -1024.0);
        const double z = std::fmax(std::fmin(in.moderate(), 1024.0), -1024.0);
        const VectorR3 eye = zNear * VectorR3(x, y, z);
        view.SetLookAt(eye, eye + unit(in), unit(in));
        M = proj * view;
    }
    const Frustum f(M, depth);
    const VectorR3 p = raw ? in.vector3() : in.boundedVector3();
    const bool contains = f.Contains(p);
    require(f.IntersectsBox(p, p) == contains, "a box of one point is the point");
    require(f.IntersectsSphere(p, 0.0) == contains && f.IntersectsSphere(p, -0.0) == contains,
            "a sphere of radius zero is the point");
    if (contains) {
        require(f.IntersectsSphere(p, std::fabs(in.bounded())), "a sphere around a point inside");
    }
    if (raw) {
        return;
    }
    const LinearMapR4 inverse = M.Inverse();
    // Depth in the clip volume runs over [-1, 1] or [0, 1]; a step scaled to
    // it and a quarter of it beyond either end.
    const double zLow = depth == ClipDepth::MinusOneToOne ? -1.0 : 0.0;
    const VectorR3 ndc(step(in), step(in), zLow + (1.0 - zLow) * ((step(in) + 1.5) / 2.0 - 0.25));
    const VectorR3 q = fromClip(inverse, ndc);
    if (!finite(q)) {
        return;
    }
    const double margin = 1e-3;
    const bool inside = std::fabs(ndc.x) < 1.0 - margin && std::fabs(ndc.y) < 1.0 - margin &&
                        ndc.z > zLow + margin && ndc.z < 1.0 - margin;
    const bool outside = std::fabs(ndc.x) > 1.0 + margin || std::fabs(ndc.y) > 1.0 + margin ||
                         ndc.z < zLow - margin || ndc.z > 1.0 + margin;
    if (inside) {
        require(f.Contains(q), "Frustum: a point inside the clip volume");
    }
    if (outside) {
        require(!f.Contains(q), "Frustum: a point outside the clip volume");
    }
}

const FuzzCase cases[] = {reflect, refract, rayPlane, frustum};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
