#pragma once

// Seeded inputs for the golden-bits tool. Every double is made from random
// bits by integer arithmetic, so the inputs are the same on every compiler,
// standard library and processor. Anything derived from them (unit vectors,
// rotations, orthogonal frames) goes through the library's own operations,
// never through arithmetic written here: this file, like the rest of the tool,
// must stay free of a product feeding a sum, so that building the tool with
// contraction on cannot change what it feeds the library.

#include <cstdint>

class Inputs {
public:
    // The stream depends only on the name, so adding an operation never
    // shifts the inputs of another.
    explicit Inputs(const char* name);

    std::uint64_t next();
    // Uniform in [0, n).
    unsigned below(unsigned n);
    bool coin();

    // Random sign, magnitude in [2^lowExp, 2^(highExp+1)), all 52 fraction bits random.
    double scaled(int lowExp, int highExp);
    // Magnitude in [1/8, 8).
    double ordinary();
    // Magnitude in [2^-40, 2^41).
    double wide();
    // In [1, 2) with random fraction bits, positive.
    double unitInterval();
    // Zeros of both signs, ±1, ±0.5, the smallest subnormal, the smallest
    // normal, the largest finite value, ±infinity and a quiet NaN.
    double edge();
    // Finite edge values only (no infinity, no NaN).
    double finiteEdge();
    // Mostly ordinary, some wide, some edge values (infinities and NaN included).
    double any();
    // Mostly ordinary, some wide, some finite edge values.
    double finite();
    // An angle in radians: ordinary values, multiples of pi/4 a few units in
    // the last place off, and a few large ones.
    double angle();
    // x moved by k units in the last place away from zero (towards zero for
    // negative k), by its bits; x must not be zero.
    static double ulps(double x, int k);

private:
    std::uint64_t state_;
};

// The double with the given IEEE 754 bit pattern, and back.
double fromBits(std::uint64_t bits);
std::uint64_t toBits(double x);

// Returns x unchanged in a way the compiler cannot see through, so that a
// library call on a literal is not folded at compile time.
double opaque(double x);
