#pragma once

// Between object space and window coordinates, as gluProject and
// gluUnProject (and glm::project, glm::unProject) take them: a model map, a
// projection map and a viewport (x, y, width, height) as a VectorR4, window
// x and y in pixels from the viewport's corner, window z in the depth range
// of the projection, 0 (near) to 1 (far) for MinusOneToOne and ZeroToOne,
// 1 (near) to 0 (far) for OneToZero.
//
// Project is inline, each product through linear_exact::product; Unproject is
// compiled in the library. Nothing is checked: a point on the eye's plane
// (clip w = 0), a zero-size viewport or a singular map gives infinities or
// NaNs by the ordinary rules.

#include "linear_exact.h"
#include "linearr3.h"
#include "linearr4.h"

namespace varnolo {

/// The window coordinates of the point obj: c = proj * (model * (obj, 1))
/// (the library's map times vector, twice), then n = (c.x/c.w, c.y/c.w,
/// c.z/c.w), three divisions; window x = (n.x·0.5 + 0.5)·width + x and
/// likewise y with height and y; window z = n.z·0.5 + 0.5 for MinusOneToOne,
/// n.z itself for ZeroToOne and OneToZero. glm::project's arithmetic, and
/// glm::projectZO's for the two 0..1 ranges. c.w = 0 gives infinite or NaN
/// coordinates; a zero width or height puts every point at the viewport's
/// corner in that coordinate. Always inline: clang would otherwise call it
/// from a loop, at four times the time.
LINEAR_EXACT_ALWAYS_INLINE
inline VectorR3 Project(const VectorR3& obj, const LinearMapR4& model, const LinearMapR4& proj,
                        const VectorR4& viewport, ClipDepth depth = ClipDepth::MinusOneToOne)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const VectorR4 c = proj * (model * VectorR4(obj.x, obj.y, obj.z, 1.0));
    const double nx = c.x / c.w;
    const double ny = c.y / c.w;
    const double nz = c.z / c.w;
    const double wx = product(product(nx, 0.5) + 0.5, viewport.z) + viewport.x;
    const double wy = product(product(ny, 0.5) + 0.5, viewport.w) + viewport.y;
    const double wz = depth == ClipDepth::MinusOneToOne ? product(nz, 0.5) + 0.5 : nz;
    return VectorR3(wx, wy, wz);
}

/// The object point whose window coordinates are win, Project's inverse:
/// M = proj * model (the library's product), I = M.Inverse(); normalised
/// device coordinates n.x = ((win.x - x)/width)·2 - 1, n.y likewise with y
/// and height, n.z = win.z·2 - 1 for MinusOneToOne and win.z itself for the
/// two 0..1 ranges, n.w = 1; o = I * n, glm::unProject's arithmetic
/// (glm::unProjectZO's for the 0..1 ranges) but for the inverse, the
/// library's. Then one step of refinement: the residual r = n - proj·(model·o)
/// in double-double (exact products by Veltkamp's split and Dekker's product,
/// summed in double-double, each component rounded once), o = o + I * r. Near
/// the far plane o.w is a small difference of large terms, and the
/// refinement keeps its digits (GLM loses about log10(zFar/zNear) of them
/// there). The correction is left out when it is not finite (entries beyond
/// about 2^995 overflow the split). The result is (o.x/o.w, o.y/o.w,
/// o.z/o.w), three divisions. A zero width or height gives infinities or
/// NaNs; so does o.w = 0 (a window point that maps to infinity, such as
/// window z = 1 through an infinite perspective).
VectorR3 Unproject(const VectorR3& win, const LinearMapR4& model, const LinearMapR4& proj,
                   const VectorR4& viewport, ClipDepth depth = ClipDepth::MinusOneToOne);

} // namespace varnolo

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
