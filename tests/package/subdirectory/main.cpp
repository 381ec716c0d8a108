/*
 * Mixes both include path forms; exits 0 when w is 1.
 */
#include <linearr3.h>
#include <varnolo/linearr4.h>
#include <varnolo/quaternion.h>

int main()
{
    const VectorR4 p(VectorR3(1.0, 2.0, 3.0), 1.0);
    return p.w == 1.0 ? 0 : 1;
}
