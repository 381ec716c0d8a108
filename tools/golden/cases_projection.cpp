// The projection builders beyond SetPerspective and SetFrustum (infinite far
// plane, orthographic with a depth range, the left-handed forms), and
// Project and Unproject, once each and in loops over arrays.

#include "cases.h"

#include "case_inputs.h"
#include "inputs.h"
#include "linear_projection.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const int kCases = 40;
const int kItems = 67; // past a whole number of eight-lane vectors

// Read in parallel with kDepthNames through one index d. A further range needs an entry at the
// same place in both, and the loops below that stop at a literal 3 need raising.
const ClipDepth kDepths[] = {ClipDepth::MinusOneToOne, ClipDepth::ZeroToOne, ClipDepth::OneToZero};
const char* const kDepthNames[] = {"MinusOneToOne", "ZeroToOne", "OneToZero"};

// Takes a plain function and hands it the index d. One stream, chosen by name, runs through all
// the cases, so a draw added to a case function shifts the inputs of every later case.
void forCases(const std::string& name, int count, void (*fn)(Record&, Inputs&, int, int),
              Record& out, int depth)
{
    Inputs in(name.c_str());
    for (int i = 0; i < count; ++i) {
        fn(out, in, i, depth);
    }
}

// A map of any entries, so that a setter is seen to overwrite all sixteen.
LinearMapR4 anyMap(Inputs& in)
{
    return entriesOf<LinearMapR4>(in, &Inputs::any);
}

// Positive distances, now and then equal, infinite or of any value.
void depthBounds(Inputs& in, int i, double& zNear, double& zFar)
{
    // Nothing orders the two, so zNear can also lie beyond zFar.
    zNear = std::fabs(in.ordinary());
    zFar = std::fabs(in.wide());
    // The first match wins. Case 17 fits both i % 7 == 3 and i % 11 == 6 and gets equal planes,
    // which leaves 6, 28 and 39 for arbitrary values.
    if (i % 7 == 3) {
        zFar = zNear;
    } else if (i % 7 == 5) {
        zFar = HUGE_VAL;
    } else if (i % 11 == 6) {
        zNear = in.any();
        zFar = in.any();
    }
}

void perspectiveAngles(Inputs& in, int i, double& fovy, double& aspect)
{
    fovy = in.unitInterval();
    aspect = std::fabs(in.ordinary());
    // Zero fovy in cases 4, 17 and 30, zero aspect in 8, 21 and 34. Where depthBounds() is used
    // too, case 17 combines the zero angle with equal planes.
    if (i % 13 == 4) {
        fovy = 0.0;
    } else if (i % 13 == 8) {
        aspect = 0.0;
    } else if (i % 13 == 10) {
        fovy = in.any();
    }
}

void box(Inputs& in, int i, double (&b)[4])
{
    for (double& x : b) {
        // Each bound decides for itself, at the cost of one extra draw, so edge values mix with
        // ordinary ones inside one box.
        x = in.below(8) == 0 ? in.any() : in.ordinary();
    }
    // Cases 2, 11, 20, 29 and 38 make the first pair of bounds equal, 7, 16, 25 and 34 the second.
    // In case 38 depthBounds() makes the planes equal as well.
    if (i % 9 == 2) {
        b[1] = b[0];
    } else if (i % 9 == 7) {
        b[3] = b[2];
    }
}

void infiniteCase(Record& out, Inputs& in, int i, int d)
{
    const std::string rh = std::string("LinearMapR4::SetPerspectiveInfinite/") + kDepthNames[d];
    const std::string lh = std::string("LinearMapR4::SetPerspectiveInfiniteLH/") + kDepthNames[d];
    LinearMapR4 m = anyMap(in);
    double fovy, aspect;
    perspectiveAngles(in, i, fovy, aspect);
    double zNear = std::fabs(in.ordinary());
    if (i % 11 == 6) {
        zNear = in.any();
    }
    m.SetPerspectiveInfinite(fovy, aspect, zNear, kDepths[d]);
    out.line(rh, i, fields(fovy, aspect, zNear), fields(m));
    // Works on the map the right-handed call has just filled, with the same arguments, so the two
    // lines of a case can be compared entry by entry.
    m.SetPerspectiveInfiniteLH(fovy, aspect, zNear, kDepths[d]);
    out.line(lh, i, fields(fovy, aspect, zNear), fields(m));
}

