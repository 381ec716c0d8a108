/*
 * Checks how the 4x4 maps are stored, built, exported to floats and set to translations or
 * orthographic projections. Results are mostly compared as raw bytes in column order, so the sign
 * of a zero counts. The setters are run on maps filled with other values, so an entry they fail to
 * write shows up. The projection cases also fix the rounding, and equal bounds are expected to
 * give infinities or NaNs.
 */
#include "linearr4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The sixteen entries in storage (column) order.
const double* entries(const Matrix4x4& m)
{
    // Indexing on from the first entry works only while the sixteen doubles lie side by side,
    // which the storage test below checks. The pointer is valid no longer than the map, so a
    // temporary must be used within the same expression.
    return &m.m11;
}

void expectEntries(const Matrix4x4& m, const double (&expected)[16])
{
    // Comparing bytes tells -0.0 from 0.0, which == would not. The array parameter has a fixed
    // size, so a list declared with another length does not compile.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(std::memcmp(&entries(m)[k], &expected[k], sizeof(double)), 0)
            << "storage index " << k << ": got " << entries(m)[k] << ", expected " << expected[k];
    }
}

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

TEST(Matrix4x4Storage, IsSixteenDoublesByColumns)
{
    // A virtual function or an extra member would enlarge the type and break code that walks the
    // entries through a pointer.
    static_assert(sizeof(Matrix4x4) == 16 * sizeof(double), "nothing but the entries");
    static_assert(sizeof(LinearMapR4) == sizeof(Matrix4x4), "no added data");
    const LinearMapR4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.m11, 1);
    EXPECT_EQ(m.m21, 2);
    EXPECT_EQ(m.m41, 4);
    // The row index comes first in the names, while storage runs down the columns: m12 opens the
    // second column at index 4 and holds 5, and m14 is at index 12.
    EXPECT_EQ(m.m12, 5);
    EXPECT_EQ(m.m14, 13);
    EXPECT_EQ(m.m44, 16);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(entries(m)[k], k + 1);
    }
}

TEST(LinearMapR4Construction, ZeroAndIdentity)
{
    const double zero[16] = {};
    expectEntries(LinearMapR4(), zero);
    expectEntries(Matrix4x4::Identity, kIdentity);

    LinearMapR4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    m.SetIdentity();
    expectEntries(m, kIdentity);
    m.SetZero();
    expectEntries(m, zero);
}

