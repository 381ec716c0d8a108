/*
 * Checks the storage, construction, determinant, products and text output of the 3x3 maps. Entries
 * lie column by column while expected values are written as rows, so the tests keep converting
 * between the two orders. Two decimal matrices with stored products fix the order in which the
 * sums are formed, and the in-place and transposing products must give the same bits as the value
 * form. Random maps repeat that comparison over more inputs.
 */
#include "linearr3.h"
#include "linearr3_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <type_traits>

using r3test::expectRows;
using r3test::expectSameMatrix;
using r3test::fromRows;
using r3test::transposed;

namespace {

const double kIdentityRows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const double kZeroRows[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};

// Rows (0.1, 0.2, 0.3), (-0.7, 1.3, 0.9), (2.2, -0.6, 0.35) and
// (1.7, -0.3, 0.45), (0.25, 0.8, -1.9), (-0.55, 1.1, 0.6): their products
// differ in the last bit from a right-to-left summation in five entries.
LinearMapR3 decimalA()
{
    return fromRows(0.1, 0.2, 0.3, -0.7, 1.3, 0.9, 2.2, -0.6, 0.35);
}

LinearMapR3 decimalB()
{
    return fromRows(1.7, -0.3, 0.45, 0.25, 0.8, -1.9, -0.55, 1.1, 0.6);
}

// The first entry is 0.1*1.7 + 0.2*0.25 - 0.3*0.55 = 0.055; its trailing 2 comes from rounding.
const double kDecimalABRows[9] = {
    0.05500000000000002, 0.4600000000000001, -0.15500000000000003, -1.36, 2.24,
    -2.2449999999999997, 3.3975000000000004, -0.7550000000000001,  2.34};
const double kDecimalBARows[9] = {1.37,
                                  -0.32,
                                  0.39749999999999996,
                                  -4.715,
                                  2.23,
                                  0.13000000000000012,
                                  0.495,
                                  0.9600000000000001,
                                  1.0350000000000001};

std::string text(const Matrix3x3& m)
{
    std::ostringstream os;
    os << m;
    return os.str();
}

} // namespace

TEST(Matrix3x3Storage, IsNineDoublesByColumns)
{
    static_assert(sizeof(Matrix3x3) == 9 * sizeof(double), "nothing but the entries");
    static_assert(sizeof(LinearMapR3) == sizeof(Matrix3x3), "no added data");
    static_assert(sizeof(RotationMapR3) == sizeof(Matrix3x3), "no added data");
    static_assert(!std::is_polymorphic<LinearMapR3>::value, "no virtual operations");
    static_assert(!std::is_polymorphic<RotationMapR3>::value, "no virtual operations");
    static_assert(std::is_base_of<Matrix3x3, LinearMapR3>::value, "shares the storage");
    static_assert(std::is_base_of<Matrix3x3, RotationMapR3>::value, "shares the storage");
    static_assert(!std::is_base_of<LinearMapR3, RotationMapR3>::value, "side by side");
    // An explicit copy such as LinearMapR3(r) still works; what is ruled out is the silent
    // conversion, for example when passing an argument.
    static_assert(!std::is_convertible<RotationMapR3, LinearMapR3>::value,
                  "a rotation map becomes a general one only on request");

    // The constructor takes its arguments in storage order, so the second one is m21, not m12.
    const LinearMapR3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m.m11, 1);
    EXPECT_EQ(m.m21, 2);
    EXPECT_EQ(m.m31, 3);
    EXPECT_EQ(m.m12, 4);
    EXPECT_EQ(m.m33, 9);
    const double* d = &m.m11;
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(d[k], k + 1) << "storage index " << k;
    }
    // These numbers form no rotation; the constructor stores them as given.
    const RotationMapR3 r(1, 2, 3, 4, 5, 6, 7, 8, 9);
    expectSameMatrix(r, m);
}

