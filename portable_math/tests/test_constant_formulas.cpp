// The constants' literals are also the bits the library's own exp and log give.

#include "constant_formulas.h"

#include <portable_math.h>

#include <gtest/gtest.h>

TEST(PortableConstants, AreTheirFormulas)
{
    expectConstantsAreTheirFormulas([](double x) { return portable_math::exp(x); },
                                    [](double x) { return portable_math::log(x); });
}
