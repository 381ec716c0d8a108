/*
 * Compares vectors, matrices and affine maps entry by entry through EXPECT_BITS, which hands both
 * values and their source text to bitsEqual, so a failure names the entry and prints it in full.
 * Where exact bits cannot be expected, the distance and error functions reduce a result to one
 * number for the test to bound. Random derives its vectors and matrices from uniform, so a value
 * depends on the seed and on all draws before it: adding a draw to a test changes the inputs that
 * follow.
 */
#pragma once

// Helpers shared by the linearr3 tests: bit-for-bit comparisons (so that -0
// and +0, and the last bit, count), reference arithmetic written out in the
// test, and a seeded generator whose values are the same everywhere.

#include "linearr3.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace r3test {

// 17 significant digits tell any two different doubles apart; the default 6 could print both sides
// of a failure alike.
inline std::string show(double v)
{
    std::ostringstream os;
    os.precision(17);
    os << v;
    return os.str();
}

// The signature is the one EXPECT_PRED_FORMAT2 calls: the two expressions as text, then their
// values.
inline testing::AssertionResult bitsEqual(const char* actualExpr, const char* expectedExpr,
                                          double actual, double expected)
{
    if (sameBits(actual, expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actualExpr << " is " << show(actual) << ", expected "
                                       << expectedExpr << " = " << show(expected);
}

// The leading :: lets the macro work from any namespace.
#define EXPECT_BITS(actual, expected) EXPECT_PRED_FORMAT2(::r3test::bitsEqual, actual, expected)

inline void expectVector(const VectorR3& v, double x, double y, double z)
{
    EXPECT_BITS(v.x, x);
    EXPECT_BITS(v.y, y);
    EXPECT_BITS(v.z, z);
}

inline void expectSameVector(const VectorR3& a, const VectorR3& b)
{
    expectVector(a, b.x, b.y, b.z);
}

// Entries given row by row, as one reads a matrix.
inline void expectRows(const Matrix3x3& m, const double (&rows)[9])
{
    EXPECT_BITS(m.m11, rows[0]);
    EXPECT_BITS(m.m12, rows[1]);
    EXPECT_BITS(m.m13, rows[2]);
    EXPECT_BITS(m.m21, rows[3]);
    EXPECT_BITS(m.m22, rows[4]);
    EXPECT_BITS(m.m23, rows[5]);
    EXPECT_BITS(m.m31, rows[6]);
    EXPECT_BITS(m.m32, rows[7]);
    EXPECT_BITS(m.m33, rows[8]);
}

inline void expectSameMatrix(const Matrix3x3& a, const Matrix3x3& b)
{
    const double rows[9] = {b.m11, b.m12, b.m13, b.m21, b.m22, b.m23, b.m31, b.m32, b.m33};
    expectRows(a, rows);
}

inline void expectSameAffine(const AffineMapR3& a, const AffineMapR3& b)
{
    EXPECT_BITS(a.m11, b.m11);
    EXPECT_BITS(a.m12, b.m12);
    EXPECT_BITS(a.m13, b.m13);
    EXPECT_BITS(a.m21, b.m21);
    EXPECT_BITS(a.m22, b.m22);
    EXPECT_BITS(a.m23, b.m23);
    EXPECT_BITS(a.m31, b.m31);
    EXPECT_BITS(a.m32, b.m32);
    EXPECT_BITS(a.m33, b.m33);
    EXPECT_BITS(a.m14, b.m14);
    EXPECT_BITS(a.m24, b.m24);
    EXPECT_BITS(a.m34, b.m34);
}

// A matrix from its rows, for readable test data.
inline LinearMapR3 fromRows(double a11, double a12, double a13, double a21, double a22, double a23,
                            double a31, double a32, double a33)
{
    // The constructor takes its entries column by column, so rows 1 2 3, 4 5 6, 7 8 9 are passed
    // on as 1 4 7 2 5 8 3 6 9.
    return LinearMapR3(a11, a21, a31, a12, a22, a32, a13, a23, a33);
}

inline LinearMapR3 transposed(const Matrix3x3& m)
{
    // Passing the rows where the constructor expects columns is what transposes the matrix.
    return LinearMapR3(m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33);
}

inline VectorR3 apply(const Matrix3x3& m, const VectorR3& v)
{
    // The brackets fix the order of the additions, because another order can round differently and
    // change the last bit.
    return VectorR3((m.m11 * v.x + m.m12 * v.y) + m.m13 * v.z,
                    (m.m21 * v.x + m.m22 * v.y) + m.m23 * v.z,
                    (m.m31 * v.x + m.m32 * v.y) + m.m33 * v.z);
}

inline VectorR3 apply(const AffineMapR3& a, const VectorR3& v)
{
    // The translation is added last, after the linear part has been summed.
    return VectorR3(((a.m11 * v.x + a.m12 * v.y) + a.m13 * v.z) + a.m14,
                    ((a.m21 * v.x + a.m22 * v.y) + a.m23 * v.z) + a.m24,
                    ((a.m31 * v.x + a.m32 * v.y) + a.m33 * v.z) + a.m34);
}

inline VectorR3 minus(const VectorR3& a, const VectorR3& b)
{
    return VectorR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline double distance(const VectorR3& a, const VectorR3& b)
{
    return minus(a, b).Norm();
}

// The largest entry of |MᵀM - I|: how far the columns are from orthonormal.
inline double orthonormalityError(const Matrix3x3& m)
{
    const LinearMapR3 t = transposed(m);
    const LinearMapR3 p = t * LinearMapR3(m);
    // Subtracting 1 on the diagonal leaves nine entries that would all be 0 for an exactly
    // orthonormal matrix.
    const double d[9] = {p.m11 - 1, p.m12, p.m13, p.m21, p.m22 - 1, p.m23, p.m31, p.m32, p.m33 - 1};
    double worst = 0;
    for (double x : d) {
        worst = std::fmax(worst, std::fabs(x));
    }
    return worst;
}

inline double maxEntryDifference(const Matrix3x3& a, const Matrix3x3& b)
{
    const double d[9] = {a.m11 - b.m11, a.m12 - b.m12, a.m13 - b.m13, a.m21 - b.m21, a.m22 - b.m22,
                         a.m23 - b.m23, a.m31 - b.m31, a.m32 - b.m32, a.m33 - b.m33};
    double worst = 0;
    for (double x : d) {
        worst = std::fmax(worst, std::fabs(x));
    }
    return worst;
}

// std::mt19937_64 is fully specified; the mapping to [lo, hi) is our own, so
// the values do not depend on the standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : gen_(seed) {}

    double uniform(double lo, double hi)
    {
        // Dropping 11 of the 64 bits leaves 53, which a double holds exactly. Scaling by 2^-53
        // gives 0 up to 1 - 2^-53; a raw value of 2^63 becomes 0.5, the middle of the range.
        const double unit = static_cast<double>(gen_() >> 11) * 0x1.0p-53;
        return lo + (hi - lo) * unit;
    }

    VectorR3 vector(double lo, double hi)
    {
        // Drawn in separate statements because C++ leaves the order of evaluating arguments open,
        // and the components could otherwise swap between compilers.
        const double x = uniform(lo, hi);
        const double y = uniform(lo, hi);
        const double z = uniform(lo, hi);
        return VectorR3(x, y, z);
    }

    VectorR3 unitVector()
    {
        for (;;) {
            VectorR3 v = vector(-1, 1);
            const double n = v.NormSq();
            // Keeping only points inside the unit ball favours no direction, as the corners of the
            // cube would. The lower bound rejects lengths up to 0.1, so the division never meets a
            // vector near zero. The number of draws used therefore varies.
            if (n > 0.01 && n <= 1) {
                return v.Normalize();
            }
        }
    }

    LinearMapR3 matrix(double lo, double hi)
    {
        LinearMapR3 m;
        // Steps through the entries from m11 on, which relies on the nine doubles lying next to
        // each other in memory.
        double* e = &m.m11;
        for (int k = 0; k < 9; ++k) {
            e[k] = uniform(lo, hi);
        }
        return m;
    }

private:
    std::mt19937_64 gen_;
};

} // namespace r3test
