// Reflect, Refract, IntersectRayPlane and the frustum, once each and in
// loops over arrays.

#include "cases.h"

#include "case_inputs.h"
#include "inputs.h"
#include "linear_geometry.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The special inputs below are picked by remainders of the case number, with 10 as the largest
// divisor, so 40 cases meet every such class at least four times: k % 10 == 3, for one, at k = 3,
// 13, 23 and 33.
const int kCases = 40;
const int kItems = 67; // past a whole number of eight-lane vectors
const double kNaN = NAN;

// The two arrays are read with one index, so their orders must agree. The name also goes to the
// constructor of the frustum's input stream and into the line names.
const ClipDepth kDepths[] = {ClipDepth::MinusOneToOne, ClipDepth::ZeroToOne, ClipDepth::OneToZero};
const char* const kDepthNames[] = {"MinusOneToOne", "ZeroToOne", "OneToZero"};

VectorR3 unit(Inputs& in)
{
    VectorR3 v = vectorR3Of(in, &Inputs::ordinary);
    return v.Normalize();
}

// A unit direction i and a unit normal n facing it (n ^ i <= 0).
void incidence(Inputs& in, VectorR3& i, VectorR3& n)
{
    i = unit(in);
    n = unit(in);
    // The parentheses are needed because > binds tighter than ^. Only n turns, so i keeps its
    // drawn direction: i = (0.6, 0.8, 0) with n = (0, 1, 0) gives 0.8, and n becomes (0, -1, 0).
    if ((n ^ i) > 0.0) {
        n = -n;
    }
}

double eta(Inputs& in, int k)
{
    switch (k % 6) {
    case 1:
        return 1.0;
    case 3:
        return 1.0 / 1.5; // glass to air: often beyond the critical angle
    default:
        return std::fabs(in.ordinary());
    }
}

void addReflectRefract(Record& out)
{
    Inputs in("Reflect");
    for (int k = 0; k < kCases; ++k) {
        VectorR3 i = k % 5 == 4 ? vectorR3Of(in, &Inputs::any) : vectorR3Of(in, &Inputs::ordinary);
        VectorR3 n = unit(in);
        // The overrides come after the draws, so they leave the later cases' inputs unchanged.
        // Remainders 3 and 7 never meet the k % 5 == 4 class, so the vectors replaced here are
        // ordinary ones.
        if (k % 10 == 3) {
            n = VectorR3(); // no normal
        } else if (k % 10 == 7) {
            // n ^ i becomes n.x * n.y - n.y * n.x = 0, but n is no longer of unit length once z is
            // dropped: n = (0.6, 0.48, 0.64) gives i = (0.48, -0.6, 0) and n = (0.6, 0.48, 0).
            i = VectorR3(n.y, -n.x, 0.0); // along the surface when n.z = 0
            n.z = 0.0;
        }
        out.line("Reflect", k, fields(i, n), fields(Reflect(i, n)));
    }
    Inputs rin("Refract");
    for (int k = 0; k < kCases; ++k) {
        VectorR3 i, n;
        incidence(rin, i, n);
        double e = eta(rin, k);
        if (k % 10 == 5) {
            e = 1.5; // air to glass at grazing incidence, total reflection the other way
            i = VectorR3(1.0, 0.0, 0.0);
            n = VectorR3(0.0, 1.0, 0.0);
        } else if (k % 10 == 8) {
            // The k of this note is the term under the root in the usual refraction formula, 1 - e
            // * e * (1 - (n ^ i)^2), not the loop counter: 1 - 1 * (1 - 0) = 0.
            e = 1.0; // k = 0 exactly
            i = VectorR3(0.0, 0.0, 1.0);
            n = VectorR3(0.0, 1.0, 0.0);
        } else if (k % 10 == 9) {
            e = kNaN;
        }
        out.line("Refract", k, fields(i, n, e), fields(Refract(i, n, e)));
        // Total internal reflection: from the denser side (1/eta) where the
        // ray grazes.
        const double inverse = 1.0 / e;
        out.line("Refract(inverse eta)", k, fields(i, n, inverse), fields(Refract(i, n, inverse)));
    }
}

