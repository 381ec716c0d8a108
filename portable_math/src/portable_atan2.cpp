// atan2(y, x), correctly rounded, from basic double operations only.
//
// With n = min(|x|, |y|) and d = max(|x|, |y|), both scaled by the same power
// of two so that d is in [1, 2): atan(n/d) = atan(b) + atan(t) where b = i/64
// is nearest to n/d and t = (n - b d) / (d + b n), |t| <= 1/128 (the sum
// formula of the arctangent; n - b d is exact). The quadrant then gives the
// angle as atan(n/d), pi - atan(n/d) or pi/2 -+ atan(n/d), which never cancel.
// The fast path sums this in double-double to about 2^-66 and keeps the result
// when that decides the rounding; otherwise the accurate path evaluates atan(t)
// again to about 2^-104, and where even that does not decide, a last step in
// 256-bit fixed point (error below 2^-240). When n/d < 2^-60 the angle is
// n/d - (n/d)^3/3 + ..., whose rounding is that of the quotient with ties
// broken toward zero.

#include "portable_atan2_table.h"
#include "portable_dd.h"
#include "portable_reduce.h"
#include "portable_steps.h"
#include <portable_math.h>

#include <cstdint>

namespace varnolo {
namespace portable_math {
namespace VARNOLO_PRODUCT_PATH {
namespace {

using dd::DD;

// yh + yl*kRoundFast equals yh only if the error bound 2^-64 |yh| of the fast
// path cannot take the exact value across a midpoint.
constexpr double kRoundFast = 1.0 + 0x1p-10;
// The same for the accurate path's 2^-100.
constexpr double kRoundAccurate = 1.0 + 0x1p-45;

constexpr std::uint64_t kSignBit = 0x8000000000000000ULL;
constexpr std::uint64_t kHighBits = ~((1ULL << 27) - 1);

// |v| = m 2^e with m in [1, 2), for finite non-zero v (subnormals too).
double significand(double v, int& e)
{
    std::uint64_t u = dd::bitsOf(v) & ~kSignBit;
    int shift = 0;
    if (u < 0x0010000000000000ULL) {
        u = dd::bitsOf(dd::fromBits(u) * 0x1p64);
        shift = 64;
    }
    e = static_cast<int>(u >> 52) - 1023 - shift;
    return dd::fromBits((u & 0xfffffffffffffULL) | 0x3ff0000000000000ULL);
}

// The reduction of atan(n/d) to atan(b) + atan(t).
struct Reduced {
    int i;
    DD t;
};

// n and d in [2^-61, 2) with n <= d.
Reduced reduceRatio(double n, double d)
{
    // The nearest integer to 64 n/d, through the 1.5 * 2^52 shift: the low bits
    // of the shifted sum are i (at most 64), the sum less the shift is i as a
    // double.
    double shifted = n / d * 64 + 0x1.8p52;
    int i = static_cast<int>(dd::bitsOf(shifted) & 0x7f);
    double b = (shifted - 0x1.8p52) * (1.0 / 64);
    // b has 7 bits, so b times a 26- or 27-bit half of n or d is exact; n - b dh
    // is exact too from i = 2 on (n within a factor 2 of b dh), its error term
    // is kept for i = 1.
    double dh = dd::fromBits(dd::bitsOf(d) & kHighBits);
    double nh = dd::fromBits(dd::bitsOf(n) & kHighBits);
    DD s = dd::twoSum(n, -(b * dh));
    DD num = dd::twoSum(s.hi, s.lo - b * (d - dh));
    // den = (d + b nh) + b (n - nh) in double-double: d >= b nh and d + b nh >=
    // 1 > b (n - nh), so fast two-sums give the two-sums' doubles.
    DD u = dd::fastTwoSum(d, b * nh);
    DD v = dd::fastTwoSum(u.hi, b * (n - nh));
    DD den = dd::fastTwoSum(v.hi, v.lo + u.lo);
    // num / den in double-double: q = num.hi / (d + b n), the divisor rounded
    // once from d and b alone so that the division starts before den is done,
    // within two ulps of the quotient; then the remainder num - q den (num.hi - q
    // den.hi exact by Sterbenz, the product exact) times the same reciprocal.
    // t's error stays below 2^-102 of t.
    double inverse = 1.0 / (d + b * n);
    double q = num.hi * inverse;
    DD p = dd::twoProd(q, den.hi);
    double rem = (((num.hi - p.hi) - p.lo) + num.lo) - q * den.lo;
    return {i, dd::fastTwoSum(q, rem * inverse)};
}

// atan(n/d) in double-double to about 2^-67 (relative), not normalised.
DD fast(const Reduced& v)
{
    const double* a = tables::kAtan[v.i];
    double t = v.t.hi;
    double t2 = t * t;
    // atan(t) - t = t^3 (-1/3 + t^2/5 - t^4/7 + t^6/9), truncated below 2^-80,
    // in two halves (-1/3 + t^2/5) + t^4 (-1/7 + t^2/9) for a shorter chain.
    double t4 = t2 * t2;
    double tail = t * t2 *
                  ((-0x1.5555555555555p-2 + t2 * 0x1.999999999999ap-3) +
                   t4 * (-0x1.2492492492492p-3 + t2 * 0x1.c71c71c71c71cp-4));
    DD s = dd::fastTwoSum(a[0], t);
    return {s.hi, ((s.lo + a[1]) + v.t.lo) + tail};
}

// atan(n/d) in double-double to about 2^-104, normalised.
// Out of line: rarely taken, and inlined it would burden the fast path.
[[gnu::noinline]] DD accurate(const Reduced& v)
{
    const double* a = tables::kAtan[v.i];
    DD t = v.t;
    DD t2 = dd::mul(t, t);
    // atan(t) = t (1 - t^2/3 + t^4/5 - ... - t^14/15), truncation below 2^-116:
    // the terms from t^9 on in double, the rest in double-double.
    double u = t2.hi;
    double high = 1.0 / 9 + u * (-1.0 / 11 + u * (1.0 / 13 + u * (-1.0 / 15)));
    DD s = dd::add(DD{-0x1.2492492492492p-3, -0x1.2492492492492p-57}, dd::mul(t2, high)); // -1/7
    s = dd::add(DD{0x1.999999999999ap-3, -0x1.999999999999ap-57}, dd::mul(t2, s));        // 1/5
    s = dd::add(DD{-0x1.5555555555555p-2, -0x1.5555555555555p-56}, dd::mul(t2, s));       // -1/3
    s = dd::add(DD{1.0, 0}, dd::mul(t2, s));
    DD at = dd::mul(t, s);
    DD y = dd::add(dd::add(DD{a[0], a[1]}, a[2]), at);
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

// The angle of the quadrant (see place) in 256-bit fixed point, rounded to a
// double (error below 2^-240 before the rounding): t = (n - b d) / (d + b n)
// with the numerator and denominator exact, 1/(d + b n) by Newton's iteration
// from the double reciprocal, atan(t) by its series with the odd and even
// terms apart, atan(b) and pi/2 to 256 bits. The last step, where the
// double-double one cannot decide the rounding.
[[gnu::noinline]] double exactAngle(double n, double d, int i, int quadrant)
{
    using reduce::Fixed;
    double b = i * (1.0 / 64);
    Fixed nf = reduce::fromDouble(n);
    Fixed df = reduce::fromDouble(d);
    Fixed num = nf;
    Fixed den = df;
    bool below = false; // n < b d
    if (i != 0) {
        Fixed bf = reduce::fromDouble(b);
        Fixed bd = reduce::mul(bf, df);
        reduce::addTo(den, reduce::mul(bf, nf));
        below = less(nf, bd);
        if (below) {
            reduce::subFrom(bd, nf);
            num = bd;
        } else {
            reduce::subFrom(num, bd);
        }
    }
    Fixed two = {};
    two.limb[reduce::kLimbs - 1] = 2;
    Fixed inverse = reduce::fromDouble(1.0 / reduce::toDouble(den));
    for (int step = 0; step < 4; ++step) {
        Fixed correction = two;
        reduce::subFrom(correction, reduce::mul(den, inverse));
        inverse = reduce::mul(inverse, correction);
    }
    Fixed t = reduce::mul(num, inverse);
    Fixed t2 = reduce::mul(t, t);
    Fixed plus = t;
    Fixed minus = {};
    Fixed power = t;
    for (std::uint32_t k = 3; k < 80; k += 2) {
        power = reduce::mul(power, t2);
        Fixed term = power;
        reduce::divSmall(term, k);
        if (reduce::isZero(term)) {
            break;
        }
        reduce::addTo(k % 4 == 1 ? plus : minus, term);
    }
    reduce::subFrom(plus, minus); // atan |t|
    Fixed angle;
    for (int l = 0; l < reduce::kLimbs; ++l) {
        angle.limb[l] = tables::kAtanLimbs[i][l];
    }
    if (below) {
        reduce::subFrom(angle, plus);
    } else {
        reduce::addTo(angle, plus);
    }
    Fixed result = reduce::kHalfPi;
    switch (quadrant) {
    case 1:
        reduce::addTo(result, reduce::kHalfPi);
        reduce::subFrom(result, angle);
        break;
    case 2:
        reduce::subFrom(result, angle);
        break;
    case 3:
        reduce::addTo(result, angle);
        break;
    default:
        result = angle;
    }
    return reduce::toDouble(result);
}

// The angle from atan(n/d): n/d itself (case 0), pi - it (1), pi/2 - it (2)
// or pi/2 + it (3); normalised. Inline in the fast step, which calls it on
// every call.
[[gnu::always_inline]] inline DD place(DD a, int quadrant)
{
    switch (quadrant) {
    case 1:
        return dd::add(dd::add(DD{tables::kPi[0], tables::kPi[1]}, tables::kPi[2]),
                       DD{-a.hi, -a.lo});
    case 2:
        return dd::add(dd::add(DD{tables::kHalfPi[0], tables::kHalfPi[1]}, tables::kHalfPi[2]),
                       DD{-a.hi, -a.lo});
    case 3:
        return dd::add(dd::add(DD{tables::kHalfPi[0], tables::kHalfPi[1]}, tables::kHalfPi[2]), a);
    default:
        return dd::fastTwoSum(a.hi, a.lo);
    }
}

// (n/d) 2^k rounded to nearest with ties toward zero, for n, d in [1, 2) and
// k <= -61: the angle there, whose next term -(n/d)^3/3 is too small to matter
// except at an exact tie. Also right when the result is subnormal or zero.
[[gnu::noinline]] double tinyQuotient(double n, double d, int k)
{
    if (k < -1076) {
        return 0.0; // below 2^-1075: rounds to 0 (a tie there goes toward zero too)
    }
    // One division, rounded once, on the grid of the result.
    double nn = n * dd::pow2(k + 600);
    double dd600 = d * 0x1p600;
    double q = nn / dd600;
    // The remainder nn - q dd600 is exact and a double; a tie rounded away from
    // zero shows as -rem = (gap / 2) dd600, gap being the spacing below q.
    DD p = dd::twoProd(q, dd600);
    double rem = (nn - p.hi) - p.lo;
    if (rem >= 0) {
        return q;
    }
    std::uint64_t qb = dd::bitsOf(q);
    double gap;
    if (qb <= 0x0010000000000000ULL) {
        gap = 0x1p-1074;
    } else {
        // The spacing below q: its ulp, halved at a power of two.
        int e = static_cast<int>(qb >> 52) - 1023;
        gap = (qb & 0xfffffffffffffULL) == 0 ? dd::pow2(e - 53) : dd::pow2(e - 52);
    }
    if (-rem == (gap * dd600) * 0.5) {
        return q - gap;
    }
    return q;
}

} // namespace

double atan2(double y, double x)
{
    std::uint64_t yb = dd::bitsOf(y);
    std::uint64_t xb = dd::bitsOf(x);
    std::uint64_t ay = yb & ~kSignBit;
    std::uint64_t ax = xb & ~kSignBit;
    bool negative = (yb & kSignBit) != 0;
    bool left = (xb & kSignBit) != 0;
    constexpr std::uint64_t kInfBits = 0x7ff0000000000000ULL;
    if (ay > kInfBits || ax > kInfBits) {
        return x + y; // NaN
    }
    double angle;
    if (ay == 0 || ax == kInfBits) {
        if (ay == kInfBits) {
            // Both infinite: pi/4 or 3pi/4.
            angle = left ? 0x1.2d97c7f3321d2p+1 : 0x1.921fb54442d18p-1;
        } else {
            // y zero or finite against an infinite x: +0 or pi.
            angle = left ? tables::kPi[0] : 0.0;
        }
        return negative ? -angle : angle;
    }
    if (ax == 0 || ay == kInfBits) {
        return negative ? -tables::kHalfPi[0] : tables::kHalfPi[0];
    }

    bool steep = ay > ax;
    double num = dd::fromBits(steep ? ax : ay);
    double den = dd::fromBits(steep ? ay : ax);
    int en;
    int ed;
    double n = significand(num, en);
    double d = significand(den, ed);
    int k = en - ed;
    int quadrant = steep ? (left ? 3 : 2) : (left ? 1 : 0);
    if (k < -60) {
        // atan(n/d) < 2^-59: next to pi or pi/2 it vanishes below half an ulp.
        if (quadrant == 0) {
            angle = tinyQuotient(n, d, k);
        } else {
            angle = quadrant == 1 ? tables::kPi[0] : tables::kHalfPi[0];
        }
        return negative ? -angle : angle;
    }
    n *= dd::pow2(k);
    Reduced v = reduceRatio(n, d);
    DD r = place(fast(v), quadrant);
    if (VARNOLO_STEP_DECIDES(steps::Fast, r.hi == r.hi + r.lo * kRoundFast)) {
        angle = r.hi;
    } else {
        r = place(accurate(v), quadrant);
        angle = VARNOLO_STEP_DECIDES(steps::Accurate, r.hi == r.hi + r.lo * kRoundAccurate)
                    ? r.hi
                    : exactAngle(n, d, v.i, quadrant);
    }
    return negative ? -angle : angle;
}

} // namespace VARNOLO_PRODUCT_PATH
} // namespace portable_math
} // namespace varnolo
