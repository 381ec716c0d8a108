/*
 * Checks the arithmetic of the 4x4 maps: column access, transposition, products with vectors and
 * maps, entrywise operators, inversion and tensor products. Maps are built column by column
 * through the constructor but row by row through fromRows, and the expected arrays are in row
 * order too. Many expected numbers carry full digits or signed zeros, so the order of the
 * floating-point steps is tested along with the mathematics. The random trials compare the members
 * with separate reference functions or with the identity. The tests share only constants and small
 * builders, so they can run in any order.
 */
#include "linearr4.h"
#include "linearr4_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <utility>

using r4test::expectRows;
using r4test::expectSameMatrix;
using r4test::expectSameVector;
using r4test::expectVector;
using r4test::fromRows;
using r4test::kInf;
using r4test::kNaN;

namespace {

// A general map with entries of mixed size and sign.
const double kGeneralRows[16] = {2,    -1,  0.5, 3,    //
                                 0.25, 4,   -2,  1,    //
                                 1,    0.3, 5,   -0.7, //
                                 -1.5, 2,   0.1, 6};

// Every entry differs and equals its one-based place in column order, so row 1 is 1, 5, 9, 13. A
// swap of rows and columns or an entry put in the wrong place therefore shows up as a wrong
// number.
LinearMapR4 numbered()
{
    return LinearMapR4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}

} // namespace

TEST(Matrix4x4Columns, ReadAndWriteOneColumnEach)
{
    const LinearMapR4 m = numbered();
    expectVector(m.Column1(), 1, 2, 3, 4);
    expectVector(m.Column2(), 5, 6, 7, 8);
    expectVector(m.Column3(), 9, 10, 11, 12);
    expectVector(m.Column4(), 13, 14, 15, 16);

    // Each setter has two forms, one taking a vector and one taking four numbers. This map uses
    // the vector form for columns 1 to 3 and the numbers for column 4; the next map does the
    // reverse, so together they cover all eight.
    LinearMapR4 a = numbered();
    a.SetColumn1(VectorR4(-1, -2, -3, -4));
    a.SetColumn2(VectorR4(-5, -6, -7, -8));
    a.SetColumn3(VectorR4(-9, -10, -11, -12));
    a.SetColumn4(-13, -14, -15, -16);
    expectSameMatrix(a, -numbered());

    LinearMapR4 b = numbered();
    b.SetColumn1(-1, -2, -3, -4);
    b.SetColumn2(-5, -6, -7, -8);
    b.SetColumn3(-9, -10, -11, -12);
    b.SetColumn4(VectorR4(-13, -14, -15, -16));
    expectSameMatrix(b, -numbered());

    // Each setter touches its own column only.
    LinearMapR4 c = numbered();
    c.SetColumn2(0, 0, 0, 0);
    // Read by rows, the cleared column is the second number of each group of four; the other
    // twelve keep the values from numbered().
    const double rows[16] = {1, 0, 9, 13, 2, 0, 10, 14, 3, 0, 11, 15, 4, 0, 12, 16};
    expectRows(c, rows);

    // They belong to the storage class, so rotation maps have them too.
    RotationMapR4 r;
    r.SetColumn3(VectorR4(0, 0, 0, 1));
    expectVector(r.Column3(), 0, 0, 0, 1);
    static_assert(std::is_void<decltype(r.SetColumn1(VectorR4()))>::value, "returns nothing");
    static_assert(std::is_void<decltype(r.SetColumn2(0, 0, 0, 0))>::value, "returns nothing");
}

