// The natural logarithm, correctly rounded, from basic double operations only.
//
// x = 2^e m with 1 <= m < 2; with c close to 1/m from a table of 257 entries
// (indexed by m rounded to 8 fraction bits), log x = E ln2 - log(c') + log1p(r)
// where r = m c - 1 is computed exactly, |r| < 2^-8.9, and E, c' are e, c or,
// from m about sqrt 2 on, e + 1 and 2c, so that nothing cancels near x = 1.
// The fast path sums this in double-double to about 2^-67 and keeps the result
// when that decides the rounding; otherwise the accurate path evaluates
// log1p(r) again to about 2^-104 and sums in double-double.

#include "portable_dd.h"
#include "portable_log_table.h"
#include <portable_math.h>

#include <cstdint>

namespace portable_math {
namespace {

using dd::DD;

// yh + yl*kRoundFast equals yh only if the error bound 2^-65 |yh| of the fast
// path cannot take the exact value across a midpoint.
constexpr double kRoundFast = 1.0 + 0x1p-10;

struct Reduced {
    int e;                         // E
    const tables::LogEntry* entry; // c and -log(c')
    DD r;                          // m c - 1, exactly
};

// x positive, finite and normal.
Reduced reduce(std::uint64_t bits)
{
    int e = static_cast<int>(bits >> 52) - 1023;
    std::uint64_t fraction = bits & 0xfffffffffffffULL;
    int j = static_cast<int>((fraction + (1ULL << 43)) >> 44);
    const tables::LogEntry* entry = &tables::kLog[j];
    if (j >= tables::kLogSwitch) {
        ++e;
    }
    // m = mh + ml with mh holding 26 bits: mh c and ml c are exact (c has 20
    // bits) and mh c - 1 is exact since mh c is within a factor 2 of 1.
    std::uint64_t mbits = fraction | 0x3ff0000000000000ULL;
    double m = dd::fromBits(mbits);
    double mh = dd::fromBits(mbits & ~((1ULL << 27) - 1));
    double ml = m - mh;
    DD r = dd::twoSum(mh * entry->c - 1.0, ml * entry->c);
    return {e, entry, r};
}

// log x in double-double to about 2^-67, normalised.
DD fast(const Reduced& v)
{
    double ed = v.e;
    const double* l = v.entry->minusLog;
    double rh = v.r.hi;
    // rh = a + b with a holding 26 bits, so a^2/2 is exact.
    double a = dd::fromBits(dd::bitsOf(rh) & ~((1ULL << 27) - 1));
    double b = rh - a;
    double halfA2 = -0.5 * (a * a);
    // log1p(r) - rh - rl + a^2/2 = -(2ab + b^2)/2 - rh rl + rh^3 (1/3 - rh/4 + ... + rh^4/7),
    // truncated below 2^-75.
    double cubic = rh * rh * rh *
                   (0x1.5555555555555p-2 +
                    rh * (-0.25 + rh * (0x1.999999999999ap-3 +
                                        rh * (-0x1.5555555555555p-3 + rh * 0x1.2492492492492p-3))));
    double small = (cubic - (a * b + 0.5 * (b * b))) - rh * v.r.lo;
    DD s1 = dd::fastTwoSum(ed * tables::kLogLn2[0], l[0]);
    DD s2 = dd::twoSum(s1.hi, rh);
    DD s3 = dd::twoSum(s2.hi, halfA2);
    double lo = ((((s1.lo + s2.lo) + s3.lo) + (ed * tables::kLogLn2[1] + l[1])) + v.r.lo) + small;
    return dd::fastTwoSum(s3.hi, lo);
}

// log x in double-double to about 2^-104, normalised.
DD accurate(const Reduced& v)
{
    double ed = v.e;
    const double* l = v.entry->minusLog;
    DD r = v.r;
    // log1p(r) = r (1 - r/2 + r^2/3 - ... - r^11/12), truncation below 2^-116:
    // the terms from r^6 on in double, the rest in double-double.
    double rh = r.hi;
    double high =
        1.0 / 7 +
        rh * (-1.0 / 8 + rh * (1.0 / 9 + rh * (-1.0 / 10 + rh * (1.0 / 11 + rh * (-1.0 / 12)))));
    DD s = dd::add(DD{-0x1.5555555555555p-3, -0x1.5555555555555p-57}, dd::mul(r, high)); // -1/6
    s = dd::add(DD{0x1.999999999999ap-3, -0x1.999999999999ap-57}, dd::mul(r, s));        // 1/5
    s = dd::add(DD{-0.25, 0}, dd::mul(r, s));
    s = dd::add(DD{0x1.5555555555555p-2, 0x1.5555555555555p-56}, dd::mul(r, s)); // 1/3
    s = dd::add(DD{-0.5, 0}, dd::mul(r, s));
    s = dd::add(DD{1.0, 0}, dd::mul(r, s));
    DD log1p = dd::mul(r, s);
    // E ln2 - log(c'): E ln2[0] is exact, E ln2[1] through Dekker's product.
    DD eln2 = dd::add(dd::twoProd(ed, tables::kLogLn2[1]), ed * tables::kLogLn2[2]);
    DD big = dd::add(dd::fastTwoSum(ed * tables::kLogLn2[0], l[0]), dd::add(eln2, DD{l[1], l[2]}));
    DD y = dd::add(big, log1p);
    return dd::fastTwoSum(y.hi, y.lo);
}

} // namespace

double log(double x)
{
    std::uint64_t bits = dd::bitsOf(x);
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
        Reduced v = reduce(dd::bitsOf(x * 0x1p52));
        v.e -= 52;
        DD y = fast(v);
        if (y.hi == y.hi + y.lo * kRoundFast) {
            return y.hi;
        }
        return accurate(v).hi;
    }
    Reduced v = reduce(bits);
    DD y = fast(v);
    if (y.hi == y.hi + y.lo * kRoundFast) {
        return y.hi;
    }
    return accurate(v).hi;
}

} // namespace portable_math
