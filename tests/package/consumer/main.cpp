// A program outside the tree that uses the installed library. It prints
// results as hexadecimal doubles so that a test can compare every bit.
//
// The cancelling cases are chosen so that contracting any of their products
// into a fused multiply-add would change the result from 0 to ±2^-60: they
// show that the consumer's own flags do not reach the library's arithmetic.

#include <linearr3.h>
#include <math_constants.h>

#include <cstdio>
#include <iostream>

void printFourDimensionalResults();

namespace {

// Keeps the compiler from folding inline code over constants, so that it is
// compiled with the consumer's flags like any other code of the consumer.
double runtime(double v)
{
    volatile double held = v;
    return held;
}

// Each component read on its own, so that equal values cannot be merged into
// one product either.
VectorR3 runtimeVector(double x, double y, double z)
{
    return VectorR3(runtime(x), runtime(y), runtime(z));
}

void print(const char* name, double v)
{
    std::printf("%s %a\n", name, v);
}

void print(const char* name, const VectorR3& v)
{
    std::printf("%s %a %a %a\n", name, v.x, v.y, v.z);
}

} // namespace

int main()
{
    // 1 + 2^-30: its square 1 + 2^-29 + 2^-60 is not a double.
    const double near1 = 1.0 + 0x1p-30;

    print("golden_ratio", GoldenRatio);
    print("euler_number", EulerNumber);
    print("log_two", LogTwo);
    print("square", Square(runtime(near1)));
    print("max_tie", Max(runtime(0.0), runtime(-0.0)));

    const VectorR3 a = runtimeVector(1.5, -2.0, 0.25);
    const VectorR3 b = runtimeVector(0.5, 4.0, -3.0);
    print("dot", a ^ b);
    print("sum", a + b);
    VectorR3 cross = a;
    cross *= b;
    print("cross", cross);

    print("dot_cancelling", runtimeVector(near1, near1, 0.0) ^ runtimeVector(near1, -near1, 0.0));
    VectorR3 crossCancelling = runtimeVector(near1, near1, 1.0);
    crossCancelling *= runtimeVector(near1, near1, 1.0);
    print("cross_cancelling", crossCancelling);
    const LinearMapR3 cancelling(runtime(1.0), runtime(0.0), runtime(0.0), runtime(0.0),
                                 runtime(near1), runtime(near1), runtime(0.0), runtime(near1),
                                 runtime(near1));
    print("determinant_cancelling", cancelling.Determinant());

    // Both divide by multiplying with the reciprocal 1/5 = 0.2000000000000000111.
    const VectorR3 v = runtimeVector(0.0, 3.0, 4.0);
    print("quotient", v / runtime(5.0));
    VectorR3 unit = v;
    unit.Normalize();
    print("normalized", unit);

    std::cout << "text " << a << '\n' << std::flush;

    // cos of 1.5707963267948968, the double just above pi/2, is
    // -1.6081226496766364922e-16: correctly rounded -0x1.72cece675d1fdp-53,
    // glibc's cos gives -0x1.72cece675d1fcp-53. The portable library's users
    // get its own functions, and with them VARNOLO_PORTABLE_MATH.
    VectorR3 quarterTurn = runtimeVector(1.0, 0.0, 0.0);
    quarterTurn.Rotate(runtime(1.5707963267948968), runtimeVector(0.0, 0.0, 1.0));
    print("quarter_turn", quarterTurn);
#if defined(VARNOLO_PORTABLE_MATH)
    std::puts("elementary_functions portable");
#else
    std::puts("elementary_functions c_library");
#endif

    printFourDimensionalResults();
    return 0;
}
