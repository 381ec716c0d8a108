#pragma once

// Rays, planes and view volumes of three-space: reflection and refraction of
// a direction, where a ray meets a plane, and a view frustum's six planes
// with the tests a culling loop runs.
//
// Everything here but the frustum's construction is inline; each product
// goes through linear_exact::product, so no compiler can fuse it into the sum
// that follows, whatever the including program's flags. Dot products are
// VectorR3's own: (a.x·b.x + a.y·b.y) + a.z·b.z.

#include "linear_exact.h"
#include "linearr3.h"
#include "linearr4.h"

#include <cmath>

namespace varnolo {

/// The direction i mirrored in the plane of unit normal n: with d = n ^ i and
/// t = d + d, component k is i_k - t·n_k. The meaning of GLM's reflect
/// (i - 2(n·i)n); n is not normalised here, so a normal of another length
/// scales the reflected part by its squared length.
inline VectorR3 Reflect(const VectorR3& i, const VectorR3& n)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const double d = n ^ i;
    const double t = d + d;
    return VectorR3(i.x - product(t, n.x), i.y - product(t, n.y), i.z - product(t, n.z));
}

/// The unit direction i refracted through the surface of unit normal n (n
/// facing i, so n ^ i <= 0) with eta the ratio of the refractive indices
/// (from over to). GLM's refract: d = n ^ i, k = 1 - (eta·eta)·(1 - d·d); if
/// k >= 0, s = eta·d + sqrt(k) and component j is eta·i_j - s·n_j; otherwise
/// (total internal reflection) the zero vector (0, 0, 0), as GLM gives. A NaN
/// k (a NaN input) also gives the zero vector.
inline VectorR3 Refract(const VectorR3& i, const VectorR3& n, double eta)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const double d = n ^ i;
    const double k = 1.0 - product(product(eta, eta), 1.0 - product(d, d));
    if (!(k >= 0.0)) {
        return VectorR3();
    }
    const double s = product(eta, d) + std::sqrt(k);
    return VectorR3(product(eta, i.x) - product(s, n.x), product(eta, i.y) - product(s, n.y),
                    product(eta, i.z) - product(s, n.z));
}

/// Whether the ray origin + t·direction, t > 0, meets the plane through
/// planePoint with normal planeNormal (of any non-zero length); if it does,
/// distance becomes that t, otherwise distance is left as it was. With
/// d = direction ^ planeNormal, t = ((planePoint - origin) ^ planeNormal) / d,
/// one division; the ray hits when 0 < t < infinity. So, as GLM's
/// intersectRayPlane: a ray pointing away from the plane (t < 0) and one
/// starting on it (t = ±0) miss; a ray parallel to the plane (d = 0) misses,
/// its t being infinite or, lying in the plane, NaN. Unlike GLM there is no
/// threshold on |d| (GLM treats |d| <= 2.2e-16 as parallel, whatever the
/// lengths): a ray barely off parallel hits wherever its t is finite. NaN
/// anywhere misses.
inline bool IntersectRayPlane(const VectorR3& origin, const VectorR3& direction,
                              const VectorR3& planePoint, const VectorR3& planeNormal,
                              double& distance)
{
    const double d = direction ^ planeNormal;
    const double t = ((planePoint - origin) ^ planeNormal) / d;
    if (t > 0.0 && t < INFINITY) {
        distance = t;
        return true;
    }
    return false;
}

