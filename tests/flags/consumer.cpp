// A program that uses every public header's inline code, compiled by the
// consumer-flags test with the flags under test.
#include "linearr3.h"
#include "linearr4.h"
#include "math_constants.h"
#include "quaternion.h"

int main()
{
    const VectorR3 u(1.0, 2.0, 3.0);
    const VectorR4 v(1.0, 2.0, 3.0, 4.0);
    const Quaternion q(0.5, 0.5, 0.5, 0.5);
    return (u ^ u) + (v ^ v) + ((q * q) * u).x + q.ToRotationMap().m11 > EulerNumber ? 0 : 1;
}
