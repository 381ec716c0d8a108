/*
 * Derives the six planes of a view frustum from the rows of a view-projection matrix. Each clip
 * bound becomes a sum or difference of rows, scaled to a unit normal and pointing inward. The
 * depth convention affects only Near and Far.
 */
#include "linear_geometry.h"

#include <cmath>

namespace varnolo {

namespace {

VectorR4 row(const Matrix4x4& m, int i)
{
    switch (i) {
    case 1:
        return VectorR4(m.m11, m.m12, m.m13, m.m14);
    case 2:
        return VectorR4(m.m21, m.m22, m.m23, m.m24);
    case 3:
        return VectorR4(m.m31, m.m32, m.m33, m.m34);
    default:
        return VectorR4(m.m41, m.m42, m.m43, m.m44);
    }
}

// The plane divided by the length of its normal; a zero normal is kept.
VectorR4 normalized(const VectorR4& q)
{
    const double lengthSq = (q.x * q.x + q.y * q.y) + q.z * q.z;
    if (lengthSq == 0.0) {
        return q;
    }
    // w is scaled too, so the plane stays put and its value at a point becomes a signed distance:
    // (0, 0, 2, 6) gives (0, 0, 1, 3).
    const double r = 1.0 / std::sqrt(lengthSq);
    return VectorR4(q.x * r, q.y * r, q.z * r, q.w * r);
}

} // namespace

Frustum& Frustum::Set(const LinearMapR4& viewProjection, ClipDepth depth)
{
    const VectorR4 r1 = row(viewProjection, 1);
    const VectorR4 r2 = row(viewProjection, 2);
    const VectorR4 r3 = row(viewProjection, 3);
    const VectorR4 r4 = row(viewProjection, 4);
    // Clip x >= -w means (r4 + r1)·p >= 0; x <= w gives r4 - r1.
    planes[Left] = normalized(r4 + r1);
    planes[Right] = normalized(r4 - r1);
    planes[Bottom] = normalized(r4 + r2);
    planes[Top] = normalized(r4 - r2);
    switch (depth) {
    case ClipDepth::ZeroToOne:
        planes[Near] = normalized(r3);
        planes[Far] = normalized(r4 - r3);
        break;
    case ClipDepth::OneToZero:
        // Near lies at z = w here, so the ZeroToOne planes swap.
        planes[Near] = normalized(r4 - r3);
        planes[Far] = normalized(r3);
        break;
    case ClipDepth::MinusOneToOne:
    default:
        planes[Near] = normalized(r4 + r3);
        planes[Far] = normalized(r4 - r3);
        break;
    }
    return *this;
}

} // namespace varnolo
