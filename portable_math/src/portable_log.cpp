// The natural logarithm, correctly rounded, from basic double operations only.
//
// x = 2^e m with 1 <= m < 2; with c = K/512 close to 1/m from a table of 257
// entries (indexed by m rounded to 8 fraction bits), log x = E ln2 - log(c') +
// log1p(r) where r = m c - 1 is a double computed exactly, |r| < 2^-8.42, and
// E, c' are e, c or, from m about sqrt 2 on, e + 1 and 2c, so that nothing
// cancels near x = 1. Three steps, each but the last ending where its error
// bound decides the rounding: the fast step sums this as hi + lo with
// log1p(r) - r from a polynomial in double, within r^2 2^-48 + |hi| 2^-75
// (about one input in 3000 of [0.25, 4] goes on, one in 5 10^5 over all the
// doubles); the accurate step evaluates log1p(r) again to about 2^-103 and
// sums in double-double; the last one sums the three terms in 256-bit fixed
// point (error below 2^-246) and rounds that.
//
// The fast step's bound: E ln2_0 - log(c')_0 + r is exact as hi plus the fast
// two-sum's error t (E ln2_0 and -log(c')_0 are on the 2^-42 grid, and
// exponents allow the fast two-sum); E ln2_1 - log(c')_1 leaves errors below
// 2^-85, and |hi| >= 2^-10 wherever they are not zero. The polynomial of
// (log1p(r) - r) / r^2 stops at r^4, its r^5 term folded into the lower ones
// (Chebyshev's economisation) over |r| <= 767/2^18 = 2^-8.417, the table's
// largest |m c - 1|: it is within 2^-48.83 of the function there (the
// left-out T5 term and the tail from r^6 on; the largest of 4001 points
// checked at 200 bits). Its roundings and those of r^2
// and of r^2 times it stay below 1.5 2^-52, and the sum lo adds 2^-53 (each
// relative to r^2). In all below r^2 2^-48.6 + |hi| 2^-76 (checked against
// MPFR on 3 10^5 inputs in each of four ranges: every normal double, within
// 1/2 of 1, [0.25, 4], subnormals; with either product the largest error seen
// was 0.59 of the bound).

#include "portable_dd.h"
#include "portable_exp_table.h"
#include "portable_log_table.h"
#include "portable_reduce.h"
#include "portable_steps.h"
#include <portable_math.h>

#include <cmath>
#include <cstdint>

