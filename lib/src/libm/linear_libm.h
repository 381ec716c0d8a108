#pragma once

// The elementary functions the library's sources call. The default library
// calls the C library's, whose last bits differ between C libraries; the
// portable library, compiled with VARNOLO_PORTABLE_MATH defined, calls the
// library's own (portable_math.h), which give the same bits on every target.
// sqrt is correctly rounded everywhere and stays the C library's in both.

#if defined(VARNOLO_PORTABLE_MATH)
#include "portable_math.h"

namespace varnolo {
namespace linear_libm {
using portable_math::atan2;
using portable_math::cos;
using portable_math::exp;
using portable_math::log;
using portable_math::sin;
using portable_math::tan;
} // namespace linear_libm
} // namespace varnolo
#else
#include <cmath>

namespace varnolo {
namespace linear_libm {
using std::atan2;
using std::cos;
using std::exp;
using std::log;
using std::sin;
using std::tan;
} // namespace linear_libm
} // namespace varnolo
#endif