TEST(Matrix3x3Construction, DefaultsAndSetters)
{
    expectRows(LinearMapR3(), kZeroRows);
    expectRows(RotationMapR3(), kIdentityRows);
    expectRows(RotationMapR3::Identity, kIdentityRows);

    LinearMapR3 m(-0.0, 2, 3, 4, 5, 6, 7, 8, 9);
    m.SetIdentity();
    expectRows(m, kIdentityRows);
    m.Set(9, 8, 7, 6, 5, 4, 3, 2, 1);
    // Set takes columns too: its first three arguments, 9, 8 and 7, run down the first column of
    // this table.
    const double setRows[9] = {9, 6, 3, 8, 5, 2, 7, 4, 1};
    expectRows(m, setRows);
    m.SetZero();
    expectRows(m, kZeroRows);

    // Copying a rotation map into a general map keeps every entry.
    RotationMapR3 r;
    r.SetRotate(VectorR3(0, 0.6, 0.8), 0.3);
    expectSameMatrix(LinearMapR3(r), r);
}

namespace {

struct DeterminantCase {
    const char* name;
    LinearMapR3 m;
    double det;
};

class Matrix3x3Determinant : public testing::TestWithParam<DeterminantCase> {};

} // namespace

TEST_P(Matrix3x3Determinant, Expands)
{
    // Compared bit for bit, because another grouping of the same expansion shows up in the last
    // digits. That is also why the decimal map and its transpose have separate expected values,
    // although their determinants are mathematically equal.
    EXPECT_BITS(GetParam().m.Determinant(), GetParam().det);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Matrix3x3Determinant,
    testing::Values(
        DeterminantCase{"diagonal", LinearMapR3(2, 0, 0, 0, 3, 0, 0, 0, 4), 24},
        DeterminantCase{"singular", LinearMapR3(1, 2, 3, 4, 5, 6, 7, 8, 9), 0},
        DeterminantCase{"columns", LinearMapR3(1, 1, 0, 0, 1, 2, 1, 0, 1), 3},
        DeterminantCase{"columnsTransposed", transposed(LinearMapR3(1, 1, 0, 0, 1, 2, 1, 0, 1)), 3},
        // Other groupings give -11.147148 and -11.147147999999998.
        DeterminantCase{"decimal", fromRows(0.74, 1.45, 1.77, 2.65, 1.44, 2.53, -2.83, -0.21, 2.66),
                        -11.147148000000001},
        DeterminantCase{"decimalTransposed",
                        fromRows(0.74, 2.65, -2.83, 1.45, 1.44, -0.21, 1.77, 2.53, 2.66),
                        -11.147147999999998}),
    [](const testing::TestParamInfo<DeterminantCase>& info) { return info.param.name; });

TEST(Matrix3x3Products, ShiftMatrixMovesColumnsAndRows)
{
    const LinearMapR3 A(1, 2, 3, 4, 5, 6, 7, 8, 9);
    LinearMapR3 B;
    // The default map is zero, so this single 1 completes the shift matrix.
    B.m12 = 1;
    // A·B: column 2 is A's column 1.
    const double abRows[9] = {0, 1, 0, 0, 2, 0, 0, 3, 0};
    expectRows(A * B, abRows);
    LinearMapR3 inPlace = A;
    inPlace *= B;
    expectRows(inPlace, abRows);
    // B·A: row 1 is A's row 2.
    const double baRows[9] = {2, 5, 8, 0, 0, 0, 0, 0, 0};
    LinearMapR3 left = A;
    // LeftMultiply puts its argument on the left: the map becomes B*A, whereas *= gives A*B.
    left.LeftMultiply(B);
    expectRows(left, baRows);
    expectRows(B * A, baRows);
}

TEST(Matrix3x3Products, SumLeftToRightBitForBit)
{
    expectRows(decimalA() * decimalB(), kDecimalABRows);
    expectRows(decimalB() * decimalA(), kDecimalBARows);

    LinearMapR3 m = decimalA();
    m *= decimalB();
    expectRows(m, kDecimalABRows);

    LinearMapR3 l = decimalA();
    l.LeftMultiply(decimalB());
    expectRows(l, kDecimalBARows);

    // With the transposed factor stored, the transposing forms give the same bits.
    const LinearMapR3 bt = transposed(decimalB());
    LinearMapR3 rt = decimalA();
    // Multiplies by the transpose of its argument. The transpose of bt is B again, so the product
    // is A*B.
    rt.RightMultiplyTranspose(bt);
    expectRows(rt, kDecimalABRows);
    LinearMapR3 lt = decimalA();
    lt.LeftMultiplyTranspose(bt);
    expectRows(lt, kDecimalBARows);

    RotationMapR3 ra, rb;
    // The entries of decimalA and decimalB, given by columns. They are not rotations, which does
    // not matter to the multiplication.
    ra.Set(0.1, -0.7, 2.2, 0.2, 1.3, -0.6, 0.3, 0.9, 0.35);
    rb.Set(1.7, 0.25, -0.55, -0.3, 0.8, 1.1, 0.45, -1.9, 0.6);
    const RotationMapR3 rp = ra * rb;
    expectRows(rp, kDecimalABRows);
}

