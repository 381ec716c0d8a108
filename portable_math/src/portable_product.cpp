// The public elementary functions: each calls the copy built with the
// error-free product this process uses (portable_product.h).

#include "portable_product.h"

#include <portable_math.h>

#if defined(VARNOLO_PRODUCT_AT_RUN_TIME)
#include <cstdlib>
#include <cstring>
#endif

namespace varnolo {
namespace portable_math {

namespace {

#if defined(VARNOLO_PRODUCT_AT_RUN_TIME)
// Whether the processor has FMA, read once as the process starts.
// VARNOLO_PORTABLE_PRODUCT=split keeps Dekker's product, for the tests that
// compare the two. A constant of namespace scope rather than a function-local
// static: each call then costs one test of a byte, where the static's guard
// kept the call to the chooser and the argument in memory (0.8 ns a call, a
// sixth of exp's time). Calls made before it is initialised (from other
// static initialisers) read false and take the split copy, which gives the
// same bits.
bool chooseFused()
{
    const char* forced = std::getenv("VARNOLO_PORTABLE_PRODUCT");
    if (forced != nullptr && std::strcmp(forced, "split") == 0) {
        return false;
    }
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0;
}

const bool kUseFused = chooseFused();

bool useFused()
{
    return kUseFused;
}
#define VARNOLO_CALL(f, ...)                                                                       \
    (useFused() ? fused_product::f(__VA_ARGS__) : split_product::f(__VA_ARGS__))
#else
#define VARNOLO_CALL(f, ...) VARNOLO_PRODUCT_PATH::f(__VA_ARGS__)
#endif

} // namespace

double sin(double x)
{
    return VARNOLO_CALL(sin, x);
}

double cos(double x)
{
    return VARNOLO_CALL(cos, x);
}

double tan(double x)
{
    return VARNOLO_CALL(tan, x);
}

double atan2(double y, double x)
{
    return VARNOLO_CALL(atan2, y, x);
}

double exp(double x)
{
    return VARNOLO_CALL(exp, x);
}

double log(double x)
{
    return VARNOLO_CALL(log, x);
}

const char* ProductPath()
{
#if defined(VARNOLO_PRODUCT_AT_RUN_TIME)
    return useFused() ? "fused" : "split";
#elif defined(VARNOLO_FUSED_PRODUCT)
    return "fused";
#else
    return "split";
#endif
}

} // namespace portable_math
} // namespace varnolo
