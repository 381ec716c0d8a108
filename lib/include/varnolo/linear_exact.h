#pragma once

// The one helper that lets the library's headers sum products inline.
//
// Inline code is compiled with the including program's flags, and those may
// fuse a·b + c into a single rounding (g++ with -mfma or -march=native, and
// on aarch64 always; clang with its default contraction; -ffp-contract=fast,
// under which clang also ignores `#pragma clang fp contract(off)`), which
// would change the last bit of results that the library fixes.
//
// Where the target has no fused instruction (x86 without FMA or FMA4) no
// compiler can fuse anything, so product is the plain product.
//
// Elsewhere product(a, b) goes through negativeZero, -0.0 read from the
// compiled library, a value the including program's compiler cannot know,
// in one of two forms with the same bits.
//
// Where the compiler emits the target's fused multiply-add for it, product
// is that one instruction, fma(a, b, negativeZero) (__builtin_fma with clang
// for FMA on x86 and for aarch64; the FMA intrinsics in the lanes below, with
// both compilers): a·b exactly, plus -0, rounded once, which is a·b rounded.
// A non-zero product is not changed by adding -0 before its one rounding, so
// underflow (to a subnormal, or to a zero of the product's sign), overflow
// and NaN come out as for a·b; an exact zero keeps its sign, since +0 + -0 is
// +0 and -0 + -0 is -0 in round-to-nearest. It is one instruction whatever
// the program's contraction setting, -ffp-contract=off included.
//
// Otherwise product is a·b + negativeZero. a·b feeds only that sum, so it is
// either rounded on its own and then added to -0, which gives it back
// unchanged, or fused into it, and a·b - 0 rounded once is a·b rounded: the
// same bits either way. Where the compiler fuses (g++ by default) this costs
// nothing, the fused instruction replacing the multiply; with contraction off
// it costs one add per product.
//
// Either way the result is not a product, so no compiler fuses it into the
// sum that follows, and unlike an asm statement on each product it leaves
// the code open to the vectoriser: a loop around it is vectorised as any
// other.
//
// The headers form every product through it, not only those they sum
// themselves: a bare product that an inline operation returns or stores
// (s * v, v / s, a normalised vector) is, once inlined, one multiply in the
// program's own expression, and its compiler fuses it into the sum that
// receives it (a + s * b), which is also the library's operator. Rounded
// here, what the operation hands on is a sum, which nothing can fuse.
//
// Two builds of the including program cannot keep the bits, and say so here:
// - x87 arithmetic (i386 without SSE2 maths) keeps intermediates in 80 bits
//   and rounds them twice, so the inline code would give other bits: an error
//   that names the flags that give SSE2 arithmetic.
// - -ffast-math and -Ofast link start-up code (g++ and clang alike) that sets
//   flush-to-zero and denormals-are-zero for the whole process, so subnormal
//   inputs read as 0 and subnormal results become 0 in the library's own
//   compiled code too, which no header can undo; and they let the compiler
//   reassociate the inline sums (dot products, norms, 3x3 and 4x4
//   determinants, a 4x4 map times a vector). A warning, which defining
//   LINEAR_EXACT_ACCEPT_FAST_MATH before the first include silences.

#include "detail/exact_products.h"

/// Every name of the library. Each header also brings them into the global
/// namespace, unless the program defines VARNOLO_NO_GLOBAL_NAMES before its
/// first include of the library.
namespace varnolo {

/// The products that no compiler can fuse into the sum that follows, and the
/// helpers the inline operations share.
namespace linear_exact {

/// a·b, rounded on its own whatever the including program's flags.
inline double product(double a, double b)
{
    return laneProducts(a, b);
}

} // namespace linear_exact

} // namespace varnolo

#include "detail/lanes.h"

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