void addRayPlane(Record& out)
{
    Inputs in("IntersectRayPlane");
    for (int k = 0; k < kCases; ++k) {
        VectorR3 origin = vectorR3Of(in, &Inputs::ordinary);
        VectorR3 direction = vectorR3Of(in, &Inputs::ordinary);
        const VectorR3 point = vectorR3Of(in, &Inputs::ordinary);
        VectorR3 normal = vectorR3Of(in, k % 7 == 2 ? &Inputs::wide : &Inputs::ordinary);
        switch (k % 8) {
        case 1: // parallel: the direction in the plane's axes
            normal = VectorR3(0.0, normal.y, 0.0);
            direction.y = 0.0;
            break;
        case 3: // starting on the plane
            origin = point;
            break;
        case 5: // pointing away: the direction reversed below when it hits
            break;
        case 6: // parallel and in the plane
            normal = VectorR3(normal.x, 0.0, 0.0);
            direction.x = 0.0;
            origin = point;
            // Moves the origin off the point along z, which the plane contains because its normal
            // has just an x component, so the ray still starts in the plane.
            origin.z = direction.z;
            break;
        case 7:
            direction = vectorR3Of(in, &Inputs::any);
            break;
        default:
            break;
        }
        // A negative start value, which no hit ahead of the origin would give, so the line shows
        // whether the call wrote a distance.
        double distance = -1.0;
        bool hits = IntersectRayPlane(origin, direction, point, normal, distance);
        // distance is put back to -1 so that the second call's line can't show the first call's
        // distance. That line holds the reversed direction.
        if (k % 8 == 5 && hits) {
            direction = -direction;
            distance = -1.0;
            hits = IntersectRayPlane(origin, direction, point, normal, distance);
        }
        out.line("IntersectRayPlane", k, fields(origin, direction, point, normal),
                 fields(hits, distance));
    }
}

void putPlanes(std::string& s, const Frustum& f)
{
    for (const VectorR4& q : f.planes) {
        putField(s, q);
    }
}

LinearMapR4 viewProjection(Inputs& in, ClipDepth depth, bool anyEntries)
{
    LinearMapR4 m;
    if (anyEntries) {
        double* e = &m.m11;
        for (int k = 0; k < 16; ++k) {
            e[k] = in.any();
        }
        return m;
    }
    const VectorR3 eye = vectorR3Of(in, &Inputs::ordinary);
    const VectorR3 center = vectorR3Of(in, &Inputs::ordinary);
    const VectorR3 up = vectorR3Of(in, &Inputs::ordinary);
    LinearMapR4 view;
    view.SetLookAt(eye, center, up);
    // Fixing the signs keeps left < 0 < right and bottom < 0 < top, so neither width nor height is
    // zero. The draws run right before left and top before bottom, unlike the argument order;
    // swapping them would change the recorded inputs.
    const double right = std::fabs(in.ordinary());
    const double left = -std::fabs(in.ordinary());
    const double top = std::fabs(in.ordinary());
    const double bottom = -std::fabs(in.ordinary());
    const double zNear = std::fabs(in.ordinary());
    const double zFar = std::fabs(in.wide());
    m.SetFrustum(left, right, bottom, top, zNear, zFar, depth);
    return m * view;
}

// The boxes' corners and faces: ±2 in x and y, z from -1 (near) to -3
// (far), every plane axis-aligned or at 45 degrees with exact entries.
LinearMapR4 exactOrthographic(ClipDepth depth)
{
    LinearMapR4 m;
    // The width of 4 gives a scale of 2 / 4 = 0.5, and the depth range of 2 divides without
    // rounding as well, so a point meant to lie on a plane lies on it exactly.
    m.SetOrthographic(-2.0, 2.0, -2.0, 2.0, 1.0, 3.0, depth);
    return m;
}

