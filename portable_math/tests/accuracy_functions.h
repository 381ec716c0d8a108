#pragma once

// What the accuracy check needs to know about one function: how to call it,
// MPFR's exact counterpart, and where to draw its inputs from.

#include <mpfr.h>

#include <cstdint>
#include <string>
#include <vector>

namespace accuracy {

// splitmix64: a fixed, seedable stream, the same on every target.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, n).
    std::uint64_t below(std::uint64_t n) { return next() % n; }
    // Uniform in [0, 1) on the 2^-53 grid.
    double unit();
    // Uniform in [lo, hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint64_t state_;
};

double fromBits(std::uint64_t u);
std::uint64_t bitsOf(double x);

// A finite double with a uniformly random bit pattern (either sign).
double randomFinite(Random& random);
// Sign and binary exponent uniform (exponents emin to emax, of the normal or
// subnormal range), random significand: spread evenly over orders of magnitude.
double logUniform(Random& random, int emin, int emax, bool positiveOnly);
// x with its last bits perturbed: up to +-2^spread ulps away.
double nearby(Random& random, double x, int spread);

struct Argument {
    double y; // the only argument of a one-argument function
    double x; // second argument of atan2(y, x)
};

// One way of drawing inputs, with its share of the draws.
struct Source {
    const char* what;
    unsigned weight;
    Argument (*draw)(Random&);
};

struct Function {
    const char* name;
    double (*portable1)(double);
    double (*portable2)(double, double);
    double (*system1)(double); // the C library's, for the timing only
    double (*system2)(double, double);
    int (*mpfr1)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
    int (*mpfr2)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
    std::vector<Source> sources;
    std::vector<Argument> specials;
    // Whether results are promised correctly rounded (else within 1 ulp).
    bool correctlyRounded;
    // Its steps that end in a rounding test (every step but the last), as the
    // numbers of portable_steps.h: 1 quick, 2 fast, 3 accurate.
    std::vector<int> testedSteps;
};

// One row of the table of hard-to-round inputs: the function's name, its
// argument and the correctly rounded result.
struct HardCase {
    std::string function;
    Argument argument;
    double expected;
};

// The rows of a table file: one per line, "name input [input] result" as
// 64-bit patterns in hexadecimal (atan2 takes y then x), anything after them
// a comment, as are lines starting with '#'. False if the file cannot be read
// or a line is malformed (reported on standard error).
bool readHardCases(const char* path, std::vector<HardCase>& rows);

// Adds a function to the table that the check runs through; each family's
// file registers its own from a static initialiser.
int registerFunction(const Function& function);
const std::vector<Function>& functions();

} // namespace accuracy
