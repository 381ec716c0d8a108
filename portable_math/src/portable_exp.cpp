// e^x, correctly rounded, from basic double operations only.
//
// Tang's table method in four steps, each but the last ending where its error
// bound decides the rounding. x = (256 m + j) ln2/256 + r with |r| <= ln2/512,
// so e^x = 2^m 2^(j/256) e^r. The quick step evaluates 2^(j/256) e^r in double
// to within 1.5 2^-60 (absolute, the value lying in [1, 2)) and decides for
// all but about one input in 85; the fast step evaluates it again as hi + lo
// to within 2^-64, and only about one input in 2000 goes on. The accurate
// step evaluates it from a reduction by ln2/128 in double-double to about
// 2^-102, and where even that does not decide, the last step in 256-bit fixed
// point (error below 2^-240) rounds the exact value.
//
// The bounds, for |k| < 2^19 (|x| < 746): ln2/256 is c1 + c2 within 2^-97, k
// c1 is exact and k c2 rounded below 2^-78, so a - b is r within 2^-77; the
// Taylor polynomial of e^r - 1 - r stops at r^5, leaving r^6/720 < 2^-66.6 of
// the value; t0 + t1 is 2^(j/256) within 2^-106. The quick step takes r as
// the rounded rh = a - b (2^-63 of it lost), rounds t0 rh and the sum s (2^-62
// each) and leaves out t1 rh (2^-62.5): with the value below 2 that is below
// 2^-60.09 in all. The fast step keeps rh + rl exact but for 2^-77 and t0 rh
// exact, and its roundings in q, in t0 (q + rl) and in the sum lo, and the
// terms it leaves out (t1 q, rl rh), stay below 2^-70 each: below 2^-65.5 in
// all. Measured against MPFR on 10^6 inputs in each of the ranges |x| < 2,
// [-20, 20], |x| < 708 and every finite result (the fast step also on
// subnormal results and near overflow), with either product: the quick
// step's largest error was 2^-60.20, the fast step's 2^-65.62.

#include "portable_dd.h"
#include "portable_exp_table.h"
#include "portable_reduce.h"
#include "portable_round.h"
#include "portable_steps.h"
#include <portable_math.h>

#include <cmath>
#include <cstdint>

