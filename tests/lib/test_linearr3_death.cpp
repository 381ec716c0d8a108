/*
 * Breaks the preconditions of the R3 maps, vectors and rotation builders on purpose and checks the
 * message printed before the abort. Small functions without arguments hold one bad call each, and
 * a table pairs them with the source line and expression expected in the report. The parameterised
 * test runs the function in a child process and matches its stderr against a regular expression
 * built from that pair. Where a routine has several checks in a row, the input passes the earlier
 * ones so that the intended one fires. A last test feeds values just inside the limits and expects
 * no abort.
 */
#include "linearr3.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

// Every precondition check of linearr3 reports its expression, the source
// name and its fixed line number, then aborts; also when the library is built
// with NDEBUG (this file runs against both builds).

namespace {

// Comparisons with NaN are false, so a check written as the condition that must hold, such as
// m11>0.0, fails on it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Puts a backslash before each regex metacharacter, so that the dots and parentheses in an
// expression match literally: "m11>0.0" becomes "m11>0\.0".
std::string escapeRegex(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string assertionPattern(int line, const std::string& expression)
{
    return escapeRegex("linearr3.cpp:" + std::to_string(line) + ":") + ".*Assertion `" +
           escapeRegex(expression) + "' failed";
}

// Takes the entries by rows, as a matrix is written, and reorders them for the constructor, which
// takes columns: a12 is passed fourth.
LinearMapR3 fromRows(double a11, double a12, double a13, double a21, double a22, double a23,
                     double a31, double a32, double a33)
{
    return LinearMapR3(a11, a21, a31, a12, a22, a32, a13, a23, a33);
}

LinearMapR3 diagonal(double a, double b, double c)
{
    return LinearMapR3(a, 0, 0, 0, b, 0, 0, 0, c);
}

// The function is a plain pointer so that the bad call happens only inside the death test. The
// line and expression are matched literally, so moving or respacing a check in linearr3.cpp means
// updating its entries.
struct DeathCase {
    const char* name;
    void (*call)();
    int line;
    const char* expression;
};

class R3DeathTest : public testing::TestWithParam<DeathCase> {
protected:
    // In this style the child process runs the test binary again from the start, up to the death
    // statement, instead of carrying on straight from a fork.
    void SetUp() override { testing::FLAGS_gtest_death_test_style = "threadsafe"; }
};

void outFormPivot1Zero()
{
    LinearMapR3 out;
    LinearMapR3().InversePositiveDefinite(out);
}
void valueFormPivot1Negative()
{
    diagonal(-1, 1, 1).InversePositiveDefinite();
}
void outFormPivot1NaN()
{
    LinearMapR3 out;
    diagonal(kNaN, 1, 1).InversePositiveDefinite(out);
}
void outFormPivot2Zero()
{
    LinearMapR3 out;
    diagonal(1, 0, 1).InversePositiveDefinite(out);
}
void valueFormPivot2Negative()
{
    // The first pivot is 1 and passes; the second is 1 - 2·2/1 = -3.
    fromRows(1, 2, 0, 2, 1, 0, 0, 0, 1).InversePositiveDefinite();
}
void outFormPivot3Zero()
{
    LinearMapR3 out;
    diagonal(1, 1, 0).InversePositiveDefinite(out);
}
void valueFormPivot3Negative()
{
    diagonal(1, 1, -2).InversePositiveDefinite();
}

void inPlacePivot1Zero()
{
    LinearMapR3 m;
    m.InvertPositiveDefinite();
}
void inPlacePivot2Zero()
{
    LinearMapR3 m = diagonal(1, 0, 1);
    m.InvertPositiveDefinite();
}
void inPlacePivot2NaN()
{
    LinearMapR3 m = diagonal(1, kNaN, 1);
    m.InvertPositiveDefinite();
}
void inPlacePivot3Zero()
{
    LinearMapR3 m = diagonal(1, 1, 0);
    m.InvertPositiveDefinite();
}
void inPlacePivot3Negative()
{
    // Read from the upper triangle: the lower one would make it definite.
    LinearMapR3 m = fromRows(1, 0, 1, 0, 1, 0, 0, 0, 0.5);
    // With the upper entry the third pivot is 0.5 - 1·1 = -0.5; with the lower entry, 0, it would
    // be 0.5.
    m.InvertPositiveDefinite();
}

void semidefiniteNegativeTrace()
{
    LinearMapR3 m = diagonal(-1, -1, -1);
    m.InvertPositiveSemidefinite();
}
void semidefiniteNaNTrace()
{
    LinearMapR3 m = diagonal(1, kNaN, 1);
    m.InvertPositiveSemidefinite();
}
void semidefiniteZeroMap()
{
    // The floor is 0, and 0 is not greater than -0.
    LinearMapR3 m;
    m.InvertPositiveSemidefinite();
}
void semidefinitePivot1Negative()
{
    // The trace is 1, so the trace check passes and the first pivot is what fails.
    LinearMapR3 m = diagonal(-1, 1, 1);
    m.InvertPositiveSemidefinite();
}
void semidefinitePivot2Negative()
{
    LinearMapR3 m = diagonal(1, -1, 2);
    m.InvertPositiveSemidefinite();
}
void semidefinitePivot3Negative()
{
    // The trace is 2 and the second pivot 3 - 2·2/4 = 2, so only the third, -5, is rejected.
    LinearMapR3 m = fromRows(4, 2, 0, 2, 3, 0, 0, 0, -5);
    m.InvertPositiveSemidefinite();
}

void rotationAngleLongAxis()
{
    RotationMapR3 r;
    // The squared length exceeds 1 by 2.000001e-6, just over the 2.0e-6 allowed.
    r.SetRotate(VectorR3(1.000001, 0, 0), 0.3);
}
void rotationAngleShortAxis()
{
    RotationMapR3 r;
    r.SetRotate(VectorR3(0, 0.999, 0), 0.3);
}
void rotationAngleNaNAxis()
{
    RotationMapR3 r;
    r.SetRotate(VectorR3(kNaN, 0, 0), 0.3);
}
// The builder is expected to report the same line as the angle form of SetRotate, whose axis check
// covers both.
void builderAngle()
{
    RotationAxisAngle(1.0, VectorR3(0, 0, 2));
}

void rotationSinCosZeroAxis()
{
    RotationMapR3 r;
    // Sine 0 and cosine 1 ask for no turn at all, yet the axis must still be a unit vector.
    r.SetRotate(VectorR3(0, 0, 0), 0.0, 1.0);
}
void builderCosSin()
{
    RotationAxisCosSin(0.0, 1.0, VectorR3(0.5, 0.5, 0.5));
}
void rotateToMapTwoZeros()
{
    // With a nonzero toVec a zero fromVec passes; here toVec is zero too, so no usable axis can be
    // found.
    RotateToMap(VectorR3(0, 0, 0), VectorR3(0, 0, 0));
}
// A NaN cross product length takes the main path in both builders.
void rotateToMapNaN()
{
    RotateToMap(VectorR3(kNaN, 0, 0), VectorR3(0, 1, 0));
}
// Finite inputs whose cross product overflows: n is infinite, above 1e-40,
// and the axis comes out with a NaN.
void rotateToMapInfinite()
{
    RotateToMap(VectorR3(1e200, 0, 0), VectorR3(0, 1e200, 0));
}
// A zero toVec: GetOrtho of the zero vector is NaNs.
void rotateToMapZeroTo()
{
    RotateToMap(VectorR3(1, 0, 0), VectorR3(0, 0, 0));
}
void rotateToMapInfinity()
{
    // The cross product contains infinity times 0, which is NaN, and the axis inherits it.
    RotateToMap(VectorR3(0, std::numeric_limits<double>::infinity(), 0), VectorR3(1, 0, 0));
}
void anyLengthInfinite()
{
    RotateToMapAnyLength(VectorR3(1, 0, 0),
                         VectorR3(0, std::numeric_limits<double>::infinity(), 0));
}
// Indices from a volatile, so that nothing is decided at compile time.
volatile int gIndex = 3;
volatile int gNegativeIndex = -1;
void indexPastZ()
{
    VectorR3 v(1, 2, 3);
    v[static_cast<std::size_t>(gIndex)] = 4;
}
// Converted to an unsigned index, -1 becomes a huge value, so the single test i < 3 catches
// negative indices too.
void constIndexNegative()
{
    const VectorR3 v(1, 2, 3);
    // The volatile result keeps the read from being dropped as unused.
    const volatile double x = v[gNegativeIndex];
    (void)x;
}
void anyLengthNaN()
{
    RotateToMapAnyLength(VectorR3(1, 0, 0), VectorR3(0, kNaN, 0));
}

// The affine SetRotate forms have axis checks of their own, so their table entries carry other
// line numbers than the RotationMapR3 ones.
void affineAngleLongAxis()
{
    AffineMapR3 a(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
    a.SetRotate(VectorR3(0, 1.000001, 0), 0.3);
}
void affineSinCosShortAxis()
{
    AffineMapR3 a(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
    a.SetRotate(VectorR3(0, 0, 0.5), 0.0, 1.0);
}

// These must keep the exact spelling and spacing of the source expressions, since the pattern
// matches them character by character.
const char* const kPivot1 = "m11>0.0";
const char* const kPivot2 = "u22star>0.0";
const char* const kPivot3 = "u33starstar>0.0";
const char* const kAxis = "fabs(u.NormSq()-1.0)<2.0e-6";

} // namespace

TEST_P(R3DeathTest, Reports)
{
    const DeathCase& c = GetParam();
    // Passes only if the child dies and its stderr matches; a call that returns normally fails the
    // test.
    EXPECT_DEATH(c.call(), assertionPattern(c.line, c.expression));
}

INSTANTIATE_TEST_SUITE_P(
    All, R3DeathTest,
    testing::Values(
        DeathCase{"outFormPivot1Zero", outFormPivot1Zero, 520, kPivot1},
        DeathCase{"valuePivot1Negative", valueFormPivot1Negative, 520, kPivot1},
        DeathCase{"outFormPivot1NaN", outFormPivot1NaN, 520, kPivot1},
        DeathCase{"outFormPivot2Zero", outFormPivot2Zero, 527, kPivot2},
        DeathCase{"valuePivot2Negative", valueFormPivot2Negative, 527, kPivot2},
        DeathCase{"outFormPivot3Zero", outFormPivot3Zero, 531, kPivot3},
        DeathCase{"valuePivot3Negative", valueFormPivot3Negative, 531, kPivot3},
        DeathCase{"inPlacePivot1Zero", inPlacePivot1Zero, 556, kPivot1},
        DeathCase{"inPlacePivot2Zero", inPlacePivot2Zero, 563, kPivot2},
        DeathCase{"inPlacePivot2NaN", inPlacePivot2NaN, 563, kPivot2},
        DeathCase{"inPlacePivot3Zero", inPlacePivot3Zero, 567, kPivot3},
        DeathCase{"inPlacePivot3Negative", inPlacePivot3Negative, 567, kPivot3},
        DeathCase{"semiNegativeTrace", semidefiniteNegativeTrace, 595, "trace>=0.0"},
        DeathCase{"semiNaNTrace", semidefiniteNaNTrace, 595, "trace>=0.0"},
        DeathCase{"semiZeroMap", semidefiniteZeroMap, 601, "m11 > -epsilon"},
        DeathCase{"semiPivot1Negative", semidefinitePivot1Negative, 601, "m11 > -epsilon"},
        DeathCase{"semiPivot2Negative", semidefinitePivot2Negative, 609, "u22star > -epsilon"},
        DeathCase{"semiPivot3Negative", semidefinitePivot3Negative, 614, "u33starstar > - epsilon"},
        DeathCase{"rotAngleLongAxis", rotationAngleLongAxis, 775, kAxis},
        DeathCase{"rotAngleShortAxis", rotationAngleShortAxis, 775, kAxis},
        DeathCase{"rotAngleNaNAxis", rotationAngleNaNAxis, 775, kAxis},
        DeathCase{"builderAngle", builderAngle, 775, kAxis},
        DeathCase{"rotSinCosZeroAxis", rotationSinCosZeroAxis, 795, kAxis},
        DeathCase{"builderCosSin", builderCosSin, 795, kAxis},
        DeathCase{"rotateToMapTwoZeros", rotateToMapTwoZeros, 795, kAxis},
        DeathCase{"rotateToMapNaN", rotateToMapNaN, 795, kAxis},
        DeathCase{"rotateToMapInfinite", rotateToMapInfinite, 795, kAxis},
        DeathCase{"rotateToMapZeroTo", rotateToMapZeroTo, 795, kAxis},
        DeathCase{"rotateToMapInfinity", rotateToMapInfinity, 795, kAxis},
        DeathCase{"anyLengthNaN", anyLengthNaN, 795, kAxis},
        DeathCase{"anyLengthInfinite", anyLengthInfinite, 795, kAxis},
        DeathCase{"affineAngleLongAxis", affineAngleLongAxis, 937, kAxis},
        DeathCase{"affineSinCosShortAxis", affineSinCosShortAxis, 957, kAxis},
        DeathCase{"indexPastZ", indexPastZ, 140, "i < 3"},
        DeathCase{"constIndexNegative", constIndexNegative, 140, "i < 3"}),
    [](const testing::TestParamInfo<DeathCase>& info) { return info.param.name; });

TEST(LinearR3AssertionPass, ChecksPassOnValidInput)
{
    // Just inside the tolerances and pivots: nothing is reported.
    RotationMapR3 r;
    // The squared length is about 1 + 1.8e-6, inside the 2.0e-6 tolerance that 1.000001 exceeds.
    r.SetRotate(VectorR3(1.0000009, 0, 0), 0.3);
    AffineMapR3 a(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
    // The squares of 0.1 and 0.9 add up to 0.82, not 1: the check looks at the axis alone, and the
    // sine and cosine are taken as given.
    a.SetRotate(VectorR3(0, 0.9999991, 0), 0.1, 0.9);
    // The strict test is against 0, with no lower margin, so pivots this small are accepted, and
    // their reciprocal, about 1e300, still fits in a double.
    LinearMapR3 m = diagonal(1e-300, 1e-300, 1e-300);
    m.InvertPositiveDefinite();
    EXPECT_EQ(m.m11, 1.0 / 1e-300);
    // The second pivot is slightly negative but above -epsilon, so it counts as rounding error. A
    // plain reciprocal would give -100000; the positive result shows that the pivot is not
    // inverted as it stands.
    LinearMapR3 s = diagonal(1, -1e-5, 1);
    s.InvertPositiveSemidefinite();
    EXPECT_GT(s.m22, 0.0);
}
