#pragma once

// Doubling every entry of a map changes no rounding while every value that
// the arithmetic meets stays in the normal range: each product, sum,
// difference and reciprocal then scales by a power of two, exactly. Entries
// of magnitude in [2^-20, 2^20], or zero, keep every intermediate value of
// the determinants and inverses far inside that range, so the determinant of
// 2·A is 2^n times that of A, and the inverse of 2·A is half the inverse of A,
// bit for bit.

#include "fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstring>

inline bool moderate(double v)
{
    const double a = std::fabs(v);
    return a == 0.0 || (a >= 0x1p-20 && a < 0x1p20);
}

template <class Map> bool allModerate(const Map& m)
{
    for (std::size_t k = 0; k < sizeof(Map) / sizeof(double); ++k) {
        if (!moderate(doubleAt(m, k))) {
            return false;
        }
    }
    return true;
}

// Every double of m times s.
template <class Map> Map scaled(const Map& m, double s)
{
    Map result = m;
    for (std::size_t k = 0; k < sizeof(Map) / sizeof(double); ++k) {
        const double v = doubleAt(m, k) * s;
        std::memcpy(reinterpret_cast<unsigned char*>(&result) + k * sizeof v, &v, sizeof v);
    }
    return result;
}
