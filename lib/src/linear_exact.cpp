#include "linear_exact.h"

namespace linear_exact {

// Defined whatever this file's own flags, since a program built for a target
// with fused multiply-adds reads it from a library built without them.
extern const double negativeZero;
const double negativeZero = -0.0;

// 1.0, which programs compiled against earlier headers multiplied their
// products by; kept so that they still link.
extern const double unity;
const double unity = 1.0;

} // namespace linear_exact