namespace varnolo {
namespace portable_math {
namespace VARNOLO_PRODUCT_PATH {
namespace {

using dd::DD;

// yh + yl*kRoundAccurate equals yh only if the error bound 2^-100 |yh| of the
// accurate step cannot take the exact value across a midpoint.
constexpr double kRoundAccurate = 1.0 + 0x1p-45;

// What makes j >= kLogSwitch carry into the exponent field.
constexpr std::uint64_t kSwitchCarry =
    (1ULL << 52) - ((static_cast<std::uint64_t>(tables::kLogSwitch) << 44) - (1ULL << 43));

struct Reduced {
    double e;                      // E, an integer
    const tables::LogEntry* entry; // c and -log(c')
    double r;                      // m c - 1, exactly
};

// m c - 1 for m with the pattern mbits, exactly: it is a multiple of 2^-61
// below 2^-8 in magnitude, so a double. One fused multiply-add gives it; without
// one, m = mh + ml with ml the last 9 bits: mh c and ml c are exact (c has 9
// bits), mh c - 1 is exact since mh c is within a factor 2 of 1, and so is
// the sum.
[[gnu::always_inline]] inline double reducedArgument(std::uint64_t mbits, double c)
{
    double m = dd::fromBits(mbits);
#if defined(VARNOLO_FUSED_PRODUCT)
    return std::fma(m, c, -1.0);
#else
    double mh = dd::fromBits(mbits & ~((1ULL << 9) - 1));
    return (mh * c - 1.0) + (m - mh) * c;
#endif
}

// x positive, finite and normal.
[[gnu::always_inline]] inline Reduced split(std::uint64_t bits)
{
    std::uint64_t fraction = bits & 0xfffffffffffffULL;
    int j = static_cast<int>((fraction + (1ULL << 43)) >> 44);
    const tables::LogEntry* entry = &tables::kLog[j];
    // The biased exponent, plus one where j >= kLogSwitch: fraction + 2^52 -
    // (kLogSwitch 2^44 - 2^43) carries into the exponent field exactly there.
    // E is then read as a double from 2^52 + that field.
    std::uint64_t field = (bits + kSwitchCarry) >> 52;
    double ed = dd::fromBits(0x4330000000000000ULL | field) - (0x1p52 + 1023);
    std::uint64_t mbits = fraction | 0x3ff0000000000000ULL;
    return {ed, entry, reducedArgument(mbits, entry->c)};
}

// The fast step: log x = hi + lo within bound, hi + lo not normalised.
struct Fast {
    double hi;
    double lo;
    double bound;
};

// hi + t = E ln2_0 - log(c')_0 + r exactly (ln2_0 E exact and added to
// -log(c')_0 exactly, so one fused multiply-add gives the same double); lo
// adds E ln2_1 - log(c')_1 and r^2 times the polynomial.
[[gnu::always_inline]] inline Fast fastStep(const Reduced& v)
{
    double ed = v.e;
    const double* l = v.entry->minusLog;
    double r = v.r;
#if defined(VARNOLO_FUSED_PRODUCT)
    double w = std::fma(ed, tables::kLogLn2[0], l[0]);
#else
    double w = ed * tables::kLogLn2[0] + l[0];
#endif
    double hi = w + r;
    double t = (w - hi) + r;
    double r2 = r * r;
    double r4 = r2 * r2;
    // (log1p(r) - r) / r^2 = -1/2 + r/3 - r^2/4 + r^3/5 - r^4/6 + r^5/7 - ..., the
    // r^5 term folded into the r and r^3 ones over |r| <= h = 767/2^18 (r^5 =
    // h^5 (T5(r/h) + 20 (r/h)^3 - 5 r/h) / 16 with T5 left out): r/3 - (5/16) h^4
    // r/7 and r^3/5 + (5/4) h^2 r^3/7.
    double lo = ((t + (ed * tables::kLogLn2[1] + l[1])) + r2 * (-0.5 + r * 0x1.5555555546f1cp-2)) +
                r4 * ((-0.25 + r * 0x1.999a66c767507p-3) + r2 * -0x1.5555555555555p-3);
    return {hi, lo, r2 * 0x1p-48 + std::fabs(hi) * 0x1p-75};
}

// The fast step's result rounded, when both ends of its error interval round
// alike.
[[gnu::always_inline]] inline bool fastDecides(const Fast& f, double& rounded)
{
    rounded = f.hi + (f.lo - f.bound);
    return VARNOLO_STEP_DECIDES(steps::Fast, rounded == f.hi + (f.lo + f.bound));
}

// log x in double-double to about 2^-103, normalised.
// Out of line: rarely taken, and inlined it would burden the fast path.
[[gnu::noinline]] DD accurate(const Reduced& v)
{
    double ed = v.e;
    const double* l = v.entry->minusLog;
    double r = v.r;
    // log1p(r) = r (1 - r/2 + r^2/3 - ... - r^13/14), truncation below 2^-117
    // relative: the terms from r^7 on in double, the rest in double-double.
    double high =
        1.0 / 7 +
        r * (-1.0 / 8 +
             r * (1.0 / 9 +
                  r * (-1.0 / 10 +
                       r * (1.0 / 11 + r * (-1.0 / 12 + r * (1.0 / 13 + r * (-1.0 / 14)))))));
    DD s =
        dd::add(DD{-0x1.5555555555555p-3, -0x1.5555555555555p-57}, dd::mul(DD{high, 0}, r)); // -1/6
    s = dd::add(DD{0x1.999999999999ap-3, -0x1.999999999999ap-57}, dd::mul(s, r));            // 1/5
    s = dd::add(DD{-0.25, 0}, dd::mul(s, r));
    s = dd::add(DD{0x1.5555555555555p-2, 0x1.5555555555555p-56}, dd::mul(s, r)); // 1/3
    s = dd::add(DD{-0.5, 0}, dd::mul(s, r));
    s = dd::add(DD{1.0, 0}, dd::mul(s, r));
    DD log1p = dd::mul(s, r);
    // E ln2 - log(c'): E ln2[0] + hi is exact, E ln2[1] through Dekker's product.
    DD eln2 = dd::add(dd::twoProd(ed, tables::kLogLn2[1]), ed * tables::kLogLn2[2]);
    DD big = dd::add(dd::add(eln2, DD{l[1], l[2]}), ed * tables::kLogLn2[0] + l[0]);
    DD y = dd::add(big, log1p);
    return dd::fastTwoSum(y.hi, y.lo);
}

// |log1p(r)| for 0 < |r| < 2^-8 in 256-bit fixed point (error below 2^-250):
// the series, until its terms vanish, summed in magnitudes, its odd and even
// terms apart for r > 0. log1p(r) has r's sign.
reduce::Fixed log1pMagnitude(double r)
{
    using reduce::Fixed;
    Fixed rho = reduce::fromDouble(dd::absBits(r));
    Fixed power = rho;
    Fixed odd = rho;
    Fixed even = {};
    for (std::uint32_t k = 2; k <= 32; ++k) {
        power = reduce::mul(power, rho);
        if (reduce::isZero(power)) {
            break;
        }
        Fixed term = power;
        reduce::divSmall(term, k);
        reduce::addTo((k % 2 == 0 && r > 0) ? even : odd, term);
    }
    if (r > 0) {
        reduce::subFrom(odd, even);
    }
    return odd;
}

// |log(c')| in 256-bit fixed point (error below 2^-248), and whether -log(c')
// is negative. c' = K / 2^s with K an integer, s = 9 up to the switch (c = K
// / 512 <= 1) and 8 from it on (c' = 2c = K / 256 > 1): -log(c') = 2 atanh(t)
// with t = (2^s - K) / (2^s + K), |t| <= 0.172, from its series t + t^3/3 +
// t^5/5 + ... (about five bits a term).
reduce::Fixed minusLogMagnitude(const tables::LogEntry* entry, bool& negative)
{
    using reduce::Fixed;
    int s = entry - tables::kLog < tables::kLogSwitch ? 9 : 8;
    int k = static_cast<int>(entry->c * 512.0);
    int n = (1 << s) - k;
    negative = n < 0;
    Fixed sum = {};
    if (n == 0) {
        return sum;
    }
    Fixed t = reduce::fromDouble(static_cast<double>(negative ? -n : n));
    reduce::divSmall(t, static_cast<std::uint32_t>((1 << s) + k));
    Fixed t2 = reduce::mul(t, t);
    sum = t;
    Fixed power = t;
    for (std::uint32_t i = 3;; i += 2) {
        power = reduce::mul(power, t2);
        Fixed term = power;
        reduce::divSmall(term, i);
        if (reduce::isZero(term)) {
            break;
        }
        reduce::addTo(sum, term);
    }
    reduce::addTo(sum, sum);
    return sum;
}

// a + b or a - b in two's complement modulo 2^288.
void accumulate(reduce::Fixed& a, const reduce::Fixed& b, bool subtract)
{
    if (subtract) {
        reduce::subFrom(a, b);
    } else {
        reduce::addTo(a, b);
    }
}

// log x = E ln2 - log(c') + log1p(r) in 256-bit fixed point, rounded: the
// error, below 2^-246, is far below 2^-190 of the result (|log x| > 2^-10,
// or log x = log1p(r) with |r| >= 2^-53). The terms are summed in two's
// complement.
[[gnu::noinline]] double exactLog(const Reduced& v)
{
    using reduce::Fixed;
    Fixed sum = {};
    if (v.e != 0) {
        Fixed ln2;
        for (int i = 0; i < reduce::kLimbs; ++i) {
            ln2.limb[i] = tables::kExpLn2Limbs[i];
        }
        Fixed eln2 = reduce::mul(reduce::fromDouble(v.e < 0 ? -v.e : v.e), ln2);
        accumulate(sum, eln2, v.e < 0);
    }
    bool negative = false;
    Fixed minusLog = minusLogMagnitude(v.entry, negative);
    accumulate(sum, minusLog, negative);
    if (v.r != 0) {
        accumulate(sum, log1pMagnitude(v.r), v.r < 0);
    }
    negative = (sum.limb[reduce::kLimbs - 1] >> 31) != 0;
    if (negative) {
        Fixed zero = {};
        reduce::subFrom(zero, sum);
        sum = zero;
    }
    double magnitude = reduce::toDouble(sum);
    return negative ? -magnitude : magnitude;
}

// The steps after the fast one, from the pattern of x 2^scaled. Out of line,
// so that the fast path keeps nothing for them.
[[gnu::noinline]] double afterFast(std::uint64_t bits, int scaled)
{
    Reduced v = split(bits);
    v.e -= scaled;
    DD y = accurate(v);
    if (VARNOLO_STEP_DECIDES(steps::Accurate, y.hi == y.hi + y.lo * kRoundAccurate)) {
        return y.hi;
    }
    return exactLog(v);
}

// Every x but the positive normal doubles.
[[gnu::noinline]] double outside(double x)
{
    std::uint64_t bits = dd::bitsOf(x);
    if ((bits & 0x7fffffffffffffffULL) == 0) {
        return -dd::fromBits(0x7ff0000000000000ULL);
    }
    if (bits > 0x7ff0000000000000ULL) {
        // NaN or negative: NaN.
        return (x - x) / (x - x);
    }
    if (bits == 0x7ff0000000000000ULL) {
        return x;
    }
    // Subnormal: scaled into the normal range, exponent corrected.
    bits = dd::bitsOf(x * 0x1p52);
    Reduced v = split(bits);
    v.e -= 52;
    double rounded;
    if (fastDecides(fastStep(v), rounded)) {
        return rounded;
    }
    return afterFast(bits, 52);
}

} // namespace

double log(double x)
{
    std::uint64_t bits = dd::bitsOf(x);
    if (bits - 0x0010000000000000ULL >= 0x7fe0000000000000ULL) {
        return outside(x);
    }
    double rounded;
    if (fastDecides(fastStep(split(bits)), rounded)) {
        return rounded;
    }
    return afterFast(bits, 0);
}

} // namespace VARNOLO_PRODUCT_PATH
} // namespace portable_math
} // namespace varnolo
