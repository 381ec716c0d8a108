/*
 * Forwards each call unchanged to one of two math namespaces; VARNOLO_PORTABLE_MATH picks which
 * when this unit is built, so the choice cannot change at run time.
 */
#include "elementary.h"

#if defined(VARNOLO_PORTABLE_MATH)
#include "portable_math.h"

namespace chosen = portable_math;
#else
#include <cmath>

namespace chosen = std;
#endif

double elementary::sin(double x)
{
    return chosen::sin(x);
}

double elementary::cos(double x)
{
    return chosen::cos(x);
}

double elementary::tan(double x)
{
    return chosen::tan(x);
}

double elementary::atan2(double y, double x)
{
    return chosen::atan2(y, x);
}

double elementary::exp(double x)
{
    return chosen::exp(x);
}

double elementary::log(double x)
{
    return chosen::log(x);
}
