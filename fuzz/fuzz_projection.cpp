// The projections and the view map of LinearMapR4: each overwrites every
// entry whatever the map held, and where its parameters are well apart the
// planes and corners it names land where its header says, after the
// division by w, within a bound that grows with how close they are. Nothing
// here asserts, so raw parameters (NaNs, infinities, zero, equal planes,
// parallel up and view directions) only have to run.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "linear_homogeneous.h"
#include "linear_projection.h"
#include "linearr4.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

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

// Where the near and far planes go in each depth range.
double nearDepth(ClipDepth depth)
{
    return depth == ClipDepth::MinusOneToOne ? -1.0 : depth == ClipDepth::ZeroToOne ? 0.0 : 1.0;
}

double farDepth(ClipDepth depth)
{
    return depth == ClipDepth::OneToZero ? 0.0 : 1.0;
}

// The point M·(p, 1) after the division by w.
VectorR3 divided(const LinearMapR4& M, const VectorR3& p)
{
    const VectorR4 c = M * VectorR4(p.x, p.y, p.z, 1.0);
    return VectorR3(c.x / c.w, c.y / c.w, c.z / c.w);
}

// Two maps that held different entries, given the same setter call: the
// same bits, so that every entry was written.
template <class Setter> LinearMapR4 setOverTwo(FuzzInput& in, Setter set)
{
    LinearMapR4 first = in.map4();
    LinearMapR4 second;
    second.SetIdentity();
    set(first);
    set(second);
    requireSameBits(first, second, "a projection or view map writes every entry");
    return first;
}

// A positive value in [2^-10, 2^10].
double positive(FuzzInput& in)
{
    const double v = std::fabs(in.moderate());
    return std::fmin(std::fmax(v, 0x1p-10), 0x1p10);
}

bool within(double value, double expected, double bound)
{
    return std::fabs(value - expected) <= bound;
}

// Raw parameters (flag bit 0), or a field of view in (0, π), an aspect and
// a near plane in [2^-10, 2^10] and a far plane beyond it.
void perspective(FuzzInput& in, unsigned flags)
{
    const ClipDepth depth = depthFrom(flags);
    const bool raw = (flags & 1) != 0;
    double fovy = in.bits();
    double aspect = in.bits();
    double zNear = in.bits();
    double zFar = in.bits();
    if (!raw) {
        fovy = 3.0 * (in.byte() + 1) / 257.0;
        aspect = positive(in);
        zNear = positive(in);
        zFar = zNear * (1.0 + positive(in));
    }
    const LinearMapR4 P =
        setOverTwo(in, [&](LinearMapR4& m) { m.SetPerspective(fovy, aspect, zNear, zFar, depth); });
    require(P.m41 == 0.0 && P.m42 == 0.0 && P.m43 == -1.0 && P.m44 == 0.0,
            "perspective: clip w is -z");
    if (raw) {
        return;
    }
    // The depth's condition: how much of (f + n) is left in f - n.
    const double bound = 64 * DBL_EPSILON * (zFar + zNear) / (zFar - zNear);
    const double top = zNear * std::tan(fovy * 0.5);
    const VectorR3 nearCorner = divided(P, VectorR3(top * aspect, top, -zNear));
    const VectorR3 farCentre = divided(P, VectorR3(0.0, 0.0, -zFar));
    require(within(nearCorner.x, 1.0, 64 * DBL_EPSILON) &&
                within(nearCorner.y, 1.0, 64 * DBL_EPSILON),
            "perspective: the near plane's top right corner");
    require(within(nearCorner.z, nearDepth(depth), bound), "perspective: the near plane's depth");
    require(within(farCentre.z, farDepth(depth), bound), "perspective: the far plane's depth");
}

// A bounded interval [lo, hi] of positive width, and how close its ends are
// against their size.
struct Interval {
    double lo, hi, condition;
};

Interval interval(FuzzInput& in)
{
    const double lo = in.moderate();
    const double hi = lo + positive(in);
    return Interval{lo, hi, (std::fabs(lo) + std::fabs(hi)) / (hi - lo)};
}

