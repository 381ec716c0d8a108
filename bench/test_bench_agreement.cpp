// The three implementations of every row must compute the same mathematical
// result: a peer version that mixed up storage order, a sign convention or an
// operand order would otherwise be timed against the wrong operation.

#include "bench_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The libraries round in different orders (and GLM and Eigen build rotations
// through quaternions), so agreement is to a few thousand units in the last
// place of the largest entry, far below any real mistake.
void expectSameResults(const bench::Results& expected, const bench::Results& actual,
                       const char* library)
{
    ASSERT_EQ(expected.size(), actual.size()) << library;
    double scale = 1.0;
    for (double e : expected) {
        scale = std::max(scale, std::fabs(e));
    }
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_NEAR(expected[k], actual[k], 1e-12 * scale) << library << " differs at value " << k;
    }
}

class BenchAgreement : public ::testing::TestWithParam<std::string> {};

TEST_P(BenchAgreement, PeersComputeWhatTheLibraryComputes)
{
    const bench::Results varnolo = bench::varnoloResults(GetParam());
    ASSERT_FALSE(varnolo.empty());
    for (double v : varnolo) {
        ASSERT_TRUE(std::isfinite(v)) << "the inputs must keep every result finite";
    }
    expectSameResults(varnolo, bench::glmResults(GetParam()), "GLM");
    expectSameResults(varnolo, bench::eigenResults(GetParam()), "Eigen");
}

INSTANTIATE_TEST_SUITE_P(EveryRow, BenchAgreement, ::testing::ValuesIn(bench::rows()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
