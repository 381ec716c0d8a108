#pragma once

// The library's precondition checks. They stay active under NDEBUG and go
// through the C library's own assertion routine, reporting the expression, the
// source name and the check's report number (below) as its line.

#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
extern "C" void __assert_fail(const char* assertion, const char* file, unsigned int line,
                              const char* function) noexcept __attribute__((__noreturn__));
#define LINEAR_ASSERT_FAIL(text, source, line)                                                     \
    __assert_fail(text, source, line, __PRETTY_FUNCTION__)
#else
[[noreturn]] inline void linearAssertFail(const char* text, const char* source, unsigned int line,
                                          const char* function)
{
    std::fprintf(stderr, "%s:%u: %s: Assertion `%s' failed.\n", source, line, function, text);
    std::abort();
}
#define LINEAR_ASSERT_FAIL(text, source, line) linearAssertFail(text, source, line, __func__)
#endif

// Report numbers: the line number that each precondition check gives in its
// report. They are fixed numbers of the reports (documented, and pinned by the
// death tests), not lines of any file, so a check keeps its number wherever
// it stands in the source.
namespace varnolo {
namespace linear_report {
enum Number : unsigned int {
    // linearr3.cpp
    kDefinitePivot1 = 520,        // InversePositiveDefinite (out and value forms): m11 > 0
    kDefinitePivot2 = 527,        //   second pivot > 0
    kDefinitePivot3 = 531,        //   third pivot > 0
    kDefiniteInPlacePivot1 = 556, // InvertPositiveDefinite: m11 > 0
    kDefiniteInPlacePivot2 = 563, //   second pivot > 0
    kDefiniteInPlacePivot3 = 567, //   third pivot > 0
    kSemidefiniteTrace = 595,     // InvertPositiveSemidefinite: trace >= 0
    kSemidefinitePivot1 = 601,    //   each pivot above minus the floor
    kSemidefinitePivot2 = 609,
    kSemidefinitePivot3 = 614,
    kRotationUnitAxis = 775,   // RotationMapR3::SetRotate(u, theta) and its callers: unit u
    kRotationSinCosAxis = 795, // RotationMapR3::SetRotate(u, sn, cs) and its callers: unit u
    kAffineUnitAxis = 937,     // AffineMapR3::SetRotate(u, theta)
    kAffineSinCosAxis = 957,   // AffineMapR3::SetRotate(u, sn, cs)
    kVectorR3Index = 140,      // VectorR3::operator[]: i < 3
    // linearr4.cpp
    kGreatCircleStep = 461,       // VectorR4::RotateUnitInDirection: unit vector, dir perpendicular
    kCompleteGivenColumns = 410,  // CompleteRotationColumns: columns 1 and 2 orthonormal
    kCompleteDeterminant = 446,   // CompleteRotationColumns: the result's determinant near 1
    kRotationR4NonZeroAxis = 323, // RotationMapR4::SetRotate: a non-zero axis
    kVectorR4Index = 150,         // VectorR4::operator[]: i < 4
};
} // namespace linear_report
} // namespace varnolo

#define LINEAR_ASSERT(expr, source, line)                                                          \
    (static_cast<bool>(expr) ? void(0) : LINEAR_ASSERT_FAIL(#expr, source, line))

#define LINEARR3_ASSERT(expr, line) LINEAR_ASSERT(expr, "linearr3.cpp", line)
#define LINEARR4_ASSERT(expr, line) LINEAR_ASSERT(expr, "linearr4.cpp", line)
