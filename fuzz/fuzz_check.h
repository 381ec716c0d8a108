#pragma once

// What the fuzz targets check: equality of library values double by double,
// by their bits (so -0 against +0 and the last bit count), and a stop with a
// message that names the broken invariant when a check fails.

#include "same_bits.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

[[noreturn]] inline void invariantBroken(const char* what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char* what)
{
    if (!holds) {
        invariantBroken(what);
    }
}

inline std::uint64_t bitsOf(double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// The k-th double of a value that holds doubles and nothing else (the
// library's vectors and maps, or a double itself).
template <class T> double doubleAt(const T& value, std::size_t k)
{
    static_assert(std::is_trivially_copyable<T>::value, "compared as bytes");
    static_assert(sizeof(T) % sizeof(double) == 0, "values of doubles only");
    double v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&value) + k * sizeof v, sizeof v);
    return v;
}

template <class T, class Same> void requireEach(const T& a, const T& b, Same same, const char* what)
{
    bool holds = true;
    for (std::size_t k = 0; k < sizeof(T) / sizeof(double); ++k) {
        const double x = doubleAt(a, k);
        const double y = doubleAt(b, k);
        if (!same(x, y)) {
            holds = false;
            std::fprintf(stderr, "double %zu: 0x%016llx against 0x%016llx\n", k,
                         static_cast<unsigned long long>(bitsOf(x)),
                         static_cast<unsigned long long>(bitsOf(y)));
        }
    }
    require(holds, what);
}

// For values copied or moved without arithmetic, and for two runs of the
// same operation on the same operands: every bit, NaNs included.
template <class T> void requireSameBits(const T& a, const T& b, const char* what)
{
    requireEach(a, b, sameBits, what);
}

// For two forms of the same arithmetic: every bit, except a NaN's sign and
// payload (see sameBitsAnyNaN).
template <class T> void requireSameValues(const T& a, const T& b, const char* what)
{
    requireEach(a, b, sameBitsAnyNaN, what);
}
