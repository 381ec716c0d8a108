#pragma once

// Equality of doubles by their bits, for the tests, the fuzz targets and the
// tools: -0 and +0 differ, and so does every last bit.

#include <cmath>
#include <cstring>

// Every bit equal, NaNs included: for values copied without arithmetic and
// for the same operation run twice on the same operands.
inline bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every bit equal, or NaN on both sides. IEEE 754 leaves the sign and payload
// of a NaN result open when an operand is a NaN, and compilers use that
// freedom: a sum written once may be emitted with its operands swapped in one
// place and not in another, and x86 then returns the other operand's NaN;
// x86-64 and aarch64 also create NaNs of opposite sign. So two forms of the
// same arithmetic agree on every bit of every number, zeros and infinities
// included, but only on NaN-ness for NaNs.
inline bool sameBitsAnyNaN(double a, double b)
{
    return sameBits(a, b) || (std::isnan(a) && std::isnan(b));
}
