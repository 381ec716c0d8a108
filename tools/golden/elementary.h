#pragma once

// The elementary functions of the library under test: the C library's for
// the default library, the library's own when the portable library's users
// get VARNOLO_PORTABLE_MATH. The tool's C.* lines and the angles it turns
// into sines and cosines go through these, so that each golden file records
// the functions its library calls.

#include <cmath>

#if defined(VARNOLO_PORTABLE_MATH)
#include "portable_math.h"

namespace elementary {
using portable_math::atan2;
using portable_math::cos;
using portable_math::exp;
using portable_math::log;
using portable_math::sin;
using portable_math::tan;
} // namespace elementary
#else
namespace elementary {
using std::atan2;
using std::cos;
using std::exp;
using std::log;
using std::sin;
using std::tan;
} // namespace elementary
#endif
