#pragma once

// Helpers shared by the linearr4 tests: bit-for-bit comparisons (so that -0
// and +0, and the last bit, count), reference arithmetic written out in the
// test, and a seeded generator whose values are the same everywhere.
//
// The tables of expected bits in these tests were worked out outside C++,
// step by step in the documented order, in plain double arithmetic (every
// product and sum rounded on its own).

#include "linearr4.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace r4test {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline std::string show(double v)
{
    std::ostringstream os;
    os.precision(17);
    os << v;
    return os.str();
}

inline testing::AssertionResult bitsEqual(const char* actualExpr, const char* expectedExpr,
                                          double actual, double expected)
{
    // NaNs compare by class only: the library never promises a NaN payload.
    if (sameBitsAnyNaN(actual, expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actualExpr << " is " << show(actual) << ", expected "
                                       << expectedExpr << " = " << show(expected);
}

#define EXPECT_BITS(actual, expected) EXPECT_PRED_FORMAT2(::r4test::bitsEqual, actual, expected)

inline void expectVector(const VectorR4& v, double x, double y, double z, double w)
{
    EXPECT_BITS(v.x, x);
    EXPECT_BITS(v.y, y);
    EXPECT_BITS(v.z, z);
    EXPECT_BITS(v.w, w);
}

inline void expectSameVector(const VectorR4& a, const VectorR4& b)
{
    expectVector(a, b.x, b.y, b.z, b.w);
}

// Entries given row by row, as one reads a matrix.
inline void expectRows(const Matrix4x4& m, const double (&rows)[16])
{
    const double actual[16] = {m.m11, m.m12, m.m13, m.m14, m.m21, m.m22, m.m23, m.m24,
                               m.m31, m.m32, m.m33, m.m34, m.m41, m.m42, m.m43, m.m44};
    for (int k = 0; k < 16; ++k) {
        EXPECT_PRED_FORMAT2(bitsEqual, actual[k], rows[k])
            << "row " << k / 4 + 1 << ", column " << k % 4 + 1;
    }
}

inline void expectSameMatrix(const Matrix4x4& a, const Matrix4x4& b)
{
    const double rows[16] = {b.m11, b.m12, b.m13, b.m14, b.m21, b.m22, b.m23, b.m24,
                             b.m31, b.m32, b.m33, b.m34, b.m41, b.m42, b.m43, b.m44};
    expectRows(a, rows);
}

// A matrix from its rows, for readable test data.
inline LinearMapR4 fromRows(const double (&r)[16])
{
    return LinearMapR4(r[0], r[4], r[8], r[12], r[1], r[5], r[9], r[13], r[2], r[6], r[10], r[14],
                       r[3], r[7], r[11], r[15]);
}

inline double entry(const Matrix4x4& m, int row, int column)
{
    return (&m.m11)[(column - 1) * 4 + (row - 1)];
}

// The straightforward product A·B, each entry summed left to right.
inline LinearMapR4 product(const Matrix4x4& A, const Matrix4x4& B)
{
    LinearMapR4 p;
    double* out = &p.m11;
    for (int j = 1; j <= 4; ++j) {
        for (int i = 1; i <= 4; ++i) {
            out[(j - 1) * 4 + (i - 1)] =
                ((entry(A, i, 1) * entry(B, 1, j) + entry(A, i, 2) * entry(B, 2, j)) +
                 entry(A, i, 3) * entry(B, 3, j)) +
                entry(A, i, 4) * entry(B, 4, j);
        }
    }
    return p;
}

inline LinearMapR4 transposed(const Matrix4x4& m)
{
    return LinearMapR4(m.m11, m.m12, m.m13, m.m14, m.m21, m.m22, m.m23, m.m24, m.m31, m.m32, m.m33,
                       m.m34, m.m41, m.m42, m.m43, m.m44);
}

inline double maxEntryDifference(const Matrix4x4& a, const Matrix4x4& b)
{
    double worst = 0;
    for (int k = 0; k < 16; ++k) {
        worst = std::fmax(worst, std::fabs((&a.m11)[k] - (&b.m11)[k]));
    }
    return worst;
}

// The largest entry of |MᵀM - I|: how far the columns are from orthonormal.
inline double orthonormalityError(const Matrix4x4& m)
{
    return maxEntryDifference(product(transposed(m), m), Matrix4x4::Identity);
}

inline double distance(const VectorR4& a, const VectorR4& b)
{
    return VectorR4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).Norm();
}

// std::mt19937_64 is fully specified; the mapping to [lo, hi) is our own, so
// the values do not depend on the standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : gen_(seed) {}

    double uniform(double lo, double hi)
    {
        const double unit = static_cast<double>(gen_() >> 11) * 0x1.0p-53;
        return lo + (hi - lo) * unit;
    }

    VectorR4 vector(double lo, double hi)
    {
        const double x = uniform(lo, hi);
        const double y = uniform(lo, hi);
        const double z = uniform(lo, hi);
        const double w = uniform(lo, hi);
        return VectorR4(x, y, z, w);
    }

    VectorR4 unitVector()
    {
        for (;;) {
            VectorR4 v = vector(-1, 1);
            const double n = v.NormSq();
            if (n > 0.01 && n <= 1) {
                return v.Normalize();
            }
        }
    }

    // A unit vector perpendicular to the given orthonormal ones, by
    // Gram-Schmidt on a random start.
    VectorR4 unitPerpendicular(const VectorR4* basis, int count)
    {
        for (;;) {
            VectorR4 v = unitVector();
            for (int pass = 0; pass < 2; ++pass) {
                for (int k = 0; k < count; ++k) {
                    v -= (v ^ basis[k]) * basis[k];
                }
            }
            if (v.Norm() > 0.1) {
                return v.Normalize();
            }
        }
    }

    LinearMapR4 matrix(double lo, double hi)
    {
        LinearMapR4 m;
        double* e = &m.m11;
        for (int k = 0; k < 16; ++k) {
            e[k] = uniform(lo, hi);
        }
        return m;
    }

private:
    std::mt19937_64 gen_;
};

} // namespace r4test
