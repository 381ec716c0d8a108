#include "linear_exact.h"

namespace varnolo {
namespace linear_exact {

// Defined whatever this file's own flags, since a program built for a target
// with fused multiply-adds reads it from a library built without them.
extern const double negativeZero;
const double negativeZero = -0.0;

} // namespace linear_exact
} // namespace varnolo

// Kept so that programs compiled against earlier headers still link: the
// same -0.0 under its name from before the library's namespace, and 1.0,
// which programs compiled against still earlier headers multiplied their
// products by.
namespace linear_exact {

extern const double negativeZero;
const double negativeZero = -0.0;

extern const double unity;
const double unity = 1.0;

} // namespace linear_exact
