/*
 * Records the library's scalar constants, its small helpers and the elementary functions it relies
 * on, one Record line per evaluation. For the functions, a fixed table of edge values comes first
 * and random arguments follow, with one index running through both. Changing the length of a table
 * therefore renumbers the random cases behind it.
 */
#include "cases.h"

#include "elementary.h"
#include "inputs.h"
#include "math_constants.h"

#include <cmath>

namespace {

// Base count for the random part; the trigonometric functions and atan2 use four times as many,
// 192.
const int kRandom = 48;

void addConstants(Record& out)
{
    // The table is local, so the values are copied when the function runs. The name is stored
    // beside each value because it becomes the operation name of the line.
    struct Named {
        const char* name;
        double value;
    };
    // This tool's own copies, initialised like the library's at start-up.
    const Named constants[] = {
        {"NotANumber", NotANumber},
        {"EulerNumber", EulerNumber},
        {"GoldenRatio", GoldenRatio},
        {"GoldenRatioInverse", GoldenRatioInverse},
        {"HalfRootThree", HalfRootThree},
        {"LogTwo", LogTwo},
        {"InvLogTwo", InvLogTwo},
        {"LogPi", LogPi},
        {"RootTwo", RootTwo},
        {"InvRootTwo", InvRootTwo},
        {"RootThree", RootThree},
        {"InvRootTwoPi", InvRootTwoPi},
    };
    for (const Named& c : constants) {
        out.line(c.name, 0, "", fields(c.value));
    }
}

void addHelpers(Record& out)
{
    {
        // Signed zeros and NaN appear in both argument orders, since a comparison cannot separate
        // them and the result may depend on which one comes first.
        const double pairs[][2] = {
            {1.0, 2.0},   {2.0, 1.0}, {3.0, 3.0}, {0.0, -0.0},
            {-0.0, 0.0},  {2.0, NAN}, {NAN, 2.0}, {-INFINITY, INFINITY},
            {1e-5, 1e-5},
        };
        int i = 0;
        for (const auto& p : pairs) {
            out.line("Max", i++, fields(p[0], p[1]), fields(Max(p[0], p[1])));
        }
        Inputs in("Max");
        for (int k = 0; k < kRandom; ++k) {
            const double a = in.any();
            // Half of the pairs are ties, and a tie uses no second value from in.any().
            const double b = in.coin() ? a : in.any();
            out.line("Max", i++, fields(a, b), fields(Max(a, b)));
        }
    }
    {
        // 1e200 squared overflows to infinity and 1e-200 squared underflows to zero, which covers
        // both ends of the range.
        const double specials[] = {-3.0, 0.0, -0.0, NAN, INFINITY, 1e200, 1e-200};
        int i = 0;
        for (double x : specials) {
            out.line("Square", i++, fields(x), fields(Square(x)));
        }
        Inputs in("Square");
        for (int k = 0; k < kRandom; ++k) {
            const double x = in.any();
            out.line("Square", i++, fields(x), fields(Square(x)));
        }
    }
}

// The C library functions the library calls, on the kinds of argument it
// passes them, so that a platform whose functions round differently shows
// up here by name and input rather than only inside an operation.
void addCLibrary(Record& out)
{
    // These are doubles near the true values, so sin(pi) is about 1.22e-16 and not zero.
    const double pi = 3.141592653589793;
    const double twoPi = 6.283185307179586;
    const double halfPi = 1.5707963267948966;
    {
        const double specials[] = {0.0, -0.0, halfPi, -halfPi, pi,       -pi, twoPi, 0.5,    -0.5,
                                   4.0, 0.25, 0.75,   1.0,     INFINITY, NAN, 1e22,  0x1p-30};
        for (const char* name : {"sin", "cos", "tan"}) {
            const std::string op = std::string("C.") + name;
            Inputs in(op.c_str());
            int i = 0;
            // Captures i by reference, so the three loops below share one numbering: 17 special
            // values, 192 angles and 48 scaled values give indices 0 to 256 for each function.
            auto one = [&](double x) {
                // Passing the argument through opaque keeps a constant from being folded at
                // compile time, so the line records what the function returns at run time.
                const double y = opaque(x);
                // Only the first letter is tested and anything but s or c goes to tan, so another
                // name in the list needs its own branch.
                const double r = name[0] == 's'   ? elementary::sin(y)
                                 : name[0] == 'c' ? elementary::cos(y)
                                                  : elementary::tan(y);
                out.line(op, i++, fields(x), fields(r));
            };
            for (double x : specials) {
                one(x);
            }
            for (int k = 0; k < 4 * kRandom; ++k) {
                one(in.angle());
            }
            for (int k = 0; k < kRandom; ++k) {
                // Sizes from about 2^-30 to 2^30 reach arguments many turns away from zero, where
                // reducing the angle matters.
                one(in.scaled(-30, 30));
            }
        }
    }
    {
        // The sign of a zero selects the result: atan2(0.0, -1.0) is pi, atan2(-0.0, -1.0) is -pi,
        // and atan2(0.0, -0.0) is pi although both arguments are zero.
        const double pairs[][2] = {
            {0.0, 1.0},
            {0.0, -1.0},
            {-0.0, -1.0},
            {0.0, 0.0},
            {0.0, -0.0},
            {2.0, 0.0},
            {0.0, -2.0},
            {1.0, 1.0},
            {2.0, -2.0},
            {INFINITY, 1.0},
            {1.0, -INFINITY},
            {NAN, 1.0},
            {1.2246467991473532e-16, -2.0},
            {1.4142135623730951, 1.0},
        };
        Inputs in("C.atan2");
        int i = 0;
        for (const auto& p : pairs) {
            out.line("C.atan2", i++, fields(p[0], p[1]),
                     fields(elementary::atan2(opaque(p[0]), opaque(p[1]))));
        }
        for (int k = 0; k < 4 * kRandom; ++k) {
            // The library passes a non-negative first argument (a length) and
            // a trace-like second one; both signs are covered all the same.
            const double y = in.coin() ? std::fabs(in.ordinary()) : in.finite();
            const double x = in.finite();
            out.line("C.atan2", i++, fields(y, x), fields(elementary::atan2(opaque(y), opaque(x))));
        }
    }
    {
        // 700 still gives a finite result, 710 overflows to infinity, and -745 lands among the
        // smallest subnormal numbers.
        const double specials[] = {1.0,   0.0,   -0.0,   -1.0,  0.5,      2.0,       10.0,
                                   -10.0, 700.0, -745.0, 710.0, INFINITY, -INFINITY, NAN};
        Inputs in("C.exp");
        int i = 0;
        for (double x : specials) {
            out.line("C.exp", i++, fields(x), fields(elementary::exp(opaque(x))));
        }
        for (int k = 0; k < 2 * kRandom; ++k) {
            const double x = in.scaled(-8, 5);
            out.line("C.exp", i++, fields(x), fields(elementary::exp(opaque(x))));
        }
    }
    {
        // A zero of either sign gives minus infinity and -1.0 gives NaN.
        const double specials[] = {2.0,
                                   pi,
                                   1.0,
                                   0.5,
                                   10.0,
                                   0.0,
                                   -0.0,
                                   -1.0,
                                   INFINITY,
                                   NAN,
                                   4.9406564584124654e-324,
                                   1.7976931348623157e308};
        Inputs in("C.log");
        int i = 0;
        for (double x : specials) {
            out.line("C.log", i++, fields(x), fields(elementary::log(opaque(x))));
        }
        for (int k = 0; k < 2 * kRandom; ++k) {
            // The absolute value keeps random arguments out of the negative range, where the
            // logarithm is NaN.
            const double x = std::fabs(in.coin() ? in.ordinary() : in.wide());
            out.line("C.log", i++, fields(x), fields(elementary::log(opaque(x))));
        }
    }
    {
        const double specials[] = {
            -1.0, 2.0, 3.0, 5.0, twoPi, 0.5, 0.0, -0.0, INFINITY, NAN, 4.9406564584124654e-324};
        Inputs in("C.sqrt");
        int i = 0;
        for (double x : specials) {
            // IEEE 754 requires a correctly rounded square root, so conforming platforms should
            // agree on these lines.
            out.line("C.sqrt", i++, fields(x), fields(std::sqrt(opaque(x))));
        }
        for (int k = 0; k < kRandom; ++k) {
            const double x = std::fabs(in.wide());
            out.line("C.sqrt", i++, fields(x), fields(std::sqrt(opaque(x))));
        }
    }
}

} // namespace

void addScalarCases(Record& out)
{
    addConstants(out);
    addHelpers(out);
    addCLibrary(out);
}
