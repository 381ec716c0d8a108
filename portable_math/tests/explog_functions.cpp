// exp, log and atan2 in the accuracy check: where their inputs come from and
// their special values.

#include "accuracy_functions.h"

#include <portable_math.h>

#include <cfloat>
#include <cmath>

namespace accuracy {
namespace {

constexpr double kInf = INFINITY;
constexpr double kNaN = NAN;
constexpr double kMinSub = 0x1p-1074;
// The thresholds of exp: above kOverflow the result is +inf, below kUnderflow
// it is +0, below kSubnormal it is subnormal.
constexpr double kOverflow = 0x1.62e42fefa39efp+9;   // 709.782712893384
constexpr double kUnderflow = -0x1.74910d52d3052p+9; // -745.1332191019412
constexpr double kSubnormal = -0x1.6232bdd7abcd2p+9; // -708.3964185322641

Argument one(double x)
{
    return {x, 0};
}

double cExp(double x)
{
    return std::exp(x);
}
double cLog(double x)
{
    return std::log(x);
}
double cAtan2(double y, double x)
{
    return std::atan2(y, x);
}

std::vector<Argument> expSpecials()
{
    std::vector<Argument> a;
    for (double x :
         {0.0,       -0.0,     kInf, -kInf, kNaN,    -kNaN,    kMinSub, -kMinSub, DBL_MIN, -DBL_MIN,
          DBL_MAX,   -DBL_MAX, 1.0,  -1.0,  0x1p-53, -0x1p-53, 0x1p-54, -0x1p-54, 0x1p-60, -0x1p-60,
          0x1p-1022, 0.5,      2.0,  10.0,  100.0,   -100.0,   700.0,   -700.0}) {
        a.push_back(one(x));
    }
    // Powers of two and few-bit values near 0, where e^x = 1 + x + x^2/2 + ...
    // lies close to a midpoint.
    for (int k = 20; k <= 62; ++k) {
        for (double m : {1.0, 1.5, 1.25, 1.75, 1.125}) {
            a.push_back(one(std::ldexp(m, -k)));
            a.push_back(one(-std::ldexp(m, -k)));
        }
    }
    // Around the thresholds: the last finite, the first subnormal, the last non-zero results.
    for (double t : {kOverflow, kUnderflow, kSubnormal}) {
        double x = t;
        for (int i = 0; i < 8; ++i) {
            x = std::nextafter(x, -kInf);
        }
        for (int i = 0; i < 17; ++i) {
            a.push_back(one(x));
            x = std::nextafter(x, kInf);
        }
    }
    // Results once misrounded: the fast result just above 2^-1022 was kept
    // without a rounding test (the first from a report, the rest from a scan of
    // [-708.40, -708)).
    for (std::uint64_t bits : {0xc08622f2358c0169ULL, 0xc08620207043632eULL, 0xc086211021c29b4eULL,
                               0xc08621d7ca446f27ULL, 0xc086220e30fe7400ULL}) {
        a.push_back(one(fromBits(bits)));
    }
    return a;
}

std::vector<Argument> logSpecials()
{
    std::vector<Argument> a;
    for (double x : {0.0,
                     -0.0,
                     kInf,
                     -kInf,
                     kNaN,
                     -kNaN,
                     kMinSub,
                     -kMinSub,
                     2 * kMinSub,
                     3 * kMinSub,
                     DBL_MIN,
                     -DBL_MIN,
                     DBL_MIN - kMinSub,
                     DBL_MAX,
                     -DBL_MAX,
                     -1.0,
                     2.0,
                     0.5,
                     4.0,
                     0x1p-1022,
                     0x1p1023,
                     10.0,
                     0x1.5bf0a8b145769p+1 /* e */}) {
        a.push_back(one(x));
    }
    // 1 - 4096 ulps to 1 + 4096 ulps: log(1 + d) = d - d^2/2 + ... lies close
    // to a midpoint when d has few bits.
    double x = 1.0;
    for (int i = 0; i < 4096; ++i) {
        x = std::nextafter(x, -kInf);
    }
    for (int i = 0; i < 2 * 4096 + 1; ++i) {
        a.push_back(one(x));
        x = std::nextafter(x, kInf);
    }
    // Results once misrounded, away from 1: where the double-double steps could
    // not decide, their result was returned.
    for (std::uint64_t bits : {0x40715956b273c365ULL, 0x43f4f311faca7c9fULL}) {
        a.push_back(one(fromBits(bits)));
    }
    return a;
}

std::vector<Argument> atan2Specials()
{
    std::vector<Argument> a;
    const double values[] = {0.0,  -0.0,  kMinSub,  -kMinSub, DBL_MIN, -DBL_MIN,
                             1.0,  -1.0,  0x1p-600, -0x1p600, DBL_MAX, -DBL_MAX,
                             kInf, -kInf, kNaN,     3.0,      -3.0,    0x1p-1000};
    for (double y : values) {
        for (double x : values) {
            a.push_back({y, x});
        }
    }
    // Quotients exactly halfway between two subnormals: the angle, a little
    // below the quotient, rounds toward zero.
    for (double y : {0x1p-1074, 0x1.8p-1073, 0x1.4p-1072, 0x1.8p-1000, 0x1.fffffffffffffp-1022}) {
        for (double x : {2.0, 0x1p+74, -2.0}) {
            a.push_back({y, x});
            a.push_back({-y, x});
        }
    }
    return a;
}

// Thresholds and ordinary sizes of exp's argument.
Argument expBits(Random& r)
{
    return one(randomFinite(r));
}
Argument expRange(Random& r)
{
    return one(r.uniform(kUnderflow - 0.5, kOverflow + 0.5));
}
Argument expSmall(Random& r)
{
    return one(logUniform(r, -70, 9, false));
}
Argument expModerate(Random& r)
{
    return one(r.uniform(-20, 20));
}
Argument expOverflow(Random& r)
{
    return one(r.uniform(kOverflow - 1, kOverflow + 0.01));
}
Argument expUnderflow(Random& r)
{
    return one(r.uniform(kUnderflow - 0.01, kSubnormal + 1));
}

// A small integer times a power of two: results of few-bit arguments lie
// closer to midpoints than random ones.
double fewBits(Random& r, int emin, int emax)
{
    double m = static_cast<double>(1 + r.below(4095));
    int e = emin + static_cast<int>(r.below(static_cast<std::uint64_t>(emax - emin + 1)));
    return (r.next() & 1) ? -std::ldexp(m, e) : std::ldexp(m, e);
}

Argument expFewBits(Random& r)
{
    return one(fewBits(r, -40, -3));
}

Argument logBits(Random& r)
{
    return one(randomFinite(r));
}
Argument logPositive(Random& r)
{
    return one(logUniform(r, -1074, 1023, true));
}
Argument logNearOne(Random& r)
{
    // 1 + d with |d| from 2^-53 to 2^-1.
    double d = logUniform(r, -53, -2, false);
    return one(1.0 + d);
}
Argument logFewBits(Random& r)
{
    // 1 + d with d a few-bit multiple of 2^-52 or 2^-53 (-1/2 < d < 1).
    double d = fewBits(r, -64, -41);
    return one(1.0 + ((d < 0) ? std::fmax(d, -0.25) : std::fmin(d, 0.5)));
}
Argument logOrdinary(Random& r)
{
    return one(r.uniform(0.25, 4.0));
}

Argument atan2Bits(Random& r)
{
    return {randomFinite(r), randomFinite(r)};
}
Argument atan2Magnitudes(Random& r)
{
    return {logUniform(r, -1074, 1023, false), logUniform(r, -1074, 1023, false)};
}
Argument atan2Ordinary(Random& r)
{
    return {r.uniform(-1, 1), r.uniform(-1, 1)};
}
Argument atan2Ratio(Random& r)
{
    // y / x near 1, near 0 and near a large value, in every quadrant.
    double x = logUniform(r, -200, 200, false);
    double ratio = logUniform(r, -60, 60, false);
    return {x * ratio, x};
}
Argument atan2Diagonal(Random& r)
{
    double x = logUniform(r, -100, 100, false);
    double y = nearby(r, (r.next() & 1) ? x : -x, 20);
    return {y, x};
}
Argument atan2FewBits(Random& r)
{
    return {fewBits(r, -40, 0), fewBits(r, -40, 0)};
}
Argument atan2Underflow(Random& r)
{
    // Results near and below the smallest normal double.
    double x = logUniform(r, 0, 60, false);
    return {logUniform(r, -1074, -960, false), x};
}

const int registered[] = {
    registerFunction({"exp",
                      portable_math::exp,
                      nullptr,
                      cExp,
                      nullptr,
                      mpfr_exp,
                      nullptr,
                      {{"random bit patterns", 1, expBits},
                       {"uniform over the finite results", 3, expRange},
                       {"log-uniform 2^-70 <= |x| < 2^10", 2, expSmall},
                       {"uniform in [-20, 20]", 2, expModerate},
                       {"near the overflow threshold", 1, expOverflow},
                       {"subnormal results", 1, expUnderflow},
                       {"few-bit arguments, 2^-40 <= |x| < 2^9", 1, expFewBits}},
                      expSpecials(),
                      true,
                      {1, 2, 3}}),
    registerFunction({"log",
                      portable_math::log,
                      nullptr,
                      cLog,
                      nullptr,
                      mpfr_log,
                      nullptr,
                      {{"random bit patterns", 1, logBits},
                       {"log-uniform positive, subnormals too", 3, logPositive},
                       {"1 + d, 2^-53 <= |d| < 2^-1", 2, logNearOne},
                       {"uniform in [0.25, 4]", 2, logOrdinary},
                       {"1 + d, d a few-bit multiple of 2^-64 to 2^-29", 1, logFewBits}},
                      logSpecials(),
                      true,
                      {2, 3}}),
    registerFunction({"atan2",
                      nullptr,
                      portable_math::atan2,
                      nullptr,
                      cAtan2,
                      nullptr,
                      mpfr_atan2,
                      {{"random bit patterns", 1, atan2Bits},
                       {"log-uniform magnitudes, every quadrant", 2, atan2Magnitudes},
                       {"uniform in [-1, 1]^2", 2, atan2Ordinary},
                       {"y / x log-uniform in 2^-60 .. 2^60", 2, atan2Ratio},
                       {"near the diagonals", 1, atan2Diagonal},
                       {"subnormal and tiny results", 1, atan2Underflow},
                       {"few-bit arguments", 1, atan2FewBits}},
                      atan2Specials(),
                      true,
                      {2, 3}}),
};

} // namespace
} // namespace accuracy
