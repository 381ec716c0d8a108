/*
 * Checks that bad arguments to the 4D vector and rotation code stop the process with the right
 * assertion message. Each small function makes one invalid call, and the table at the end pairs it
 * with the line, function and expression expected in the report. The parameterised test runs that
 * call in a child process and matches its error output against a pattern built from the table row.
 */
#include "linearr4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstddef>
#include <limits>
#include <string>

// Every check of linearr4 reports its expression, the source name, its fixed
// line number and the function, then aborts; also when the library is built
// with NDEBUG (this file runs against both builds).

namespace {

std::string escapeRegex(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // The backslash itself is in the set, so "normSq > 0.0" becomes "normSq > 0\.0" and the
        // dot matches only a dot.
        if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// The function name goes in unescaped, so it must hold no regex characters; the ".*" on either
// side absorbs the rest of the signature.
std::string assertionPattern(int line, const char* function, const std::string& expression)
{
    return escapeRegex("linearr4.cpp:" + std::to_string(line) + ": ") + ".*" + function +
           ".*: Assertion `" + escapeRegex(expression) + "' failed\\.";
}

// Must equal the asserted source text character for character, spacing included.
const char* const kUnitInDirection = "this->Norm()<1.0001 && this->Norm()>0.9999 && "
                                     "(dir^(*this))<0.0001 && (dir^(*this))>-0.0001";
const char* const kTwoColumns =
    "rotmat.Column1().Norm() < 1.0001 && rotmat.Column1().Norm() > 0.9999 && "
    "rotmat.Column2().Norm() < 1.0001 && rotmat.Column2().Norm() > 0.9999 && "
    "(rotmat.Column1() ^ rotmat.Column2()) < 0.001 && (rotmat.Column1() ^ rotmat.Column2()) > "
    "-0.001";
const char* const kDeterminant = "0.99 < (((LinearMapR4)rotmat)).Determinant() && "
                                 "(((LinearMapR4)rotmat)).Determinant() < 1.01";

struct DeathCase {
    const char* name;
    void (*call)();
    int line;
    const char* function;
    const char* expression;
};

void PrintTo(const DeathCase& c, std::ostream* os)
{
    *os << c.name;
}

class R4DeathTest : public testing::TestWithParam<DeathCase> {
protected:
    // The "threadsafe" style re-runs the test binary for the child instead of only forking, so it
    // must be set before EXPECT_EXIT.
    void SetUp() override { testing::FLAGS_gtest_death_test_style = "threadsafe"; }
};

TEST_P(R4DeathTest, Reports)
{
    const DeathCase& c = GetParam();
    EXPECT_EXIT(c.call(), testing::KilledBySignal(SIGABRT),
                assertionPattern(c.line, c.function, c.expression));
}

void zeroAxis()
{
    RotationMapR4 r;
    r.SetRotate(0.6, 0.8, 0, 0, 0);
}

// Any comparison with NaN is false, so "normSq > 0.0" fails here too.
void notANumberAxis()
{
    RotationMapR4 r;
    r.SetRotate(0.6, 0.8, std::numeric_limits<double>::quiet_NaN(), 1, 0);
}

void longSecondColumn()
{
    RotationMapR4 r;
    CompleteRotation(VectorR4(1, 0, 0, 0), VectorR4(0, 1.01, 0, 0), r);
}

// The second column has unit length, so only the dot product, 0.002 against a limit of 0.001,
// breaks the condition.
void slantedSecondColumn()
{
    RotationMapR4 r;
    CompleteRotation(VectorR4(1, 0, 0, 0), VectorR4(0.002, std::sqrt(1 - 0.002 * 0.002), 0, 0), r);
}

// 0.9998 lies just under the lower limit of 0.9999.
void shortFirstColumn()
{
    RotationMapR4 r;
    CompleteRotation(VectorR4(0.9998, 0, 0, 0), r);
}

void thirdColumnTooShort()
{
    RotationMapR4 r;
    CompleteRotation(VectorR4(1, 0, 0, 0), VectorR4(0, 1, 0, 0), VectorR4(0, 0, 0.5, 0), r);
}

// Two equal columns make the determinant zero whatever the fourth one is, while the first two
// still pass the earlier check.
void thirdColumnRepeatsTheFirst()
{
    RotationMapR4 r;
    r.Set(1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0);
    CompleteRotationColumns(5, r);
}

void longVectorToRotate()
{
    VectorR4 v(1.001, 0, 0, 0);
    v.RotateUnitInDirection(VectorR4(0, 0.1, 0, 0));
}

// The dot product is exactly 0.0001, and the strict "<0.0001" rejects the limit itself.
void directionNotPerpendicular()
{
    VectorR4 v(1, 0, 0, 0);
    v.RotateUnitInDirection(VectorR4(0.0001, 0.1, 0, 0));
}

// Indices from a volatile, so that nothing is decided at compile time.
volatile int gIndex = 4;
// Converted to an unsigned index, -1 becomes a huge value, so the single test "i < 4" also catches
// negatives.
volatile long gNegativeIndex = -1;

void indexPastW()
{
    VectorR4 v(1, 2, 3, 4);
    v[static_cast<std::size_t>(gIndex)] = 5;
}

void constIndexNegative()
{
    const VectorR4 v(1, 2, 3, 4);
    // The volatile target keeps the otherwise unused read from being dropped.
    const volatile double x = v[gNegativeIndex];
    (void)x;
}

} // namespace

// Cases sharing a line expect identical messages, so a pass doesn't show which clause failed.
INSTANTIATE_TEST_SUITE_P(
    All, R4DeathTest,
    testing::Values(DeathCase{"zeroAxis", zeroAxis, 323, "SetRotate", "normSq > 0.0"},
                    DeathCase{"notANumberAxis", notANumberAxis, 323, "SetRotate", "normSq > 0.0"},
                    DeathCase{"longSecondColumn", longSecondColumn, 410, "CompleteRotationColumns",
                              kTwoColumns},
                    DeathCase{"slantedSecondColumn", slantedSecondColumn, 410,
                              "CompleteRotationColumns", kTwoColumns},
                    DeathCase{"shortFirstColumn", shortFirstColumn, 410, "CompleteRotationColumns",
                              kTwoColumns},
                    DeathCase{"thirdColumnTooShort", thirdColumnTooShort, 446,
                              "CompleteRotationColumns", kDeterminant},
                    DeathCase{"thirdColumnRepeats", thirdColumnRepeatsTheFirst, 446,
                              "CompleteRotationColumns", kDeterminant},
                    DeathCase{"longVectorToRotate", longVectorToRotate, 461,
                              "RotateUnitInDirection", kUnitInDirection},
                    DeathCase{"directionSlanted", directionNotPerpendicular, 461,
                              "RotateUnitInDirection", kUnitInDirection},
                    DeathCase{"indexPastW", indexPastW, 150, "vectorR4IndexOutOfRange", "i < 4"},
                    DeathCase{"constIndexNegative", constIndexNegative, 150,
                              "vectorR4IndexOutOfRange", "i < 4"}),
    [](const testing::TestParamInfo<DeathCase>& info) { return info.param.name; });