TEST(Matrix4x4Transpose, SwapsAcrossTheDiagonalInPlace)
{
    LinearMapR4 m = numbered();
    m.Transpose();
    // The columns of numbered() become rows, so the expected array simply counts up. An in-place
    // swap has to keep one of the two entries aside: m12 = 5 and m21 = 2 trade places.
    const double rows[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    expectRows(m, rows);
    static_assert(std::is_void<decltype(m.Transpose())>::value, "returns nothing");
}

TEST(LinearMapR4TimesVector, SumsEachRowLeftToRight)
{
    // Row 2 adds 0·1, 1·(-0.0), 0·3 and 0·4. A sum of +0 and -0 is +0, so the identity does not
    // hand back the sign of a negative zero.
    expectVector(LinearMapR4(Matrix4x4::Identity) * VectorR4(1, -0.0, 3, 4), 1, 0, 3, 4);
    // The first row gives 2·1 + (-1)·(-2) + 0.5·0.5 + 3·3 = 13.25. The third is 0.8 in exact
    // arithmetic, and its trailing 3 is the rounding error left by this order of additions.
    expectVector(fromRows(kGeneralRows) * VectorR4(1, -2, 0.5, 3), 13.25, -5.75, 0.8000000000000003,
                 12.55);

    // (1e16 + 1) rounds back to 1e16 before -1e16 and the last 1 are added.
    const double rows[16] = {1e16, 1, -1e16, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Adding from the right would lose both ones against 1e16 and give 0, and the exact sum is 2,
    // so a result of 1 singles out the left-to-right order.
    EXPECT_BITS((fromRows(rows) * VectorR4(1, 1, 1, 1)).x, 1);

    // A rotation map takes part through the converting constructor.
    RotationMapR4 r;
    // These arguments give a map that takes the first axis to the second, which the product below
    // confirms.
    r.SetRotate(0, 1, 0, 0, 1);
    expectVector(LinearMapR4(r) * VectorR4(1, 0, 0, 0), 0, 1, 0, 0);
}

TEST(LinearMapR4Negation, FlipsEverySignZerosIncluded)
{
    // Negation has to flip the sign bit. Computing 0 - x instead would turn +0 into +0 and miss
    // the -0.0 expected off the diagonal.
    const double rows[16] = {-1,   -0.0, -0.0, -0.0, -0.0, -1,   -0.0, -0.0,
                             -0.0, -0.0, -1,   -0.0, -0.0, -0.0, -0.0, -1};
    expectRows(-LinearMapR4(Matrix4x4::Identity), rows);
}

TEST(LinearMapR4Compound, EntrywiseOperatorsReturnTheMap)
{
    static_assert(std::is_same<decltype(std::declval<LinearMapR4&>() *= 2.0), LinearMapR4&>::value,
                  "scalar product returns the map");
    static_assert(
        std::is_same<decltype(std::declval<LinearMapR4&>() += LinearMapR4()), LinearMapR4&>::value,
        "sum returns the map");
    static_assert(
        std::is_same<decltype(std::declval<LinearMapR4&>() -= LinearMapR4()), LinearMapR4&>::value,
        "difference returns the map");

    LinearMapR4 m = numbered();
    EXPECT_EQ(&(m *= 0.5), &m);
    const double halves[16] = {0.5, 2.5, 4.5, 6.5, 1, 3, 5, 7, 1.5, 3.5, 5.5, 7.5, 2, 4, 6, 8};
    expectRows(m, halves);

    // Continues from the halved map: entry (1, 2) goes from 2.5 to 2.5 + 5 = 7.5. All values are
    // small multiples of one half, so nothing rounds and the subtraction further down restores the
    // halves exactly.
    EXPECT_EQ(&(m += numbered()), &m);
    const double sums[16] = {1.5, 7.5,  13.5, 19.5, 3, 9,  15, 21,
                             4.5, 10.5, 16.5, 22.5, 6, 12, 18, 24};
    expectRows(m, sums);

    EXPECT_EQ(&(m -= numbered()), &m);
    expectRows(m, halves);

    // 0 - 0 is +0, and -1 times +0 is -0: entry by entry, no shortcut.
    LinearMapR4 z;
    z -= LinearMapR4();
    z *= -1.0;
    const double negativeZeros[16] = {-0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0,
                                      -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0};
    expectRows(z, negativeZeros);
}

TEST(LinearMapR4Product, ComposesTranslations)
{
    // The operator with a scalar on the right returns the map, but with a map on the right it
    // returns nothing, so products of maps cannot be chained in one expression.
    static_assert(std::is_void<decltype(std::declval<LinearMapR4&>() *= LinearMapR4())>::value,
                  "the in-place product returns nothing");
    LinearMapR4 a;
    a.SetTranslation(0, 2, 0);
    LinearMapR4 b;
    b.SetTranslation(1, 0, 0);
    // The two shifts add up in column 4 to (1, 2, 0). Translations commute, so this case does not
    // show which factor stands on the left; the random products in the next test do.
    a *= b;
    const double rows[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 0, 0, 0, 0, 1};
    expectRows(a, rows);
}

TEST(LinearMapR4Product, IsTheExactProductOfTwoObjects)
{
    r4test::Random random(0x5eed4002);
    for (int trial = 0; trial < 200; ++trial) {
        const LinearMapR4 a = random.matrix(-10, 10);
        const LinearMapR4 b = random.matrix(-10, 10);
        // The product replaces its left factor, so it works on a copy and a stays intact for the
        // reference product.
        LinearMapR4 c = a;
        c *= b;
        expectSameMatrix(c, r4test::product(a, b));
    }
    const LinearMapR4 g = fromRows(kGeneralRows);
    LinearMapR4 gg = g;
    // A map times its own transpose is symmetric, which gives a quick check of the numbers: (1, 2)
    // and (2, 1) are both -1.5. The array below is wrapped unevenly, so count it in fours to find
    // the rows.
    gg *= r4test::transposed(g);
    const double rows[16] = {14.25, -1.5,   2.1000000000000005,
                             13.05, -1.5,   21.0625,
                             -9.25, 13.425, 2.1000000000000005,
                             -9.25, 26.58,  -4.6,
                             13.05, 13.425, -4.6,
                             42.26};
    expectRows(gg, rows);
}

TEST(LinearMapR4Product, WithItselfReadsNewRows)
{
    LinearMapR4 a = fromRows(kGeneralRows);
    // Both factors are the same object, so rows already stored feed the later ones. Entry (2, 1)
    // is 0.25·(-0.25) + 4·0.25 - 2·1 + 1·(-1.5) = -2.5625, where -0.25 is the new m11; the old
    // value 2 would give -2. Changing when the product stores its rows changes these numbers.
    a *= a;
    // Row 1 is that of the square; the later rows read the new rows above them.
    const double rows[16] = {-0.25,
                             0.15000000000000036,
                             5.8,
                             22.65,
                             -2.5625,
                             17.4375,
                             -16.45,
                             17.0625,
                             5.03125,
                             5.481250000000001,
                             25.795,
                             20.068749999999998,
                             -13.246875,
                             47.198125,
                             -38.42049999999999,
                             38.15687500000001};
    expectRows(a, rows);
}

namespace {

// One map with its expected determinant and inverse, both matrices in row order. The numbers hold
// for one particular order of operations, so a mathematically equal formula may still fail.
struct InverseCase {
    const char* name;
    double rows[16];
    double determinant;
    double inverseRows[16];
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InverseCase. Without it, a failure would print the raw bytes of the struct.
void PrintTo(const InverseCase& c, std::ostream* os)
{
    *os << c.name;
}

// The plain tests below can use the same suite name because the parameterized ones are registered
// with a prefix, as in Cases/LinearMapR4Inverse.FormsAgree/diagonal.
class LinearMapR4Inverse : public testing::TestWithParam<InverseCase> {};

} // namespace

TEST_P(LinearMapR4Inverse, FormsAgree)
{
    const InverseCase& c = GetParam();
    const LinearMapR4 a = fromRows(c.rows);
    // The determinant is checked first and on its own: the inverse is scaled by its reciprocal, so
    // an error here would spread to all sixteen entries.
    EXPECT_BITS(a.Determinant(), c.determinant);
    const LinearMapR4 inverse = a.Inverse();
    expectRows(inverse, c.inverseRows);

    LinearMapR4 inverted = a;
    // Invert overwrites the map and returns a reference to it, while Inverse leaves its source
    // alone, which is why a can still be used for Solve below.
    LinearMapR4& same = inverted.Invert();
    EXPECT_EQ(&same, &inverted);
    expectSameMatrix(inverted, inverse);

    const VectorR4 v(1, -2, 0.5, 3);
    // Solve has to agree with multiplying by the inverse. An elimination would round differently.
    // The singular case also passes through here with infinities and NaNs, for which a plain ==
    // would not do, as a NaN never equals itself.
    expectSameVector(a.Solve(v), inverse * v);
}

// The function at the end turns each name into the last part of the test name, so names must be
// unique and alphanumeric. For the diagonal case the determinant is 2·4·5·10 = 400 and the inverse
// holds the reciprocals 0.5, 0.25, 0.2 and 0.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearMapR4Inverse,
    testing::Values(
        // The zero minors come out with either sign; K multiplies, it never divides.
        InverseCase{"identity",
                    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                    1,
                    {1, -0.0, 0, -0.0, -0.0, 1, -0.0, 0, 0, -0.0, 1, -0.0, -0.0, 0, -0.0, 1}},
        InverseCase{
            "diagonal",
            {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5, 0, 0, 0, 0, 10},
            400,
            {0.5, -0.0, 0, -0.0, -0.0, 0.25, -0.0, 0, 0, -0.0, 0.2, -0.0, -0.0, 0, -0.0, 0.1}},
        InverseCase{"translation",
                    {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1},
                    1,
                    {1, -0.0, 0, -1, -0.0, 1, -0.0, -2, 0, -0.0, 1, -3, -0.0, 0, -0.0, 1}},
        // Expanding along another row or column gives 363.54: the order is part of the result.
        InverseCase{
            "general",
            {2, -1, 0.5, 3, 0.25, 4, -2, 1, 1, 0.3, 5, -0.7, -1.5, 2, 0.1, 6},
            363.53999999999996,
            {0.32103757495736374, 0.16938988832040494, 0.03933542388733015, -0.1841613027452275,
             -0.06881636133575397, 0.22133740441216926, 0.09524398965725918, 0.008630412059195687,
             -0.04552456400946251, -0.051438631237277876, 0.18292347472080103, 0.05267645926170435,
             0.10395692358474995, -0.03057435220333389, -0.02496286515926721, 0.11687159597293284}},
        // Entries with full mantissas, where any fused or reordered step shows.
        InverseCase{
            "fullMantissas",
            {-1.055807641050262, -1.5873358630771368, -0.41576702955727596, -1.380110916790359,
             -1.7339396172816404, -0.39363594205970065, 1.6718201723508757, 1.201809405983234,
             1.0606504100217538, -1.1122872972387294, 0.14672003269925415, -0.8932694262341991,
             -1.3093418828585244, -1.5752668302738795, -1.142398269684334, 1.7099025257122418},
            -21.893621425391416,
            {-0.34895713117245425, -0.1017116521678233, 0.47798933500703833, 0.03954127914401219,
             -0.0441949405312865, -0.11361449517943419, -0.49334162566543605, -0.21354313262679417,
             -0.10198947910637557, 0.4033969583200268, 0.2994008187958317, -0.20943735058671484,
             -0.3760656562808415, 0.08695905941553178, 0.11155123256820428, 0.27845141178993915}},
        InverseCase{
            "fullMantissasB",
            {-0.1904817859607255, 0.23908954432198382, 1.6968423360949174, -0.1373997196009067,
             0.03136509224908446, 0.3495393153995878, -1.2613586245804935, 0.04763455616722201,
             0.5195308808672077, 1.1719074900798105, -1.6235061750831261, -0.786394949501898,
             -1.6373178500326424, 1.2385781374687101, 0.7737539301649563, -1.832478654520616},
            1.8409740664401895,
            {-0.048140348833099526, -1.3292528564961466, 0.80336958095068, -0.37570406551077995,
             1.5318111522103646, 1.8618777951676375, 0.10192756722416985, -0.11019829560730096,
             0.4715312835852732, -0.2210458368178789, 0.024100469117220726, -0.05144407736425956,
             1.277470836784167, 2.352799834945176, -0.6387404639660028, -0.3062230943835951}},
        InverseCase{
            "fullMantissasC",
            {-0.1017172852458077, 0.6298900106290213, 0.6656418844993524, -1.429598588298529,
             -1.9565582276397282, -0.5009820317465423, -0.9038074420866744, 1.241392208940335,
             0.7623706121547382, 0.4058281549109326, 0.23276019101339207, 0.645284343488004,
             -1.418788821159588, -0.23978083230092073, -1.3509307104444455, 1.6238919261172904},
            1.263908888494538,
            {-0.39711396230992635, -0.7512406103661237, -0.14436723144389207, 0.2820560824480336,
             1.081822887013887, -0.44334390678272717, 0.8103873253250626, 0.9692799534975151,
             -0.02011213413371695, 1.5832362927527541, 1.0205073241608271, -1.6335365878309702,
             -0.2039486449366297, 0.5952892327808891, 0.8424965945558479, -0.3535961742286812}},
        // Columns 1 and 2 equal: no guard, the reciprocal of 0 spreads infinities and NaNs.
        InverseCase{"singular",
                    {1, 1, 0.5, 3, 2, 2, -1, 0, 3, 3, 2, 1, 4, 4, 0.25, -2},
                    0,
                    {-kInf, kInf, kInf, -kInf, kInf, -kInf, -kInf, kInf, kNaN, kNaN, kNaN, kNaN,
                     kNaN, kNaN, kNaN, kNaN}}),
    [](const testing::TestParamInfo<InverseCase>& info) { return info.param.name; });

// Only m11 is a NaN, so K = 1/det is that NaN, while the minors behind row 1
// and column 1 of the inverse leave m11 out and stay finite: those seven
// entries, (-M)·K as much as M·K, are K itself. Folding the minus into the
// product, -(M·K), as g++ for aarch64 does with one negated multiply, flips
// the sign of (1, 2), (1, 4), (2, 1) and (4, 1). The other nine entries
// multiply two NaNs, and where their signs differ the hardware operand order
// picks the result.
TEST(LinearMapR4Inverse, NaNReciprocalKeepsSign)
{
    for (const double nan : {kNaN, -kNaN}) {
        SCOPED_TRACE(std::signbit(nan) ? "negative NaN" : "positive NaN");
        const auto expectThatNaN = [nan](const Matrix4x4& m) {
            // Walks row 1 and column 1 together; they meet at (1, 1), which is checked twice, so
            // eight checks cover seven entries.
            for (int k = 1; k <= 4; ++k) {
                for (const double e : {r4test::entry(m, 1, k), r4test::entry(m, k, 1)}) {
                    // A NaN compares unequal to everything and isnan ignores its sign, so the sign
                    // bit has to be compared separately.
                    EXPECT_TRUE(std::isnan(e) && std::signbit(e) == std::signbit(nan))
                        << "row 1 or column 1, index " << k << ": " << e;
                }
            }
        };
        const LinearMapR4 a = fromRows({nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        expectThatNaN(a.Inverse());
        LinearMapR4 inverted = a;
        expectThatNaN(inverted.Invert());
    }
}

TEST(LinearMapR4Inverse, TimesTheMapIsTheIdentity)
{
    r4test::Random random(0x5eed4003);
    for (int trial = 0; trial < 200; ++trial) {
        // Diagonally dominant, so every draw is well conditioned.
        LinearMapR4 a = random.matrix(-1, 1);
        // Moves the diagonal from the range -1 to 1 up to 2 to 4 and leaves the other twelve
        // entries as drawn.
        a += LinearMapR4(3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3);
        const LinearMapR4 inverse = a.Inverse();
        // The inverse is rounded, so its product with the map only comes near the identity. Both
        // orders are tried, since a small error on one side does not guarantee an equally small
        // one on the other.
        EXPECT_LT(r4test::maxEntryDifference(r4test::product(inverse, a), Matrix4x4::Identity),
                  1e-14);
        EXPECT_LT(r4test::maxEntryDifference(r4test::product(a, inverse), Matrix4x4::Identity),
                  1e-14);
        const VectorR4 v = random.vector(-5, 5);
        // Solving and then multiplying must lead back to v. Its components reach 5 in size and the
        // rounding error grows with them, so the bound is wider than for the products above.
        EXPECT_LT(r4test::distance(a * a.Solve(v), v), 1e-13);
    }
}

// Where the program has AVX lanes the inverse is inline: it gives the bits of
// the library's compiled form, overflow, underflow and signed zeros included,
// and a map may receive its own inverse.
TEST(LinearMapR4Inverse, InlineMatchesCompiled)
{
    r4test::Random random(0x1a7e4);
    for (int trial = 0; trial < 500; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        // Mostly entries of like size, whose products round and cancel, so
        // that a fused step shows; every fifth map overflows or underflows.
        const double spread = trial % 5 == 4 ? 300 : 2;
        LinearMapR4 a;
        // Treats the sixteen entries as one array in column order, which relies on the map storing
        // nothing else between them.
        double* m = &a.m11;
        for (int k = 0; k < 16; ++k) {
            // The cast truncates toward zero, so a draw inside (-2, 2) yields -1, 0 or 1. With a
            // spread of 300 a product of four entries can pass 2^1024, the limit of a double.
            const int exponent = static_cast<int>(random.uniform(-spread, spread));
            // The remainder is 3 for k = 3 and k = 10, so m41 and m33 are always negative zeros.
            m[k] = (k % 7 == 3) ? -0.0 : std::ldexp(random.uniform(-1, 1), exponent);
        }
        const LinearMapR4 compiled = linear_exact::compiledInverse(a);
        expectSameMatrix(a.Inverse(), compiled);
        LinearMapR4 same = a;
        // Source and destination are the same map. Entries of the inverse depend on many entries
        // of the source, so storing some before all are read would spoil the rest.
        same = same.Inverse();
        expectSameMatrix(same, compiled);
    }
}

TEST(LinearMapR4Tensor, OuterProductsInAllThreeForms)
{
    const VectorR4 u(1, 2, 3, 4);
    const double firstColumn[16] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    expectRows(TensorProduct(u, VectorR4(1, 0, 0, 0)), firstColumn);

    // Entry (i, j) is v_j·u_i, and every entry of M is overwritten.
    const VectorR4 v(0.5, -1, 0, 0.1);
    // Starts from nonzero entries so that one left unwritten would show, above all in column 3,
    // where v is zero.
    LinearMapR4 m = numbered();
    TensorProduct(u, v, m);
    const double uv[16] = {0.5, -1, 0, 0.1, 1, -2, 0, 0.2, 1.5, -3, 0, 0.30000000000000004,
                           2,   -4, 0, 0.4};
    expectRows(m, uv);
    expectSameMatrix(TensorProduct(u, v), m);

    LinearMapR4 s = numbered();
    // With a single vector the product is u with itself, so entry (2, 3) is 2·3 = 6.
    TensorProduct(u, s);
    const double uu[16] = {1, 2, 3, 4, 2, 4, 6, 8, 3, 6, 9, 12, 4, 8, 12, 16};
    expectRows(s, uu);

    r4test::Random random(0x5eed4004);
    const VectorR4 w = random.vector(-1, 1);
    TensorProduct(w, s);
    // Swapping the factors of a floating-point product does not change its rounding, so the result
    // is symmetric exactly and not just nearly.
    expectSameMatrix(s, r4test::transposed(s));
    expectSameMatrix(s, TensorProduct(w, w));
}