void frustum(FuzzInput& in, unsigned flags)
{
    const ClipDepth depth = depthFrom(flags);
    const bool raw = (flags & 1) != 0;
    Interval x{in.bits(), in.bits(), 0.0};
    Interval y{in.bits(), in.bits(), 0.0};
    double zNear = in.bits();
    double zFar = in.bits();
    if (!raw) {
        x = interval(in);
        y = interval(in);
        zNear = positive(in);
        zFar = zNear * (1.0 + positive(in));
    }
    const LinearMapR4 F = setOverTwo(
        in, [&](LinearMapR4& m) { m.SetFrustum(x.lo, x.hi, y.lo, y.hi, zNear, zFar, depth); });
    require(F.m41 == 0.0 && F.m42 == 0.0 && F.m43 == -1.0 && F.m44 == 0.0, "frustum: clip w is -z");
    if (raw) {
        return;
    }
    const double zBound = 64 * DBL_EPSILON * (zFar + zNear) / (zFar - zNear);
    const VectorR3 low = divided(F, VectorR3(x.lo, y.lo, -zNear));
    const VectorR3 high = divided(F, VectorR3(x.hi, y.hi, -zNear));
    require(within(low.x, -1.0, 64 * DBL_EPSILON * x.condition) &&
                within(high.x, 1.0, 64 * DBL_EPSILON * x.condition) &&
                within(low.y, -1.0, 64 * DBL_EPSILON * y.condition) &&
                within(high.y, 1.0, 64 * DBL_EPSILON * y.condition),
            "frustum: the near face's corners");
    require(within(low.z, nearDepth(depth), zBound), "frustum: the near plane's depth");
    const VectorR3 farPoint = divided(F, VectorR3(0.0, 0.0, -zFar));
    require(within(farPoint.z, farDepth(depth), zBound), "frustum: the far plane's depth");
}

// The box's corners go to (-1, -1, +1) (left, bottom, near) and (1, 1, -1).
void orthographic(FuzzInput& in, unsigned flags)
{
    const bool raw = (flags & 1) != 0;
    Interval x{in.bits(), in.bits(), 0.0};
    Interval y{in.bits(), in.bits(), 0.0};
    Interval z{in.bits(), in.bits(), 0.0};
    if (!raw) {
        x = interval(in);
        y = interval(in);
        z = interval(in);
    }
    const LinearMapR4 O = setOverTwo(
        in, [&](LinearMapR4& m) { m.SetOrthographic(x.lo, x.hi, y.lo, y.hi, z.lo, z.hi); });
    require(O.m41 == 0.0 && O.m42 == 0.0 && O.m43 == 0.0 && O.m44 == 1.0,
            "orthographic: row 4 is (0, 0, 0, 1)");
    if (raw) {
        return;
    }
    const VectorR3 low = divided(O, VectorR3(x.lo, y.lo, z.lo));
    const VectorR3 high = divided(O, VectorR3(x.hi, y.hi, z.hi));
    require(within(low.x, -1.0, 64 * DBL_EPSILON * x.condition) &&
                within(high.x, 1.0, 64 * DBL_EPSILON * x.condition),
            "orthographic: left and right");
    require(within(low.y, -1.0, 64 * DBL_EPSILON * y.condition) &&
                within(high.y, 1.0, 64 * DBL_EPSILON * y.condition),
            "orthographic: bottom and top");
    require(within(low.z, 1.0, 64 * DBL_EPSILON * z.condition) &&
                within(high.z, -1.0, 64 * DBL_EPSILON * z.condition),
            "orthographic: near and far");
}

