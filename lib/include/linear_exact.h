#pragma once

// The one helper that lets the library's headers sum products inline.
//
// Inline code is compiled with the including program's flags, and those may
// fuse a·b + c into a single rounding (g++ with -march=native or on aarch64,
// clang's default contraction), which would change the last bit of results
// that the library fixes. An empty asm statement that claims to modify the
// product hides it from the compiler: the product is rounded on its own
// before any add or subtract sees it, whatever the flags, and nothing is
// emitted for the asm itself. On other targets, and with compilers without
// GNU asm, a volatile round trip does the same at the cost of a store and a
// load.

namespace linear_exact {

inline double product(double a, double b)
{
    double p = a * b;
#if defined(__GNUC__) && defined(__x86_64__)
    // Any vector register: with AVX-512 "x" would exclude xmm16 to xmm31 and
    // cost two moves per product.
    __asm__("" : "+v"(p));
#elif defined(__GNUC__) && defined(__aarch64__)
    __asm__("" : "+w"(p));
#else
    volatile double rounded = p;
    p = rounded;
#endif
    return p;
}

} // namespace linear_exact