void addFrustumCases(Record& out)
{
    for (int d = 0; d < 3; ++d) {
        const std::string depth = kDepthNames[d];
        Inputs in(("Frustum/" + depth).c_str());
        for (int k = 0; k < kCases; ++k) {
            const LinearMapR4 m =
                k == 0 ? exactOrthographic(kDepths[d]) : viewProjection(in, kDepths[d], k % 8 == 5);
            const Frustum f(m, kDepths[d]);
            std::string planes;
            putPlanes(planes, f);
            out.line("Frustum/" + depth, k, fields(m), planes);
            // g starts as another box, so a plane that Set failed to replace would show in its
            // line; for k = 0 with ZeroToOne both are the same box.
            Frustum g(exactOrthographic(ClipDepth::ZeroToOne));
            g.Set(m, kDepths[d]);
            std::string set;
            putPlanes(set, g);
            out.line("Frustum::Set/" + depth, k, fields(m), set);

            const VectorR3 p = vectorR3Of(in, k % 6 == 1 ? &Inputs::any : &Inputs::ordinary);
            const double r = k % 9 == 4 ? in.any() : std::fabs(in.ordinary());
            const VectorR3 lo = vectorR3Of(in, &Inputs::ordinary);
            const VectorR3 size = vectorR3Of(in, &Inputs::ordinary);
            const VectorR3 hi =
                lo + VectorR3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
            out.line("Frustum::Contains/" + depth, k, fields(m, p), fields(f.Contains(p)));
            out.line("Frustum::IntersectsSphere/" + depth, k, fields(m, p, r),
                     fields(f.IntersectsSphere(p, r)));
            out.line("Frustum::IntersectsBox/" + depth, k, fields(m, lo, hi),
                     fields(f.IntersectsBox(lo, hi)));
        }
        // On the planes of the exact box: a face, an edge, a corner, and just
        // outside each, with boxes and spheres touching from outside.
        const Frustum f(exactOrthographic(kDepths[d]), kDepths[d]);
        const VectorR3 points[] = {
            {2.0, 0.5, -2.0},  {-2.0, -2.0, -1.0},
            {2.0, 2.0, -3.0},  {0.0, 0.0, -1.0},
            {0.0, 0.0, -3.0},  {Inputs::ulps(2.0, 1), 0.5, -2.0},
            {0.0, 0.0, -0.0},  {0.0, 0.0, Inputs::ulps(-3.0, 1)},
            {kNaN, 0.0, -2.0},
        };
        int k = 0;
        for (const VectorR3& p : points) {
            out.line("Frustum::Contains(on planes)/" + depth, k, fields(p), fields(f.Contains(p)));
            // With radius 1 the sphere at (0, 0, -0.0) just touches the near plane z = -1 from
            // outside.
            out.line("Frustum::IntersectsSphere(on planes)/" + depth, k, fields(p),
                     fields(f.IntersectsSphere(p, 0.0), f.IntersectsSphere(p, -0.0),
                            f.IntersectsSphere(p, 1.0), f.IntersectsSphere(p, kNaN)));
            // From the face point (2, 0.5, -2) the box spans x from 2 to 3 and shares just x = 2
            // with the frustum. The second call swaps the corners, so its low corner lies above
            // its high one.
            const VectorR3 beyond = p + VectorR3(1.0, 1.0, 1.0);
            out.line("Frustum::IntersectsBox(on planes)/" + depth, k, fields(p, beyond),
                     fields(f.IntersectsBox(p, beyond), f.IntersectsBox(beyond, p)));
            ++k;
        }
    }
}

// The loops, each a function of its own: out[k] = op(a[k], b[k], c[k]).
template <class A, class B, class C, class Out, class Op>
__attribute__((noinline)) void loop(const A* a, const B* b, const C* c, Out* out, int n, Op op)
{
    for (int k = 0; k < n; ++k) {
        out[k] = op(a[k], b[k], c[k]);
    }
}

// A test's answer, in an array whose elements have addresses.
struct Answer {
    // std::vector<bool> packs its elements and has no data() returning bool*, which loop needs to
    // write through.
    bool value;
};

