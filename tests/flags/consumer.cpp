// A program that uses every public header's inline code, compiled by the
// consumer-flags test with the flags under test.
#include "linearr3.h"
#include "linearr4.h"
#include "math_constants.h"

int main()
{
    const VectorR3 u(1.0, 2.0, 3.0);
    const VectorR4 v(1.0, 2.0, 3.0, 4.0);
    return (u ^ u) + (v ^ v) > EulerNumber ? 0 : 1;
}