/// The view volume of a view-projection map M (projection times view, as a
/// program uploads it): the points p whose clip coordinates c = M·(p, 1) have
/// -c.w <= c.x <= c.w, -c.w <= c.y <= c.w, and c.z within the depth range
/// (-c.w..c.w for MinusOneToOne, 0..c.w for ZeroToOne and OneToZero).
///
/// planes holds six planes (a, b, c, d), in the order left, right, bottom,
/// top, near, far, each facing inwards: a point p is on the inner side of one
/// when ((a·p.x + b·p.y) + c·p.z) + d >= 0. With r1 to r4 the rows of M, the
/// planes before normalising are r4 + r1, r4 - r1, r4 + r2, r4 - r2, then
/// near and far: r4 + r3 and r4 - r3 (MinusOneToOne), r3 and r4 - r3
/// (ZeroToOne), r4 - r3 and r3 (OneToZero). Each is then divided by the
/// length of its normal (a, b, c), ((a·a + b·b) + c·c) under a square root,
/// as one reciprocal times the four entries, so that a plane's value at p is
/// the signed distance of p from it. A plane whose normal is zero (the far
/// plane of an infinite perspective, (0, 0, 0, d)) is kept as it is: it holds
/// every point when d >= 0, none when d < 0.
///
/// The tests read the planes in their order and say whether the point, sphere
/// or box may be inside (always inline: clang would otherwise call them from a
/// culling loop, at four times the time): a point exactly on a plane (value 0, -0 included)
/// counts as inside, and a NaN value, from a NaN point, radius or plane,
/// counts as outside.
class Frustum {
public:
    /// The index of each plane in planes.
    enum { Left, Right, Bottom, Top, Near, Far };
    /// The six planes (a, b, c, d), facing inwards, normalised as said above.
    VectorR4 planes[6];

    /// Six zero planes, each holding every point.
    Frustum() = default;
    /// The frustum of viewProjection, as Set gives it.
    explicit Frustum(const LinearMapR4& viewProjection, ClipDepth depth = ClipDepth::MinusOneToOne)
    {
        Set(viewProjection, depth);
    }

    /// Becomes the frustum of viewProjection; returns it.
    Frustum& Set(const LinearMapR4& viewProjection, ClipDepth depth = ClipDepth::MinusOneToOne);

    /// The value of plane k at p: ((a·p.x + b·p.y) + c·p.z) + d.
    LINEAR_EXACT_ALWAYS_INLINE
    double Distance(int k, const VectorR3& p) const
    {
        LINEAR_EXACT_SUMS
        using linear_exact::product;
        const VectorR4& q = planes[k];
        return ((product(q.x, p.x) + product(q.y, p.y)) + product(q.z, p.z)) + q.w;
    }

    /// Whether every plane's value at p is >= 0.
    LINEAR_EXACT_ALWAYS_INLINE
    bool Contains(const VectorR3& p) const
    {
        bool inside = true;
        for (int k = 0; k < 6; ++k) {
            inside &= Distance(k, p) >= 0.0;
        }
        return inside;
    }

    /// Whether every plane's value at center is >= -radius: true for a sphere
    /// inside or crossing the frustum, and for some near its edges and corners
    /// that miss it (the usual conservative test). A negative radius shrinks
    /// the test.
    LINEAR_EXACT_ALWAYS_INLINE
    bool IntersectsSphere(const VectorR3& center, double radius) const
    {
        const double limit = -radius;
        bool inside = true;
        for (int k = 0; k < 6; ++k) {
            inside &= Distance(k, center) >= limit;
        }
        return inside;
    }

    /// Whether, for every plane, the corner of the box [min, max] farthest
    /// along the plane's normal (max.x where a >= 0, else min.x, and so on)
    /// has a value >= 0: true for a box inside or crossing the frustum, and for
    /// some near its edges that miss it. A box with min > max in some
    /// component is tested through those corners all the same.
    LINEAR_EXACT_ALWAYS_INLINE
    bool IntersectsBox(const VectorR3& min, const VectorR3& max) const
    {
        bool inside = true;
        for (int k = 0; k < 6; ++k) {
            const VectorR4& q = planes[k];
            const VectorR3 corner(q.x >= 0.0 ? max.x : min.x, q.y >= 0.0 ? max.y : min.y,
                                  q.z >= 0.0 ? max.z : min.z);
            inside &= Distance(k, corner) >= 0.0;
        }
        return inside;
    }
};

} // namespace varnolo

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