namespace varnolo {
namespace portable_math {
namespace VARNOLO_PRODUCT_PATH {
namespace {

using dd::DD;

// Above this e^x rounds to +inf, below kUnderflow to +0.
constexpr double kOverflow = 0x1.62e42fefa39fp+9;    // 709.78271289338409
constexpr double kUnderflow = -0x1.74910d52d3052p+9; // -745.13321910194122

// The quick and fast steps' error bounds, absolute for a value in [1, 2):
// their result is kept when both ends of the interval round to the same double.
constexpr double kQuickBound = 0x1.8p-60;
constexpr double kFastBound = 0x1p-64;
// The rounding test of the accurate step: yh + yl*kRoundAccurate equals yh only
// if its error bound 2^-100 |yh| cannot take the exact value across a midpoint
// (1 + 2^54 * 2^-100 with a margin).
constexpr double kRoundAccurate = 1.0 + 0x1p-45;

// The accurate step's reduction, by ln2/128.
struct Reduced {
    int m; // the power of two
    int j; // the table index
    DD r;  // x - (128 m + j) ln2/128, to about 2^-110
};

// Inlined into both slow paths of exp: a call would pass the result through memory.
[[gnu::always_inline]] inline Reduced reduceArgument(double x)
{
    // k = nearest integer to x * 128/ln2, through the 1.5 * 2^52 shift: the
    // shifted sum holds k in its low bits.
    double shifted = x * tables::kExp128ByLn2 + 0x1.8p52;
    double kd = shifted - 0x1.8p52;
    int k = static_cast<int>(static_cast<std::int32_t>(dd::bitsOf(shifted) & 0xffffffffU));
    // x - k c1 is exact (Sterbenz), k c2 is exact (35 bits times 18) and below
    // 2^-26, so the fast two-sum is exact unless |x - k c1| is smaller still,
    // and then off by less than 2^-78.
    double a = x - kd * tables::kExpLn2By128[0];
    DD r = dd::fastTwoSum(a, -(kd * tables::kExpLn2By128[1]));
    r.lo -= kd * tables::kExpLn2By128[2];
    // Floor division by 128 on the integer's two's complement pattern.
    std::uint32_t bits = static_cast<std::uint32_t>(k);
    int j = static_cast<int>(bits & 127U);
    int m = (k - j) / 128;
    return {m, j, r};
}

// x reduced by ln2/256 for |x| < 746: k = 256 m + j the nearest integer to x
// 256/ln2 (through the 1.5 * 2^52 shift: the shifted sum holds k in its low
// bits), a = x - k c1 exactly and b = k c2 rounded, so that r = a - b within
// 2^-77.
struct Reduced256 {
    double a;
    double b;
    std::uint64_t kbits; // k in the low 32 bits
};

// x - k c1 for |k| < 2^19, exactly: k c1 is exact (19 bits times 34), so is
// the difference (Sterbenz), and one fused multiply-add gives the same double.
[[gnu::always_inline]] inline double minusMultiple(double x, double kd)
{
#if defined(VARNOLO_FUSED_PRODUCT)
    return std::fma(-kd, tables::kExpLn2By256[0], x);
#else
    return x - kd * tables::kExpLn2By256[0];
#endif
}

[[gnu::always_inline]] inline Reduced256 reduceBy256(double x)
{
    double shifted = x * tables::kExp256ByLn2 + 0x1.8p52;
    double kd = shifted - 0x1.8p52;
    return {minusMultiple(x, kd), kd * tables::kExpLn2By256[1], dd::bitsOf(shifted)};
}

// e^rh - 1 - rh by its Taylor polynomial to rh^5 (|rh| <= ln2/512 (1 +
// 2^-40)): truncation below 2^-66.6 of e^rh.
[[gnu::always_inline]] inline double expm1Tail(double rh)
{
    double r2 = rh * rh;
    double r4 = r2 * r2;
    return r2 * (0.5 + rh * 0x1.5555555555555p-3) +
           r4 * (0x1.5555555555555p-5 + rh * 0x1.1111111111111p-7);
}

// The quick step for |x| < 708: 2^(j/256) e^r = t0 + s within kQuickBound,
// with r taken as the one double rh = a - b, q = expm1Tail(rh), and s = t0 rh
// + (t0 q + t1), each product and sum rounded; k = 256 m + j.
struct Quick {
    double t0;
    double s;
    std::int32_t k;
};

[[gnu::always_inline]] inline Quick quickStep(double x)
{
    Reduced256 v = reduceBy256(x);
    double rh = v.a - v.b;
    const double* t = tables::kExp2Fast[v.kbits & 255U];
    double s = t[0] * rh + (t[0] * expm1Tail(rh) + t[1]);
    return {t[0], s, static_cast<std::int32_t>(v.kbits & 0xffffffffU)};
}

// The quick step's result rounded, when both ends of its error interval round
// alike.
[[gnu::always_inline]] inline bool quickDecides(const Quick& q, double& rounded)
{
    rounded = q.t0 + (q.s - kQuickBound);
    return VARNOLO_STEP_DECIDES(steps::Quick, rounded == q.t0 + (q.s + kQuickBound));
}

// The fast step: 2^(j/256) e^r = hi + lo within kFastBound, hi + lo not
// normalised (lo up to 2^-18), and k = 256 m + j.
struct Fast {
    double hi;
    double lo;
    std::int32_t k;
};

// For |x| < 746. r = rh + rl, the fast two-sum of a and -b; e^r = 1 + rh + q +
// rl with q = expm1Tail(rh); then T e^r with T = t0 + t1: t0 rh = p + e
// exactly, t0 + p = hi plus its error, and the rest summed smallest first, t0
// (q + rl) last.
[[gnu::always_inline]] inline Fast fastStep(double x)
{
    Reduced256 v = reduceBy256(x);
    double rh = v.a - v.b;
    double rl = (v.a - rh) - v.b;
    const double* t = tables::kExp2Fast[v.kbits & 255U];
    double q = expm1Tail(rh);
    DD p = dd::twoProd(t[0], rh);
    double hi = t[0] + p.hi;
    double lo = ((p.lo + (p.hi - (hi - t[0]))) + (t[1] + t[1] * rh)) + t[0] * (q + rl);
    return {hi, lo, static_cast<std::int32_t>(v.kbits & 0xffffffffU)};
}

// The fast step's result rounded, when both ends of its error interval round
// alike.
[[gnu::always_inline]] inline bool fastDecides(const Fast& f, double& rounded)
{
    rounded = f.hi + (f.lo - kFastBound);
    return VARNOLO_STEP_DECIDES(steps::Fast, rounded == f.hi + (f.lo + kFastBound));
}

// y 2^m for a normal result y 2^m and normal y, by adding m to y's exponent.
[[gnu::always_inline]] inline double timesPow2(double y, std::int32_t m)
{
    return dd::fromBits(dd::bitsOf(y) +
                        (static_cast<std::uint64_t>(static_cast<std::int64_t>(m)) << 52));
}

// 2^(j/128) e^r in double-double to about 2^-102, normalised.
// Out of line: rarely taken, and inlined it would burden the fast path.
[[gnu::noinline]] DD accurate(const Reduced& v)
{
    const double* t = tables::kExp2[v.j];
    DD r = v.r;
    // Taylor series to r^10 (truncation below 2^-118): the terms from r^7 on in
    // double, the rest in double-double.
    double high =
        1.0 / 5040 + r.hi * (1.0 / 40320 + r.hi * (1.0 / 362880 + r.hi * (1.0 / 3628800)));
    DD s = dd::add(DD{0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65}, dd::mul(r, high)); // 1/720
    s = dd::add(DD{0x1.1111111111111p-7, 0x1.1111111111111p-63}, dd::mul(r, s));         // 1/120
    s = dd::add(DD{0x1.5555555555555p-5, 0x1.5555555555555p-59}, dd::mul(r, s));         // 1/24
    s = dd::add(DD{0x1.5555555555555p-3, 0x1.5555555555555p-57}, dd::mul(r, s));         // 1/6
    s = dd::add(DD{0.5, 0}, dd::mul(r, s));
    s = dd::add(DD{1.0, 0}, dd::mul(r, s));
    DD p = dd::mul(r, s); // e^r - 1
    DD table = dd::add(dd::fastTwoSum(t[0], t[1]), t[2]);
    DD y = dd::add(table, dd::mul(table, p));
    return dd::fastTwoSum(y.hi, y.lo);
}

// a < b for fixed-point numbers.
bool less(const reduce::Fixed& a, const reduce::Fixed& b)
{
    for (int i = reduce::kLimbs - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) {
            return a.limb[i] < b.limb[i];
        }
    }
    return false;
}

// e^x / 2^m in 256-bit fixed point (error below 2^-240), for 2^-27 <= |x| <
// 746 and m = floor(k/128): y = x - m ln2 in [-ln2/256, ln2] from ln 2 to 256
// bits, then the series of e^y, its odd terms subtracted when y < 0. The last
// step, where the double-double one cannot decide the rounding.
[[gnu::noinline]] reduce::Fixed exactScaledExp(double x, int m)
{
    using reduce::Fixed;
    Fixed ln2;
    for (int i = 0; i < reduce::kLimbs; ++i) {
        ln2.limb[i] = tables::kExpLn2Limbs[i];
    }
    Fixed y = reduce::fromDouble(dd::absBits(x));
    bool negative = x < 0;
    if (m != 0) {
        Fixed mln2 = reduce::mul(reduce::fromDouble(m < 0 ? -m : m), ln2);
        // x and m have the same sign, or m = -1 with 0 < -x < ln2/256.
        if ((x < 0) == (m < 0)) {
            if (less(y, mln2)) {
                reduce::subFrom(mln2, y);
                y = mln2;
                negative = !negative;
            } else {
                reduce::subFrom(y, mln2);
            }
        } else {
            reduce::addTo(y, mln2);
            negative = false;
        }
    }
    Fixed sum = {};
    sum.limb[reduce::kLimbs - 1] = 1;
    Fixed odd = {};
    Fixed term = sum;
    for (std::uint32_t n = 1; n < 80; ++n) {
        term = reduce::mul(term, y);
        reduce::divSmall(term, n);
        if (reduce::isZero(term)) {
            break;
        }
        reduce::addTo((negative && n % 2 == 1) ? odd : sum, term);
    }
    reduce::subFrom(sum, odd);
    return sum;
}

// Bit i of f (weight 2^(i - 256)), and whether any bit below bit i is set.
bool bitAt(const reduce::Fixed& f, int i)
{
    return ((f.limb[i / 32] >> (i % 32)) & 1U) != 0;
}

bool anyBelow(const reduce::Fixed& f, int i)
{
    for (int k = 0; k < i / 32; ++k) {
        if (f.limb[k] != 0) {
            return true;
        }
    }
    return (f.limb[i / 32] & ((1U << (i % 32)) - 1U)) != 0;
}

// y 2^m rounded to the nearest multiple of 2^-1074 (ties to even), for y < 2
// and m <= -1022: below 2^-1021 every double is such a multiple, so this is
// the rounding of a subnormal result or of one in the lowest normal binade,
// taken from all 256 bits of y.
double roundedTiny(const reduce::Fixed& y, int m)
{
    // 2^-1074 / 2^m is bit p of y, p in [204, 257].
    int p = -1074 - m + 256;
    std::uint64_t q = 0;
    for (int i = reduce::kLimbs * 32 - 1; i >= p; --i) {
        q = (q << 1) | (bitAt(y, i) ? 1U : 0U);
    }
    if (bitAt(y, p - 1) && (anyBelow(y, p - 1) || (q & 1) != 0)) {
        ++q;
    }
    // q <= 2^53, so q 2^-1074 is a double and the product exact.
    return static_cast<double>(q) * 0x1p-1074;
}

// e^x for 2^-60 <= |x| < 2^-27: 1 + x = s + e exactly (two-sum) and the rest,
// t = x^2/2 + x^3/6 < 2^-54, is positive and below half an ulp of s. The
// rounding is decided by exact comparisons: e - (half the spacing on e's side
// of s) is exact, so its sum with t has the right sign.
double tiny(double x)
{
    DD s = dd::twoSum(1.0, x);
    if (s.lo == 0) {
        return s.hi;
    }
    double t = (x * x) * (0.5 + x * 0x1.5555555555555p-3);
    // The spacing is 2^-52 above 1 and 2^-53 below.
    if (s.lo > 0) {
        double half = s.hi >= 1.0 ? 0x1p-53 : 0x1p-54;
        return (s.lo - half) + t > 0 ? s.hi + 2 * half : s.hi;
    }
    double half = s.hi > 1.0 ? 0x1p-53 : 0x1p-54;
    return (s.lo + half) + t < 0 ? s.hi - 2 * half : s.hi;
}

// y 2^m for a normal result; 2^1024 is not a double, so the top power is
// applied in two steps.
double scale(double y, int m)
{
    if (m > 1000) {
        return (y * dd::pow2(m - 1)) * 2.0;
    }
    return y * dd::pow2(m);
}

// The steps after the fast one for |x| < 708, where it did not decide. Out of
// line and from x alone, so that the fast path keeps nothing for them.
[[gnu::noinline]] double afterFast(double x)
{
    std::uint64_t ax = dd::bitsOf(x) & 0x7fffffffffffffffULL;
    if (ax < 0x3e40000000000000ULL) {
        // |x| < 2^-60: e^x is within 2^-60 of 1, which is the nearest double.
        return ax < 0x3c30000000000000ULL ? 1.0 : tiny(x);
    }
    Reduced v = reduceArgument(x);
    DD y = accurate(v);
    if (VARNOLO_STEP_DECIDES(steps::Accurate, y.hi == y.hi + y.lo * kRoundAccurate)) {
        return y.hi * dd::pow2(v.m);
    }
    return reduce::toDouble(exactScaledExp(x, v.m)) * dd::pow2(v.m);
}

// e^x rounded on the grid of 2^-1074 for -745.14 < x < -708, where e^x < 2^-1021:
// kept when both ends of an error bound round alike there.
[[gnu::noinline]] double belowNormal(double x)
{
    Fast f = fastStep(x);
    DD y = dd::fastTwoSum(f.hi, f.lo);
    std::int32_t m = f.k >> 8;
    double low = round::scaledDown(y.hi, y.lo - kFastBound, m);
    if (VARNOLO_STEP_DECIDES(steps::Fast, low == round::scaledDown(y.hi, y.lo + kFastBound, m))) {
        return low;
    }
    Reduced v = reduceArgument(x);
    y = accurate(v);
    double bound = dd::absBits(y.hi) * 0x1p-100;
    low = round::scaledDown(y.hi, y.lo - bound, v.m);
    if (VARNOLO_STEP_DECIDES(steps::Accurate, low == round::scaledDown(y.hi, y.lo + bound, v.m))) {
        return low;
    }
    return roundedTiny(exactScaledExp(x, v.m), v.m);
}

// Every x but |x| < 708.
[[gnu::noinline]] double outside(double x)
{
    std::uint64_t ax = dd::bitsOf(x) & 0x7fffffffffffffffULL;
    if (ax >= 0x7ff0000000000000ULL) {
        // NaN: itself, made quiet; +inf: +inf; -inf: +0.
        if (ax > 0x7ff0000000000000ULL) {
            return x + x;
        }
        return x > 0 ? x : 0.0;
    }
    if (x > kOverflow) {
        return 0x1p1023 * 2.0;
    }
    if (x < kUnderflow) {
        return 0.0;
    }
    if (x < 0) {
        return belowNormal(x);
    }
    // 708 <= x <= kOverflow: 2^m up to 2^1023, applied in two steps by scale.
    Fast f = fastStep(x);
    double rounded;
    if (fastDecides(f, rounded)) {
        return scale(rounded, f.k >> 8);
    }
    Reduced v = reduceArgument(x);
    DD y = accurate(v);
    if (VARNOLO_STEP_DECIDES(steps::Accurate, y.hi == y.hi + y.lo * kRoundAccurate)) {
        return scale(y.hi, v.m);
    }
    return scale(reduce::toDouble(exactScaledExp(x, v.m)), v.m);
}

// The steps after the quick one for |x| < 708, where it did not decide.
[[gnu::noinline]] double afterQuick(double x)
{
    Fast f = fastStep(x);
    double rounded;
    if (fastDecides(f, rounded)) {
        return timesPow2(rounded, f.k >> 8);
    }
    return afterFast(x);
}

} // namespace

double exp(double x)
{
    // |x| < 708 (NaN excluded): a normal result, or 1 near 0. 2^m = 2^(k >> 8)
    // (an arithmetic shift: the floor).
    if ((dd::bitsOf(x) & 0x7fffffffffffffffULL) < 0x4086200000000000ULL) {
        Quick q = quickStep(x);
        double rounded;
        if (quickDecides(q, rounded)) {
            return timesPow2(rounded, q.k >> 8);
        }
        return afterQuick(x);
    }
    return outside(x);
}

} // namespace VARNOLO_PRODUCT_PATH
} // namespace portable_math
} // namespace varnolo
