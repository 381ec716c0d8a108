#pragma once

// An affine map times a homogeneous vector in lanes where the program has
// them; linear_homogeneous.h states its arithmetic, and the lanes give those
// bits. Included at the end of linear_homogeneous.h.

namespace varnolo {

inline VectorR4 operator*(const AffineMapR3& A, const VectorR4& v)
{
#if LINEAR_EXACT_LANES
    // Lane i is row i of that sum, the columns of the 4x4 form read entry
    // by entry.
    LINEAR_EXACT_SUMS
    using namespace linear_exact;
#if LINEAR_EXACT_LANES4
    const Lanes4 r = laneSum(Lanes4{A.m11, A.m21, A.m31, 0.0}, Lanes4{A.m12, A.m22, A.m32, 0.0},
                             Lanes4{A.m13, A.m23, A.m33, 0.0}, Lanes4{A.m14, A.m24, A.m34, 1.0},
                             v.x, v.y, v.z, v.w);
    return VectorR4(r[0], r[1], r[2], r[3]);
#else
    const Lanes2 r12 = laneSum(Lanes2{A.m11, A.m21}, Lanes2{A.m12, A.m22}, Lanes2{A.m13, A.m23},
                               Lanes2{A.m14, A.m24}, v.x, v.y, v.z, v.w);
    const Lanes2 r34 = laneSum(Lanes2{A.m31, 0.0}, Lanes2{A.m32, 0.0}, Lanes2{A.m33, 0.0},
                               Lanes2{A.m34, 1.0}, v.x, v.y, v.z, v.w);
    return VectorR4(r12[0], r12[1], r34[0], r34[1]);
#endif
#else
    return ToLinearMapR4(A) * v;
#endif
}

} // namespace varnolo