TEST(Matrix3x3Products, ResultMayBeAssignedToAnOperand)
{
    LinearMapR3 a = decimalA();
    a = a * decimalB();
    expectRows(a, kDecimalABRows);
    LinearMapR3 b = decimalA();
    b = decimalB() * b;
    expectRows(b, kDecimalBARows);
    LinearMapR3 sq = decimalA();
    // The product is a complete value before the assignment starts, so an operand may be
    // overwritten. With *= that does not hold, as the self-product test below shows.
    sq = sq * sq;
    expectSameMatrix(sq, decimalA() * decimalA());
}

TEST(Matrix3x3Products, InPlaceMatchesValue)
{
    r3test::Random random(31337);
    for (int i = 0; i < 200; ++i) {
        const LinearMapR3 A = random.matrix(-10, 10);
        const LinearMapR3 B = random.matrix(-10, 10);
        const LinearMapR3 bt = transposed(B);

        LinearMapR3 m = A;
        m *= B;
        expectSameMatrix(m, A * B);

        LinearMapR3 rt = A;
        rt.RightMultiplyTranspose(bt);
        expectSameMatrix(rt, A * B);

        LinearMapR3 l = A;
        l.LeftMultiply(B);
        expectSameMatrix(l, B * A);

        LinearMapR3 lt = A;
        lt.LeftMultiplyTranspose(bt);
        expectSameMatrix(lt, B * A);

        // The product acts as the composition: (A·B)·v = A·(B·v) up to rounding.
        const VectorR3 v = random.vector(-1, 1);
        const VectorR3 lhs = r3test::apply(A * B, v);
        const VectorR3 rhs = r3test::apply(A, r3test::apply(B, v));
        // The two sides round differently, so a bound replaces the exact comparison used for the
        // products above.
        EXPECT_LT(r3test::distance(lhs, rhs), 1e-12);
    }
}

TEST(Matrix3x3Products, InPlaceWithItselfReadsReplacedRows)
{
    // The receiver is worked through a row at a time: A *= A is not A·A.
    LinearMapR3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const LinearMapR3 square = a * a;
    // Row 1 is formed from the old entries. Row 2 then meets the new m11 = 30, so m21 becomes 2*30
    // + 5*2 + 8*3 = 94 instead of 2*1 + 5*2 + 8*3 = 36.
    a *= a;
    EXPECT_EQ(a.m11, square.m11);
    EXPECT_EQ(a.m12, square.m12);
    EXPECT_EQ(a.m13, square.m13);
    EXPECT_NE(a.m21, square.m21);
}

TEST(Matrix3x3Text, ThreeRowsEachOnItsOwnLine)
{
    // The arguments are columns and the output is rows, so the first printed line is 1, 4, 7. The
    // blank before each row is part of the format.
    EXPECT_EQ(text(LinearMapR3(1, 2, 3, 4, 5, 6, 7, 8, 9)), " <1, 4, 7>\n <2, 5, 8>\n <3, 6, 9>\n");
    EXPECT_EQ(text(RotationMapR3()), " <1, 0, 0>\n <0, 1, 0>\n <0, 0, 1>\n");

    std::ostringstream os;
    // The output follows the precision set on the stream: 1/3 prints as 0.333 and 12345 as
    // 1.23e+04. The sign of -0.0 is printed too.
    os.precision(3);
    os << fromRows(1.0 / 3.0, -0.0, 2, 0, 1e-7, 0, 0, 0, 12345);
    EXPECT_EQ(os.str(), " <0.333, -0, 2>\n <0, 1e-07, 0>\n <0, 0, 1.23e+04>\n");
}
