#pragma once

// The library's operations over whole arrays. They are compiled once, in the
// library with its exact flags, and each call runs the widest vector unit the
// processor has (SSE2, AVX2 or AVX-512 on x86-64, picked once when the
// program starts), several elements per register. Element for element they
// give the bits of the single operation they name, whatever the processor:
// only the speed depends on it.
//
// out may be the same array as in (the operation is then done in place), but
// must not overlap it otherwise. count = 0 does nothing; the pointers are
// then not read.

#include "linearr3.h"
#include "linearr4.h"

#include <cstddef>

namespace varnolo {

/// out[k] = A * in[k] for k < count: component i is
/// ((m_i1·x + m_i2·y) + m_i3·z) + m_i4·w, the bits of LinearMapR4 * VectorR4.
void TransformArray(const LinearMapR4& A, const VectorR4* in, VectorR4* out, std::size_t count);

/// out[k] = A * in[k] for any 3x3 map: component i is (m_i1·x + m_i2·y) +
/// m_i3·z, the bits of Matrix3x3 * VectorR3.
void TransformArray(const Matrix3x3& A, const VectorR3* in, VectorR3* out, std::size_t count);

/// out[k] = A * in[k], the points moved by the affine map: component i is
/// ((m_i1·x + m_i2·y) + m_i3·z) + m_i4, the bits of AffineMapR3 * VectorR3.
void TransformPoints(const AffineMapR3& A, const VectorR3* in, VectorR3* out, std::size_t count);

/// out[k] = A.TransformDirection(in[k]), the linear part alone: component i
/// is (m_i1·x + m_i2·y) + m_i3·z.
void TransformDirections(const AffineMapR3& A, const VectorR3* in, VectorR3* out,
                         std::size_t count);

/// out[k] = in[k] normalised as VectorR3::Normalize does it: each component
/// times r = 1/sqrt((x·x + y·y) + z·z). A zero vector becomes NaNs.
void NormalizeArray(const VectorR3* in, VectorR3* out, std::size_t count);

} // namespace varnolo

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
