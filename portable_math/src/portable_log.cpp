// The natural logarithm, correctly rounded, from basic double operations only.
//
// x = 2^e m with 1 <= m < 2; with c = K/512 close to 1/m from a table of 257
// entries (indexed by m rounded to 8 fraction bits), log x = E ln2 - log(c') +
// log1p(r) where r = m c - 1 is a double computed exactly, |r| < 2^-8.42, and
// E, c' are e, c or, from m about sqrt 2 on, e + 1 and 2c, so that nothing
// cancels near x = 1. The fast path sums this in double-double to about 2^-66
// and keeps the result when that decides the rounding; otherwise the accurate
// path evaluates log1p(r) again to about 2^-103 and sums in double-double.
// Next to 1 (|r| < 2^-26, nothing else to add) r - r^2/2 is taken exactly
// instead. Where neither decides, log1p(r) in 256-bit fixed point.

#include "portable_dd.h"
#include "portable_exp_table.h"
#include "portable_log_table.h"
#include "portable_reduce.h"
#include <portable_math.h>

#include <cstdint>

namespace varnolo {
namespace portable_math {
namespace VARNOLO_PRODUCT_PATH {
namespace {

using dd::DD;

// yh + yl*kRoundFast equals yh only if the error bound 2^-64 |yh| of the fast
// path cannot take the exact value across a midpoint; kRoundAccurate likewise
// for the accurate path's 2^-100.
constexpr double kRoundFast = 1.0 + 0x1p-10;
constexpr double kRoundAccurate = 1.0 + 0x1p-45;

struct Reduced {
    int e;                         // E
    const tables::LogEntry* entry; // c and -log(c')
    double r;                      // m c - 1, exactly
};

// x positive, finite and normal.
Reduced split(std::uint64_t bits)
{
    int e = static_cast<int>(bits >> 52) - 1023;
    std::uint64_t fraction = bits & 0xfffffffffffffULL;
    int j = static_cast<int>((fraction + (1ULL << 43)) >> 44);
    const tables::LogEntry* entry = &tables::kLog[j];
    if (j >= tables::kLogSwitch) {
        ++e;
    }
    // m = mh + ml with ml the last 9 bits: mh c and ml c are exact (c has 9
    // bits), mh c - 1 is exact since mh c is within a factor 2 of 1, and the
    // sum r is a multiple of 2^-61 below 2^-8, so exact too.
    std::uint64_t mbits = fraction | 0x3ff0000000000000ULL;
    double m = dd::fromBits(mbits);
    double mh = dd::fromBits(mbits & ~((1ULL << 9) - 1));
    double r = (mh * entry->c - 1.0) + (m - mh) * entry->c;
    return {e, entry, r};
}

// log x in double-double to about 2^-66, normalised.
DD fast(const Reduced& v)
{
    double ed = v.e;
    const double* l = v.entry->minusLog;
    double r = v.r;
    // r = a + b with a holding 26 bits, so a^2/2 is exact.
    double a = dd::fromBits(dd::bitsOf(r) & ~((1ULL << 27) - 1));
    double b = r - a;
    double halfA2 = -0.5 * (a * a);
    // log1p(r) - r + a^2/2 = -(2ab + b^2)/2 + r^3 (1/3 - r/4 + ... - r^5/8),
    // truncated below 2^-78.
    double r2 = r * r;
    double p =
        (0x1.999999999999ap-3 - r * 0x1.5555555555555p-3) + r2 * (0x1.2492492492492p-3 - r * 0.125);
    double cubic = (r * r2) * ((0x1.5555555555555p-2 - r * 0.25) + r2 * p);
    double small = cubic - b * (a + 0.5 * b);
    // E ln2[0] + hi is exact (both on the 2^-42 grid); the exponent of that sum
    // is at least r's, and r's at least a^2/2's, so fast two-sums are exact.
    DD s2 = dd::fastTwoSum(ed * tables::kLogLn2[0] + l[0], r);
    DD s3 = dd::fastTwoSum(s2.hi, halfA2);
    double lo = ((s2.lo + s3.lo) + (ed * tables::kLogLn2[1] + l[1])) + small;
    return dd::fastTwoSum(s3.hi, lo);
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

// log1p(r) rounded, for x next to 1, where log x = log1p(r) lies closest to
// midpoints.
[[gnu::noinline]] double exactLog1p(double r)
{
    double magnitude = reduce::toDouble(log1pMagnitude(r));
    return r > 0 ? magnitude : -magnitude;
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

// log x = E ln2 - log(c') + log1p(r) in 256-bit fixed point, for E or -log(c')
// non-zero, so |log x| > 2^-10 and the error, below 2^-246, is far below
// 2^-230 of the result. The terms are summed in two's complement.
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

// log1p(r) for 0 < |r| < 2^-26, x next to 1: r - r^2/2 exactly as a two-sum
// of r and the high half of r^2/2 (Dekker's square), then the rest (the low
// half, the two-sum's error, r^3/3 - r^4/4 + r^5/5) in double: about 2^-102
// in all. Where that does not decide the rounding, the fixed-point series.
double nearOne(double r)
{
    DD square = dd::twoSquare(r);
    DD s = dd::twoSum(r, -0.5 * square.hi);
    double rest = (s.lo - 0.5 * square.lo) +
                  (r * square.hi) * (0x1.5555555555555p-2 - r * (0.25 - r * 0x1.999999999999ap-3));
    DD y = dd::fastTwoSum(s.hi, rest);
    if (y.hi == y.hi + y.lo * kRoundAccurate) {
        return y.hi;
    }
    return exactLog1p(r);
}

} // namespace

double log(double x)
{
    std::uint64_t bits = dd::bitsOf(x);
    int scaled = 0;
    if (bits - 0x0010000000000000ULL >= 0x7fe0000000000000ULL) {
        // Not a positive normal double.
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
        // Subnormal: scaled into the normal range, exponent corrected below.
        bits = dd::bitsOf(x * 0x1p52);
        scaled = 52;
    }
    Reduced v = split(bits);
    v.e -= scaled;
    if (dd::absBits(v.r) < 0x1p-26 && v.entry->minusLog[0] == 0 && v.e == 0 && v.r != 0) {
        return nearOne(v.r);
    }
    DD y = fast(v);
    if (y.hi == y.hi + y.lo * kRoundFast) {
        return y.hi;
    }
    y = accurate(v);
    if (y.hi == y.hi + y.lo * kRoundAccurate) {
        return y.hi;
    }
    if (v.entry->minusLog[0] == 0 && v.e == 0) {
        return exactLog1p(v.r);
    }
    return exactLog(v);
}

} // namespace VARNOLO_PRODUCT_PATH
} // namespace portable_math
} // namespace varnolo
