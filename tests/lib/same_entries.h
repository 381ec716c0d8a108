/*
 * The sameMap and sameVector overloads view their operands as flat arrays of doubles starting at
 * the first member and leave the comparison to sameEntries. That relies on the members lying
 * contiguously in memory, so each count must match its type's layout.
 */
#pragma once

// Bit-for-bit comparison of maps and vectors entry by entry in storage order
// (a NaN matches any NaN), naming the first entry that differs.

#include "linearr3.h"
#include "linearr4.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

inline std::string showEntry(double v)
{
    std::ostringstream os;
    // Seventeen significant digits tell any two distinct finite doubles apart, so a last-bit
    // mismatch still shows in the message.
    os.precision(17);
    os << v;
    return os.str();
}

// Indices count from 0: in a Matrix4x4, stored column by column, entry 4 is m12. With n = 0 it
// succeeds.
inline testing::AssertionResult sameEntries(const double* actual, const double* expected, int n)
{
    for (int k = 0; k < n; ++k) {
        if (!sameBitsAnyNaN(actual[k], expected[k])) {
            return testing::AssertionFailure()
                   << "entry " << k << " (in storage order) is " << showEntry(actual[k])
                   << ", expected " << showEntry(expected[k]);
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult sameMap(const Matrix4x4& actual, const Matrix4x4& expected)
{
    return sameEntries(&actual.m11, &expected.m11, 16);
}

inline testing::AssertionResult sameMap(const Matrix3x3& actual, const Matrix3x3& expected)
{
    return sameEntries(&actual.m11, &expected.m11, 9);
}

inline testing::AssertionResult sameMap(const AffineMapR3& actual, const AffineMapR3& expected)
{
    // Nine linear entries plus three of translation.
    return sameEntries(&actual.m11, &expected.m11, 12);
}

inline testing::AssertionResult sameVector(const VectorR4& actual, const VectorR4& expected)
{
    return sameEntries(&actual.x, &expected.x, 4);
}

inline testing::AssertionResult sameVector(const VectorR3& actual, const VectorR3& expected)
{
    return sameEntries(&actual.x, &expected.x, 3);
}