// The eye goes to the origin and the centre onto the negative z axis at its
// distance, the rows of the linear part are orthonormal, row 4 is
// (0, 0, 0, 1). Checked where the view direction is not short against the
// points' size, up is not near it, and the squared lengths that the map
// normalises by are normal numbers (below that Normalize loses digits);
// raw vectors (flag bit 0) only run.
void lookAt(FuzzInput& in, unsigned flags)
{
    const bool raw = (flags & 1) != 0;
    const VectorR3 eye = raw ? in.vector3() : in.boundedVector3();
    const VectorR3 center = raw ? in.vector3() : in.boundedVector3();
    const VectorR3 up = raw ? in.vector3() : in.boundedVector3();
    const LinearMapR4 V = setOverTwo(in, [&](LinearMapR4& m) { m.SetLookAt(eye, center, up); });
    if (raw) {
        return;
    }
    require(V.m41 == 0.0 && V.m42 == 0.0 && V.m43 == 0.0 && V.m44 == 1.0,
            "look-at: row 4 is (0, 0, 0, 1)");
    const VectorR3 f = center - eye;
    const double size = std::fmax(eye.Norm(), center.Norm());
    const double distance = f.Norm();
    if (!(distance > 0x1p-10 * size) || !(Cross(f, up).Norm() > 1e-3 * distance * up.Norm()) ||
        !(f.NormSq() >= DBL_MIN) || !(up.NormSq() * 1e-6 >= DBL_MIN)) {
        return;
    }
    const double bound = 1e-12 * size * size / distance;
    const VectorR4 eyeSeen = V * VectorR4(eye.x, eye.y, eye.z, 1.0);
    require(VectorR3(eyeSeen.x, eyeSeen.y, eyeSeen.z).Norm() <= bound, "look-at: the eye");
    const VectorR4 centreSeen = V * VectorR4(center.x, center.y, center.z, 1.0);
    require((VectorR3(centreSeen.x, centreSeen.y, centreSeen.z + distance)).Norm() <= bound,
            "look-at: the centre in front of the eye");
    const VectorR3 rows[3] = {VectorR3(V.m11, V.m12, V.m13), VectorR3(V.m21, V.m22, V.m23),
                              VectorR3(V.m31, V.m32, V.m33)};
    for (int i = 0; i < 3; ++i) {
        for (int j = i; j < 3; ++j) {
            require(within(rows[i] ^ rows[j], i == j ? 1.0 : 0.0, 1e-12),
                    "look-at: orthonormal rows");
        }
    }
}

// A rigid model map, a perspective projection of moderate depth range and a
// viewport; a window point inside the viewport at a depth short of the far
// plane goes through Unproject and back through Project to itself, within
// the rounding of the eye-space point (whose error grows with the model's
// translation and the object point's size) carried to the window by the
// projection's derivatives. Raw maps, viewports and points only have to run.
void projectUnproject(FuzzInput& in, unsigned flags)
{
    const ClipDepth depth = depthFrom(flags);
    const bool raw = (flags & 1) != 0;
    LinearMapR4 model = in.map4();
    LinearMapR4 proj = in.map4();
    VectorR4 viewport = in.vector4();
    VectorR3 win = in.vector3();
    if (!raw) {
        AffineMapR3 rigid;
        const VectorR3 axis = in.unitVector3();
        if (std::fabs(axis.NormSq() - 1.0) < 1e-6) {
            rigid.SetRotate(axis, in.bounded());
        }
        rigid.SetTranslation(in.boundedVector3());
        model = ToLinearMapR4(rigid);
        const double zNear = positive(in);
        const double fovy = 3.0 * (in.byte() + 1) / 257.0;
        proj.SetPerspective(fovy, positive(in), zNear, zNear * (1.0 + positive(in)), depth);
        viewport = VectorR4(in.moderate(), in.moderate(), positive(in), positive(in));
        win = VectorR3(viewport.x + viewport.z * (in.byte() / 255.0),
                       viewport.y + viewport.w * (in.byte() / 255.0), (in.byte() + 1) / 258.0);
    }
    const VectorR3 obj = Unproject(win, model, proj, viewport, depth);
    const VectorR3 back = Project(obj, model, proj, viewport, depth);
    if (raw) {
        return;
    }
    const VectorR4 eye4 = model * VectorR4(obj.x, obj.y, obj.z, 1.0);
    const VectorR3 eye(eye4.x, eye4.y, eye4.z);
    const double eyeError =
        64 * DBL_EPSILON *
        (obj.Norm() + VectorR3(model.m14, model.m24, model.m34).Norm() + eye.Norm()) /
        (eye.z * eye.z);
    const double size = std::fabs(viewport.x) + std::fabs(viewport.y) + viewport.z + viewport.w;
    const double spread = std::fabs(eye.x) + std::fabs(eye.y) + std::fabs(eye.z);
    const double xBound = 0.5 * viewport.z * std::fabs(proj.m11) * spread * eyeError;
    const double yBound = 0.5 * viewport.w * std::fabs(proj.m22) * spread * eyeError;
    const double zBound = std::fabs(proj.m34) * eyeError;
    require(within(back.x, win.x, xBound + 64 * DBL_EPSILON * size), "Project(Unproject(win)): x");
    require(within(back.y, win.y, yBound + 64 * DBL_EPSILON * size), "Project(Unproject(win)): y");
    require(within(back.z, win.z, zBound + 64 * DBL_EPSILON), "Project(Unproject(win)): depth");
}

const FuzzCase cases[] = {perspective, frustum, orthographic, lookAt, projectUnproject};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
