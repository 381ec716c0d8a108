#pragma once

// The library's own elementary functions in double precision.
//
// Each gives the same bits on every target: it is built from IEEE-754 binary64
// +, -, *, / rounded to nearest and from integer operations, in a fixed order,
// with no wider format and no call into the C library. A fused multiply-add
// appears only as the error term of an exact product, where the processor has
// one: Dekker's product gives the same double without it (ProductPath below).
// The results are rounded to nearest: each function first evaluates in
// double-double with a bound on its error and, where that bound does not
// decide the rounding, evaluates again with far more bits (see each source).
// A NaN argument gives a NaN; the sign and payload of a NaN result are not
// promised.

namespace varnolo {
/// The correctly rounded elementary functions of the portable library.
namespace portable_math {

/// sin x, correctly rounded. sin(+-0) = +-0; +-inf gives NaN.
double sin(double x);

/// cos x, correctly rounded. cos(+-0) = 1; +-inf gives NaN.
double cos(double x);

/// tan x, correctly rounded. tan(+-0) = +-0; +-inf gives NaN.
double tan(double x);

/// The angle of the point (x, y) in [-pi, pi], correctly rounded; zeros and
/// infinities give the C99 Annex F values (atan2(+-0, -0) = +-pi,
/// atan2(+-0, +0) = +-0, atan2(+-inf, -inf) = +-3pi/4, ...).
double atan2(double y, double x);

/// e^x, correctly rounded. exp(-inf) = +0, exp(+inf) = +inf; overflows to +inf
/// above about 709.78, underflows through the subnormals to +0 below about -745.13.
double exp(double x);

/// The natural logarithm, correctly rounded. log(+-0) = -inf, log(+inf) = +inf,
/// log(1) = +0; a negative argument (-inf included) gives NaN.
double log(double x);

/// The error-free product the functions above use in this process: "fused" (one
/// fused multiply-add) where the processor has it, else "split" (Dekker's
/// product). Their results are the same either way. On x86-64 the choice is
/// made at the first call, and VARNOLO_PORTABLE_PRODUCT=split in the
/// environment keeps Dekker's product.
const char* ProductPath();

} // namespace portable_math
} // namespace varnolo

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