TEST(LinearMapR4Construction, SetCopiesColumnOrder)
{
    LinearMapR4 m;
    m.Set(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const double expected[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    expectEntries(m, expected);
    // The cast makes the argument a plain Matrix4x4, so this goes through the converting
    // constructor and not the copy constructor.
    expectEntries(LinearMapR4(static_cast<const Matrix4x4&>(m)), expected);
}

TEST(LinearMapR4Export, CopyToFloatsColumnOrder)
{
    const LinearMapR4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    float out[16];
    m.CopyToFloats(out);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(out[k], static_cast<float>(k + 1));
    }

    // Rounded to nearest, not truncated; beyond the float range an infinity of the same sign.
    const double justAboveOne = 1.0 + std::ldexp(1.0, -24) + std::ldexp(1.0, -40);
    // The first value lies just above the midpoint between 1 and the next float, 1 + 2^-23, so
    // rounding to nearest goes up where truncation would give 1. The largest float is about
    // 3.4e38, so 1e300 overflows.
    const LinearMapR4 r(justAboveOne, 1e300, -1e300, 0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    r.CopyToFloats(out);
    EXPECT_EQ(out[0], 1.0f + std::ldexp(1.0f, -23));
    EXPECT_EQ(out[1], std::numeric_limits<float>::infinity());
    EXPECT_EQ(out[2], -std::numeric_limits<float>::infinity());
    EXPECT_EQ(out[3], 0.1f);
}

TEST(LinearMapR4Translation, OverwritesAndReturns)
{
    LinearMapR4 m(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    LinearMapR4& same = m.SetTranslation(0, 0, 0);
    EXPECT_EQ(&same, &m);
    expectEntries(m, kIdentity);

    m.SetTranslation(1, 2, 3);
    // The shift fills storage indices 12 to 14, the top of column 4, and the final 1 is m44.
    const double expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    expectEntries(m, expected);
}

namespace {

// Holds the six bounds and the six entries that depend on them; the test supplies the other ten,
// which are 0 or 1.
struct OrthoCase {
    const char* name;
    double left, right, bottom, top, near, far;
    double m11, m22, m33, m14, m24, m34;
};

class LinearMapR4Orthographic : public testing::TestWithParam<OrthoCase> {};

} // namespace

TEST_P(LinearMapR4Orthographic, Bits)
{
    const OrthoCase& c = GetParam();
    LinearMapR4 m(7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7);
    LinearMapR4& same = m.SetOrthographic(c.left, c.right, c.bottom, c.top, c.near, c.far);
    EXPECT_EQ(&same, &m);
    const double expected[16] = {c.m11, 0, 0,     0, 0,     c.m22, 0,     0,
                                 0,     0, c.m33, 0, c.m14, c.m24, c.m34, 1};
    expectEntries(m, expected);
}

// The expected entries follow m11 = -2·(1/(left - right)) and m14 = (left + right)·(1/(left -
// right)). For the square, m14 is 9·(1/-9) = -1; bounds of -1 and 1 give 0·(1/-2) = -0.0, hence
// the negative zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearMapR4Orthographic,
    testing::Values(
        // The world square as the application sets it for a square window.
        OrthoCase{"square", 0, 9, 0, 9, -1, 1, -2.0 * (1.0 / -9.0), -2.0 * (1.0 / -9.0), -1, -1, -1,
                  0},
        // near 1, far 3: m33 = -1 and m34 = +2 (a plus sign).
        OrthoCase{"nearFar", -1, 1, -1, 1, 1, 3, 1, 1, -1, -0.0, -0.0, 2},
        // The sum times the stored reciprocal is one unit below the single division 7/3.
        OrthoCase{"twoRoundings", -5, -2, -1, 1, -1, 1, 0.6666666666666666, 1, -1,
                  2.333333333333333, -0.0, 0}),
    [](const testing::TestParamInfo<OrthoCase>& info) { return info.param.name; });

TEST(LinearMapR4Orthographic, ColumnFourNotOneDivision)
{
    LinearMapR4 m;
    m.SetOrthographic(-5, -2, -1, 1, -1, 1);
    EXPECT_EQ(m.m14, 2.333333333333333);
    // Here 1/-3 is rounded first and then multiplied by -7, which rounds again. Merging the two
    // steps into one division would change the last digit.
    EXPECT_NE(m.m14, 7.0 / 3.0);
    EXPECT_EQ(7.0 / 3.0, 2.3333333333333335);
}

TEST(LinearMapR4Orthographic, EqualBoundsNonFinite)
{
    LinearMapR4 m;
    // Each call makes one pair of bounds equal and keeps the other two ordinary. Here the
    // reciprocal of 2 - 2 is infinite, and so is its product with the sum 4. Only the kind of
    // result is checked, not its sign.
    m.SetOrthographic(2, 2, -3, 3, -1, 1);
    EXPECT_TRUE(std::isinf(m.m11));
    EXPECT_TRUE(std::isinf(m.m14));
    m.SetOrthographic(-2, 2, 0, 0, -1, 1);
    EXPECT_TRUE(std::isinf(m.m22));
    EXPECT_TRUE(std::isnan(m.m24)); // (0 + 0) times an infinity
    m.SetOrthographic(-2, 2, -1, 1, 1, 1);
    EXPECT_TRUE(std::isinf(m.m33));
    EXPECT_TRUE(std::isinf(m.m34));
}
