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
//
// Two builds of the including program cannot keep the bits, and say so here:
// - x87 arithmetic (i386 without SSE2 maths) keeps intermediates in 80 bits
//   and rounds them twice, so the inline code would give other bits: an error
//   that names the flags that give SSE2 arithmetic.
// - -ffast-math and -Ofast link start-up code (g++ and clang alike) that sets
//   flush-to-zero and denormals-are-zero for the whole process, so subnormal
//   inputs read as 0 and subnormal results become 0 in the library's own
//   compiled code too, which no header can undo; and they let the compiler
//   reassociate the inline sums (dot products, norms, 3x3 and 4x4
//   determinants, a 4x4 map times a vector). A warning, which defining
//   LINEAR_EXACT_ACCEPT_FAST_MATH before the first include silences.

#if (defined(__i386__) && !defined(__SSE2_MATH__)) ||                                              \
    (defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 2)
#error "x87 arithmetic changes the library's bits: compile with -msse2 -mfpmath=sse"
#endif

#if defined(__FAST_MATH__) && !defined(LINEAR_EXACT_ACCEPT_FAST_MATH)
#pragma GCC warning                                                                                \
    "-ffast-math/-Ofast: bits are not promised (flush-to-zero, reassociated inline sums); define LINEAR_EXACT_ACCEPT_FAST_MATH to silence"
#endif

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

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__aarch64__))
#define LINEAR_EXACT_HAVE_PAIRS 1

// Two doubles in one vector register. A multiply or add in a lane rounds
// exactly as the scalar one does, so lane code keeps the bits of the scalar
// formula each lane carries out.
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

// The two doubles from p[0] and p[1].
inline Pair pairAt(const double* p)
{
    Pair pair;
    __builtin_memcpy(&pair, p, sizeof pair);
    return pair;
}

// Lane by lane a·b, each product rounded on its own, as above.
inline Pair product(Pair a, Pair b)
{
    Pair p = a * b;
#if defined(__x86_64__)
    __asm__("" : "+v"(p));
#else
    __asm__("" : "+w"(p));
#endif
    return p;
}
#else
#define LINEAR_EXACT_HAVE_PAIRS 0
#endif

} // namespace linear_exact