void perspectiveLHCase(Record& out, Inputs& in, int i, int d)
{
    const std::string name = std::string("LinearMapR4::SetPerspectiveLH/") + kDepthNames[d];
    LinearMapR4 m = anyMap(in);
    double fovy, aspect, zNear, zFar;
    perspectiveAngles(in, i, fovy, aspect);
    depthBounds(in, i, zNear, zFar);
    m.SetPerspectiveLH(fovy, aspect, zNear, zFar, kDepths[d]);
    out.line(name, i, fields(fovy, aspect, zNear, zFar), fields(m));
}

void boxCase(Record& out, Inputs& in, int i, int d)
{
    const std::string depth = kDepthNames[d];
    LinearMapR4 m = anyMap(in);
    double b[4], zNear, zFar;
    box(in, i, b);
    depthBounds(in, i, zNear, zFar);
    // Built once, since the three setters below get the same arguments and differ only in the form
    // of the projection.
    const std::string inputs = fields(b[0], b[1], b[2], b[3], zNear, zFar);
    m.SetOrthographic(b[0], b[1], b[2], b[3], zNear, zFar, kDepths[d]);
    out.line("LinearMapR4::SetOrthographic(depth)/" + depth, i, inputs, fields(m));
    m.SetOrthographicLH(b[0], b[1], b[2], b[3], zNear, zFar, kDepths[d]);
    out.line("LinearMapR4::SetOrthographicLH/" + depth, i, inputs, fields(m));
    m.SetFrustumLH(b[0], b[1], b[2], b[3], zNear, zFar, kDepths[d]);
    out.line("LinearMapR4::SetFrustumLH/" + depth, i, inputs, fields(m));
}

// The unnamed last parameter is there to match the function type forCases() takes; a look-at map
// has no depth range.
void lookAtCase(Record& out, Inputs& in, int i, int)
{
    LinearMapR4 m = anyMap(in);
    const LookAt v = lookAtOf(in, i);
    m.SetLookAtLH(v.eye, v.center, v.up);
    out.line("LinearMapR4::SetLookAtLH", i, fields(v.eye, v.center, v.up), fields(m));
}

// A camera without tangents (whose bits other C libraries change): a
// frustum of ordinary bounds seen through a look-at map.
struct Camera {
    // Kept beside the map built from it, because projectCase() also uses it as the point to
    // project.
    VectorR3 eye;
    LinearMapR4 model, proj;
    VectorR4 viewport;
};

Camera camera(Inputs& in, ClipDepth depth)
{
    Camera c;
    c.eye = vectorR3Of(in, &Inputs::ordinary);
    const VectorR3 center = vectorR3Of(in, &Inputs::ordinary);
    const VectorR3 up = vectorR3Of(in, &Inputs::ordinary);
    c.model.SetLookAt(c.eye, center, up);
    // The signs put left and bottom at or below zero and right and top at or above it, so the
    // frustum surrounds the view axis.
    const double right = std::fabs(in.ordinary());
    const double left = -std::fabs(in.ordinary());
    const double top = std::fabs(in.ordinary());
    const double bottom = -std::fabs(in.ordinary());
    const double zNear = std::fabs(in.ordinary());
    const double zFar = std::fabs(in.wide());
    c.proj.SetFrustum(left, right, bottom, top, zNear, zFar, depth);
    const double x = in.ordinary();
    const double y = in.ordinary();
    const double width = std::fabs(in.wide());
    const double height = std::fabs(in.wide());
    // The width sits in z and the height in w, which is why projectCase() zeroes those two for an
    // empty viewport.
    c.viewport = VectorR4(x, y, width, height);
    return c;
}