// The :: in the call below is needed: an unqualified call would find the overload in this
// namespace, which takes an Answer, and look no further.
void putField(std::string& s, const Answer& a)
{
    ::putField(s, a.value);
}

// Out can't be deduced from the arguments, so callers name A, B, C and Out and leave Op to the
// compiler. a sets the length: b and c must have at least as many elements.
template <class A, class B, class C, class Out, class Op>
void record(Record& out, const std::string& name, const std::vector<A>& a, const std::vector<B>& b,
            const std::vector<C>& c, Op op)
{
    std::vector<Out> results(a.size());
    loop(a.data(), b.data(), c.data(), results.data(), static_cast<int>(a.size()), op);
    for (std::size_t k = 0; k < a.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(a[k], b[k], c[k]), fields(results[k]));
    }
}

// A hit and its distance as one value, for the loop's array.
struct Hit {
    bool hits;
    double distance;
};

void addGeometryLoops(Record& out)
{
    Inputs in("loop of geometry");
    std::vector<VectorR3> i, n, o, d, p;
    std::vector<double> e, r;
    for (int k = 0; k < kItems; ++k) {
        VectorR3 a, b;
        incidence(in, a, b);
        i.push_back(a);
        n.push_back(b);
        e.push_back(eta(in, k));
        o.push_back(vectorR3Of(in, &Inputs::ordinary));
        d.push_back(vectorR3Of(in, k % 9 == 4 ? &Inputs::any : &Inputs::ordinary));
        p.push_back(vectorR3Of(in, &Inputs::ordinary));
        r.push_back(std::fabs(in.ordinary()));
    }
    using V3 = VectorR3;
    record<V3, V3, double, V3>(out, "loop of Reflect", i, n, e,
                               [](const V3& a, const V3& b, double) { return Reflect(a, b); });
    record<V3, V3, double, V3>(out, "loop of Refract", i, n, e,
                               [](const V3& a, const V3& b, double c) { return Refract(a, b, c); });
    std::vector<Hit> hits(o.size());
    loop(o.data(), d.data(), p.data(), hits.data(), kItems,
         [](const V3& origin, const V3& direction, const V3& point) {
             Hit h{false, -1.0};
             h.hits = IntersectRayPlane(origin, direction, point, V3(0.0, 1.0, 0.0), h.distance);
             return h;
         });
    for (int k = 0; k < kItems; ++k) {
        out.line("loop of IntersectRayPlane", k, fields(o[k], d[k], p[k]),
                 fields(hits[k].hits, hits[k].distance));
    }
    for (int dr = 0; dr < 3; ++dr) {
        const std::string depth = kDepthNames[dr];
        const Frustum f(viewProjection(in, kDepths[dr], false), kDepths[dr]);
        std::string planes;
        putPlanes(planes, f);
        // The matrix is not recorded, so the planes are written once here to tell which frustum
        // the answers below belong to.
        out.line("loop of Frustum/" + depth, 0, "", planes);
        record<V3, V3, double, Answer>(
            out, "loop of Frustum::Contains/" + depth, o, d, r,
            [f](const V3& a, const V3&, double) { return Answer{f.Contains(a)}; });
        record<V3, V3, double, Answer>(out, "loop of Frustum::IntersectsSphere/" + depth, o, d, r,
                                       [f](const V3& a, const V3&, double radius) {
                                           return Answer{f.IntersectsSphere(a, radius)};
                                       });
        // One answer joins two tests, a unit box from a and a box shrunk to the point b, so false
        // doesn't tell which one missed.
        record<V3, V3, double, Answer>(
            out, "loop of Frustum::IntersectsBox/" + depth, o, p, r,
            [f](const V3& a, const V3& b, double) {
                return Answer{f.IntersectsBox(a, a + V3(1.0, 1.0, 1.0)) && f.IntersectsBox(b, b)};
            });
    }
}

} // namespace

void addGeometryCases(Record& out)
{
    addReflectRefract(out);
    addRayPlane(out);
    addFrustumCases(out);
    addGeometryLoops(out);
}
