#pragma once

// What the tables of hand-checkable values share: a row, and a comparison by
// bits in which the sign of zero counts and any NaN matches NaN.

#include <same_bits.h>

#include <gtest/gtest.h>

#include <ios>

struct One {
    double x;
    double want;
    const char* why;
};

inline ::testing::AssertionResult same(double got, double want)
{
    if (sameBitsAnyNaN(got, want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << std::hexfloat << got << ", want " << want;
}