void projectCase(Record& out, Inputs& in, int i, int d)
{
    const std::string depth = kDepthNames[d];
    Camera c = camera(in, kDepths[d]);
    VectorR3 obj = vectorR3Of(in, &Inputs::ordinary);
    // Each draw a statement of its own: the order of arguments is unspecified.
    const double winX = std::fabs(in.wide());
    const double winY = std::fabs(in.wide());
    const double winZ = in.unitInterval() - 1.0;
    VectorR3 win(winX, winY, winZ);
    switch (i % 8) {
    case 1: // the eye itself: clip w = 0
        obj = c.eye;
        break;
    case 3: // a zero-size viewport
        c.viewport.z = 0.0;
        c.viewport.w = 0.0;
        break;
    case 5: // the near and far planes
        win.z = 0.0;
        break;
    case 7:
        win.z = 1.0;
        // A further draw, taken after all the others, so within this case the camera and win are
        // unaffected by it.
        obj = vectorR3Of(in, &Inputs::any);
        break;
    default:
        break;
    }
    const VectorR3 p = Project(obj, c.model, c.proj, c.viewport, kDepths[d]);
    out.line("Project/" + depth, i, fields(obj, c.model, c.proj, c.viewport), fields(p));
    const VectorR3 u = Unproject(win, c.model, c.proj, c.viewport, kDepths[d]);
    out.line("Unproject/" + depth, i, fields(win, c.model, c.proj, c.viewport), fields(u));
    // Takes the projected point back through the same camera. The result is recorded as it comes,
    // not compared with obj: rounding and the degenerate cases above can keep it from matching.
    const VectorR3 back = Unproject(p, c.model, c.proj, c.viewport, kDepths[d]);
    out.line("Unproject(Project)/" + depth, i, fields(p), fields(back));
}

template <class Op>
__attribute__((noinline)) void projectAll(const VectorR3* in, VectorR3* out, int n, const Camera& c,
                                          Op op)
{
    // Local copies, because a store through out might, for all the compiler can tell, change the
    // doubles behind c, and they would have to be read again at each step.
    const LinearMapR4 model = c.model;
    const LinearMapR4 proj = c.proj;
    const VectorR4 viewport = c.viewport;
    for (int k = 0; k < n; ++k) {
        out[k] = op(in[k], model, proj, viewport);
    }
}

void addProjectLoops(Record& out)
{
    for (int d = 0; d < 3; ++d) {
        const std::string depth = kDepthNames[d];
        Inputs in(("loop of Project/" + depth).c_str());
        const Camera c = camera(in, kDepths[d]);
        std::vector<VectorR3> points;
        points.reserve(kItems);
        for (int k = 0; k < kItems; ++k) {
            // Arbitrary points at 4, 13, 22 up to 58, seven in all. Nine is one more than the lane
            // count, so with vectors of eight they fall in a different lane each time: 4, 5, 6, 7,
            // 0, 1, 2.
            points.push_back(vectorR3Of(in, k % 9 == 4 ? &Inputs::any : &Inputs::ordinary));
        }
        const ClipDepth range = kDepths[d];
        std::vector<VectorR3> projected(points.size()), back(points.size());
        projectAll(points.data(), projected.data(), kItems, c,
                   [range](const VectorR3& p, const LinearMapR4& m, const LinearMapR4& q,
                           const VectorR4& v) { return Project(p, m, q, v, range); });
        // Reads what the first loop wrote, so it has to come second, and the arbitrary points
        // reach Unproject as whatever Project made of them.
        projectAll(projected.data(), back.data(), kItems, c,
                   [range](const VectorR3& p, const LinearMapR4& m, const LinearMapR4& q,
                           const VectorR4& v) { return Unproject(p, m, q, v, range); });
        for (int k = 0; k < kItems; ++k) {
            out.line("loop of Project/" + depth, k, fields(c.model, c.proj, c.viewport, points[k]),
                     fields(projected[k]));
            out.line("loop of Unproject/" + depth, k, fields(projected[k]), fields(back[k]));
        }
    }
}

} // namespace

void addCameraCases(Record& out)
{
    for (int d = 0; d < 3; ++d) {
        const std::string depth = kDepthNames[d];
        forCases("LinearMapR4::SetPerspectiveInfinite/" + depth, kCases, infiniteCase, out, d);
        forCases("LinearMapR4::SetPerspectiveLH/" + depth, kCases, perspectiveLHCase, out, d);
        // The name picks the stream only; boxCase() also records SetOrthographicLH and
        // SetFrustumLH from the same draws.
        forCases("LinearMapR4::SetOrthographic(depth)/" + depth, kCases, boxCase, out, d);
    }
    // Run once, outside the loop over depth ranges, as the 0 for d goes unused.
    forCases("LinearMapR4::SetLookAtLH", 2 * kCases, lookAtCase, out, 0);
    for (int d = 0; d < 3; ++d) {
        forCases(std::string("Project/") + kDepthNames[d], kCases, projectCase, out, d);
    }
    addProjectLoops(out);
}
