#pragma once

// The affine maps of three-space in the homogeneous 4x4 form, and back.
//
// Kept apart so that linearr3.h and linearr4.h do not depend on each other.
// Both conversions only copy entries: no arithmetic, so nothing here can
// round differently under any flags, and nothing needs compiling. The mixed
// products are the 4x4 operations on a converted operand.

#include "linearr3.h"
#include "linearr4.h"

namespace varnolo {

/// The 4x4 map of A: rows 1 to 3 are [L t], row 4 is (0, 0, 0, 1), so that it
/// maps the homogeneous point (p, 1) to (A·p, 1).
inline LinearMapR4 ToLinearMapR4(const AffineMapR3& A)
{
    return LinearMapR4(A.m11, A.m21, A.m31, 0.0, A.m12, A.m22, A.m32, 0.0, A.m13, A.m23, A.m33, 0.0,
                       A.m14, A.m24, A.m34, 1.0);
}

/// The affine map of rows 1 to 3 of M. Row 4 is not read: a map whose row 4 is
/// not (0, 0, 0, 1), a projection for instance, loses it unchecked.
inline AffineMapR3 ToAffineMapR3(const Matrix4x4& M)
{
    return AffineMapR3(M.m11, M.m21, M.m31, M.m12, M.m22, M.m32, M.m13, M.m23, M.m33, M.m14, M.m24,
                       M.m34);
}

/// The mixed products of a 4x4 map and an affine map, as 4x4 maps: the bits of
/// M * ToLinearMapR4(A) and ToLinearMapR4(A) * M, row 4 of A's 4x4 form
/// (0, 0, 0, 1) included in the sums, so that an infinite or NaN entry meets
/// its zeros as it would in the converted product.
/// @{
inline LinearMapR4 operator*(const LinearMapR4& M, const AffineMapR3& A)
{
    return M * ToLinearMapR4(A);
}
inline LinearMapR4 operator*(const AffineMapR3& A, const LinearMapR4& M)
{
    return ToLinearMapR4(A) * M;
}
/// @}

/// The homogeneous image (L·p + w·t, w) of v = (p, w): the bits of
/// ToLinearMapR4(A) * v, component i ((m_i1·x + m_i2·y) + m_i3·z) + m_i4·w
/// and the fourth ((0·x + 0·y) + 0·z) + 1·w, which is w but for the sign of a
/// zero w, and a NaN where x, y or z is infinite or NaN.
inline VectorR4 operator*(const AffineMapR3& A, const VectorR4& v);

} // namespace varnolo

#include "detail/linear_homogeneous_forms.h"

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
