#pragma once

// The constants of math_constants.h against the formulas their literals stand
// for, evaluated at run time with the given exp and log (the C library's or
// the portable library's): a literal that is not those bits fails here.

#include "math_constants.h"
#include "same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ios>

// The arguments pass through volatiles so that no formula is folded by the
// compiler, whose own exp and log may round otherwise.
template <class Exp, class Log> void expectConstantsAreTheirFormulas(Exp exp, Log log)
{
    volatile double one = 1.0, two = 2.0, three = 3.0, five = 5.0, minusOne = -1.0;
    volatile double pi = 3.141592653589793, twoPi = 6.283185307179586;
    const struct {
        const char* name;
        double constant;
        double formula;
    } cases[] = {
        {"EulerNumber", EulerNumber, exp(one)},
        {"GoldenRatio", GoldenRatio, (std::sqrt(five) + 1.0) * 0.5},
        {"GoldenRatioInverse", GoldenRatioInverse, (std::sqrt(five) - 1.0) * 0.5},
        {"HalfRootThree", HalfRootThree, std::sqrt(three) / 2.0},
        {"LogTwo", LogTwo, log(two)},
        {"InvLogTwo", InvLogTwo, 1.0 / log(two)},
        {"LogPi", LogPi, log(pi)},
        {"RootTwo", RootTwo, std::sqrt(two)},
        {"InvRootTwo", InvRootTwo, 1.0 / std::sqrt(two)},
        {"RootThree", RootThree, std::sqrt(three)},
        {"InvRootTwoPi", InvRootTwoPi, 1.0 / std::sqrt(twoPi)},
        {"NotANumber", NotANumber, std::sqrt(minusOne)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameBitsAnyNaN(c.constant, c.formula))
            << std::hexfloat << c.name << " = " << c.constant << ", its formula gives "
            << c.formula;
    }
}
