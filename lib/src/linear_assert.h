#pragma once

// The library's precondition checks. They stay active under NDEBUG and go
// through the C library's own assertion routine, reporting the expression, the
// source name and the documented line number, so that a report is the same
// whatever line the check sits on in the file.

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

#define LINEAR_ASSERT(expr, source, line)                                                          \
    (static_cast<bool>(expr) ? void(0) : LINEAR_ASSERT_FAIL(#expr, source, line))

#define LINEARR3_ASSERT(expr, line) LINEAR_ASSERT(expr, "linearr3.cpp", line)
#define LINEARR4_ASSERT(expr, line) LINEAR_ASSERT(expr, "linearr4.cpp", line)
