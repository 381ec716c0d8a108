// Searches for inputs of the six elementary functions whose exact results lie
// closest to a midpoint between two doubles: the inputs on which a correctly
// rounded function needs the most bits.
//
//   portable_math_hard_case_search --plan NAME [--keep K] [--spans N] [--below T]
//   portable_math_hard_case_search --range FUNCTION FROM TO [--x X] [--keep K] [--below T]
//   portable_math_hard_case_search --check
//
// --plan runs the regions the table of hard cases was searched in (see plan()),
// N spans of 2^21 inputs drawn from each binade or region (all of a region that
// is smaller); --range searches every input whose bit pattern lies in [FROM, TO)
// (hexadecimal; one binade; atan2 with x = X). Each region prints its K inputs
// closest to a midpoint within T ulps (default 2^-24) as rows of the table.
// --check compares the search with MPFR evaluated at every input of a few
// small intervals and exits with 1 if they differ.
//
// The method is Lefevre's: on a span of consecutive doubles x_i = x_c + i dx,
// h(i) = f(x_i)/u - 1/2, u the spacing of the doubles near f(x_c), is a cubic
// in i to within 2^-60 (its Taylor coefficients from MPFR); a midpoint is an
// integer value of h. Over a shorter piece the cubic is a line a j + b within
// e, and the j at which a j + b lies within T + e of an integer are found
// without visiting the others, by a Euclid-like recursion on a and 1 in 62-bit
// fixed point. Each such j is then measured again with the cubic and, if close
// enough, with MPFR at 256 bits. The coefficients are kept modulo 1 in 128-bit
// fixed point, where products by integer powers of i wrap as they should.

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Wrapping 128-bit arithmetic is what the fractions modulo 1 need (g++ and clang).
__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;

double fromBits(std::uint64_t u)
{
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// splitmix64: the spans of a plan drawn from a fixed stream.
struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
};

constexpr mpfr_prec_t kPrecision = 384;

// A function and its first four derivatives at a point, from MPFR.
struct Function {
    const char* name;
    bool twoArguments;
    // d[0..4] = f, f', f'', f''', f'''' at t (atan2: of y -> atan2(y, x)).
    void (*derivatives)(mpfr_t* d, mpfr_srcptr t, double x);
};

void expDerivatives(mpfr_t* d, mpfr_srcptr t, double)
{
    mpfr_exp(d[0], t, MPFR_RNDN);
    for (int k = 1; k <= 4; ++k) {
        mpfr_set(d[k], d[0], MPFR_RNDN);
    }
}

void logDerivatives(mpfr_t* d, mpfr_srcptr t, double)
{
    mpfr_log(d[0], t, MPFR_RNDN);
    // f^(k) = (-1)^(k-1) (k-1)! / t^k
    mpfr_ui_div(d[1], 1, t, MPFR_RNDN);
    mpfr_mul(d[2], d[1], d[1], MPFR_RNDN);
    mpfr_neg(d[2], d[2], MPFR_RNDN);
    mpfr_mul(d[3], d[2], d[1], MPFR_RNDN);
    mpfr_mul_si(d[3], d[3], -2, MPFR_RNDN);
    mpfr_mul(d[4], d[3], d[1], MPFR_RNDN);
    mpfr_mul_si(d[4], d[4], -3, MPFR_RNDN);
}

void sinDerivatives(mpfr_t* d, mpfr_srcptr t, double)
{
    mpfr_sin_cos(d[0], d[1], t, MPFR_RNDN);
    mpfr_neg(d[2], d[0], MPFR_RNDN);
    mpfr_neg(d[3], d[1], MPFR_RNDN);
    mpfr_set(d[4], d[0], MPFR_RNDN);
}

void cosDerivatives(mpfr_t* d, mpfr_srcptr t, double)
{
    mpfr_sin_cos(d[3], d[0], t, MPFR_RNDN);
    mpfr_neg(d[1], d[3], MPFR_RNDN);
    mpfr_neg(d[2], d[0], MPFR_RNDN);
    mpfr_set(d[4], d[0], MPFR_RNDN);
}

// With s = tan t and p = 1 + s^2: tan' = p, tan'' = 2 s p, tan''' = (2 + 6 s^2) p,
// tan'''' = (16 s + 24 s^3) p.
void tanDerivatives(mpfr_t* d, mpfr_srcptr t, double)
{
    mpfr_t s2;
    mpfr_init2(s2, kPrecision);
    mpfr_tan(d[0], t, MPFR_RNDN);
    mpfr_sqr(s2, d[0], MPFR_RNDN);
    mpfr_add_ui(d[1], s2, 1, MPFR_RNDN);
    mpfr_mul(d[2], d[0], d[1], MPFR_RNDN);
    mpfr_mul_2ui(d[2], d[2], 1, MPFR_RNDN);
    mpfr_mul_ui(d[3], s2, 6, MPFR_RNDN);
    mpfr_add_ui(d[3], d[3], 2, MPFR_RNDN);
    mpfr_mul(d[3], d[3], d[1], MPFR_RNDN);
    mpfr_mul_ui(d[4], s2, 24, MPFR_RNDN);
    mpfr_add_ui(d[4], d[4], 16, MPFR_RNDN);
    mpfr_mul(d[4], d[4], d[0], MPFR_RNDN);
    mpfr_mul(d[4], d[4], d[1], MPFR_RNDN);
    mpfr_clear(s2);
}

// atan2(y, x) as a function of y: with s = y/x and q = 1 + s^2, the k-th
// derivative is atan^(k)(s) / x^k: 1/q, -2s/q^2, (6s^2 - 2)/q^3, 24s(1 - s^2)/q^4.
void atan2Derivatives(mpfr_t* d, mpfr_srcptr y, double x)
{
    mpfr_t s, q, xs, w;
    mpfr_inits2(kPrecision, s, q, xs, w, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(xs, x, MPFR_RNDN);
    mpfr_atan2(d[0], y, xs, MPFR_RNDN);
    mpfr_div(s, y, xs, MPFR_RNDN);
    mpfr_sqr(q, s, MPFR_RNDN);
    mpfr_add_ui(q, q, 1, MPFR_RNDN);
    mpfr_ui_div(w, 1, q, MPFR_RNDN); // 1/q
    mpfr_set(d[1], w, MPFR_RNDN);
    mpfr_mul(d[2], s, w, MPFR_RNDN);
    mpfr_mul(d[2], d[2], w, MPFR_RNDN);
    mpfr_mul_si(d[2], d[2], -2, MPFR_RNDN);
    mpfr_sqr(d[3], s, MPFR_RNDN);
    mpfr_mul_ui(d[3], d[3], 6, MPFR_RNDN);
    mpfr_sub_ui(d[3], d[3], 2, MPFR_RNDN);
    mpfr_mul(d[3], d[3], w, MPFR_RNDN);
    mpfr_mul(d[3], d[3], w, MPFR_RNDN);
    mpfr_mul(d[3], d[3], w, MPFR_RNDN);
    mpfr_sqr(d[4], s, MPFR_RNDN);
    mpfr_ui_sub(d[4], 1, d[4], MPFR_RNDN);
    mpfr_mul(d[4], d[4], s, MPFR_RNDN);
    mpfr_mul_ui(d[4], d[4], 24, MPFR_RNDN);
    for (int k = 0; k < 4; ++k) {
        mpfr_mul(d[4], d[4], w, MPFR_RNDN);
    }
    for (int k = 1; k <= 4; ++k) {
        for (int j = 0; j < k; ++j) {
            mpfr_div(d[k], d[k], xs, MPFR_RNDN);
        }
    }
    mpfr_clears(s, q, xs, w, static_cast<mpfr_ptr>(nullptr));
}

const Function kFunctions[] = {
    {"exp", false, expDerivatives}, {"log", false, logDerivatives},
    {"sin", false, sinDerivatives}, {"cos", false, cosDerivatives},
    {"tan", false, tanDerivatives}, {"atan2", true, atan2Derivatives},
};

const Function* findFunction(const std::string& name)
{
    for (const Function& f : kFunctions) {
        if (name == f.name) {
            return &f;
        }
    }
    return nullptr;
}

// An input found close to a midpoint: distance is f/u - 1/2 minus the nearest
// integer, in ulps of the result.
struct Hit {
    std::uint64_t bits;
    double distance;
    std::uint64_t rounded; // the correctly rounded result
};

// The exponent of the spacing of the doubles at |v| (v non-zero, finite).
long ulpExponent(mpfr_srcptr v)
{
    long e = static_cast<long>(mpfr_get_exp(v)) - 1; // 2^e <= |v| < 2^(e+1)
    return std::max(e, -1022L) - 52;
}

// f(t) (atan2: of y = t and x) at the precision of out.
void value(const Function& f, double t, double x, mpfr_ptr out)
{
    mpfr_t ts, xs;
    mpfr_inits2(64, ts, xs, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(ts, t, MPFR_RNDN);
    mpfr_set_d(xs, x, MPFR_RNDN);
    if (f.twoArguments) {
        mpfr_atan2(out, ts, xs, MPFR_RNDN);
    } else if (std::strcmp(f.name, "exp") == 0) {
        mpfr_exp(out, ts, MPFR_RNDN);
    } else if (std::strcmp(f.name, "log") == 0) {
        mpfr_log(out, ts, MPFR_RNDN);
    } else if (std::strcmp(f.name, "sin") == 0) {
        mpfr_sin(out, ts, MPFR_RNDN);
    } else if (std::strcmp(f.name, "cos") == 0) {
        mpfr_cos(out, ts, MPFR_RNDN);
    } else {
        mpfr_tan(out, ts, MPFR_RNDN);
    }
    mpfr_clears(ts, xs, static_cast<mpfr_ptr>(nullptr));
}

// The exponent of the spacing of the doubles at f(t), or kNoUlp where f(t) is
// zero, infinite or NaN.
constexpr long kNoUlp = -100000;

long resultUlp(const Function& f, double t, double x)
{
    mpfr_t v;
    mpfr_init2(v, 64);
    value(f, t, x, v);
    long ulp = mpfr_regular_p(v) ? ulpExponent(v) : kNoUlp;
    mpfr_clear(v);
    return ulp;
}

// f(t)/2^ulp - 1/2 less its nearest integer, in [-1/2, 1/2], and the double
// nearest to f(t), at 256 bits: the measure of one input.
struct Measure {
    double distance;
    std::uint64_t rounded;
};

Measure measure(const Function& f, double t, double x, long ulp)
{
    mpfr_t h, n;
    mpfr_inits2(256, h, n, static_cast<mpfr_ptr>(nullptr));
    value(f, t, x, h);
    mpfr_mul_2si(h, h, -ulp, MPFR_RNDN);
    mpfr_sub_d(h, h, 0.5, MPFR_RNDN);
    mpfr_rint(n, h, MPFR_RNDN);
    // The result rounds to (n + 1) u above the midpoint (n + 1/2) u, to n u below.
    mpfr_sub(h, h, n, MPFR_RNDN);
    Measure m;
    m.distance = mpfr_get_d(h, MPFR_RNDN);
    if (m.distance > 0) {
        mpfr_add_ui(n, n, 1, MPFR_RNDN);
    }
    mpfr_mul_2si(n, n, ulp, MPFR_RNDN);
    m.rounded = bitsOf(mpfr_get_d(n, MPFR_RNDN));
    mpfr_clears(h, n, static_cast<mpfr_ptr>(nullptr));
    return m;
}

// The fraction part of v times 2^128, v's integer part dropped.
u128 fraction128(mpfr_srcptr v)
{
    mpfr_t f;
    mpfr_init2(f, kPrecision);
    mpfr_frac(f, v, MPFR_RNDN);
    if (mpfr_sgn(f) < 0) {
        mpfr_add_ui(f, f, 1, MPFR_RNDN);
    }
    mpfr_mul_2ui(f, f, 128, MPFR_RNDN);
    mpz_t z;
    mpz_init(z);
    mpfr_get_z(z, f, MPFR_RNDN);
    // 2^128 itself (a fraction just below 1 rounded up) wraps to 0, as it should.
    std::uint64_t low = mpz_getlimbn(z, 0);
    std::uint64_t high = mpz_size(z) > 1 ? mpz_getlimbn(z, 1) : 0;
    mpz_clear(z);
    mpfr_clear(f);
    return (static_cast<u128>(high) << 64) | low;
}

// The cubic h(i) = c0 + c1 i + c2 i^2 + c3 i^3 modulo 1, i from -half to half.
struct Cubic {
    u128 c[4] = {};       // coefficients modulo 1, times 2^128
    double size[4] = {};  // |c_k| as reals
    double remainder = 1; // bound on |h(i) - cubic(i)|, the fixed point included
    long ulp = 0;         // the exponent of u
};

u128 powerMod(std::int64_t i, int k)
{
    u128 p = 1;
    u128 v = static_cast<u128>(static_cast<i128>(i));
    for (int j = 0; j < k; ++j) {
        p *= v;
    }
    return p;
}

u128 evaluate(const Cubic& p, std::int64_t i)
{
    return p.c[0] + p.c[1] * powerMod(i, 1) + p.c[2] * powerMod(i, 2) + p.c[3] * powerMod(i, 3);
}

// h'(i) modulo 1: c1 + 2 c2 i + 3 c3 i^2 (integer multiples of the fractions).
u128 slope(const Cubic& p, std::int64_t i)
{
    return p.c[1] + p.c[2] * (2 * powerMod(i, 1)) + p.c[3] * (3 * powerMod(i, 2));
}

// The value of a 2^128 fraction as a signed distance from the nearest integer.
double signedFraction(u128 v)
{
    return static_cast<double>(static_cast<i128>(v)) * 0x1p-128;
}

// The cubic of f around the input with bit pattern centre, or false if the
// span of 2 half inputs around it is not one binade of results.
bool makeCubic(const Function& f, std::uint64_t centre, std::int64_t half, double x, Cubic& p)
{
    mpfr_t d[5], t, dx, c, step;
    for (mpfr_t& v : d) {
        mpfr_init2(v, kPrecision);
    }
    mpfr_inits2(kPrecision, t, dx, c, step, static_cast<mpfr_ptr>(nullptr));
    double tc = fromBits(centre);
    mpfr_set_d(t, tc, MPFR_RNDN);
    mpfr_set_d(dx, fromBits(centre + 1), MPFR_RNDN);
    mpfr_sub(dx, dx, t, MPFR_RNDN); // exact: the spacing at tc
    f.derivatives(d, t, x);
    bool good = mpfr_regular_p(d[0]) != 0;
    if (good) {
        p.ulp = ulpExponent(d[0]);
        // The ends of the span must have results in the same binade.
        for (std::int64_t end : {-half, half - 1}) {
            Measure m = measure(f, fromBits(centre + static_cast<std::uint64_t>(end)), x, p.ulp);
            double r = std::fabs(fromBits(m.rounded));
            good = good && r != 0 && std::isfinite(r) &&
                   std::max(std::ilogb(r), -1022) == static_cast<int>(p.ulp + 52);
        }
    }
    if (good) {
        // c_k = f^(k) dx^k / (k! u), and c0 less the 1/2 of the midpoint.
        mpfr_set_ui(step, 1, MPFR_RNDN);
        double factorial = 1;
        for (int k = 0; k <= 4; ++k) {
            if (k > 0) {
                mpfr_mul(step, step, dx, MPFR_RNDN);
                factorial *= k;
            }
            mpfr_mul(c, d[k], step, MPFR_RNDN);
            mpfr_div_d(c, c, factorial, MPFR_RNDN);
            mpfr_mul_2si(c, c, -p.ulp, MPFR_RNDN);
            if (k == 0) {
                mpfr_sub_d(c, c, 0.5, MPFR_RNDN);
            }
            if (k < 4) {
                p.c[k] = fraction128(c);
                p.size[k] = std::fabs(mpfr_get_d(c, MPFR_RNDN));
            } else {
                // The fourth term at the ends, doubled for the change of f''''
                // over the span; the fixed point's 2^-128 times each power.
                double h = static_cast<double>(half);
                p.remainder = 2 * std::fabs(mpfr_get_d(c, MPFR_RNDN)) * h * h * h * h +
                              0x1p-126 * (1 + h + h * h + h * h * h);
            }
        }
    }
    for (mpfr_t& v : d) {
        mpfr_clear(v);
    }
    mpfr_clears(t, dx, c, step, static_cast<mpfr_ptr>(nullptr));
    return good;
}

constexpr std::uint64_t kNone = ~0ULL;

// The smallest y >= 0 with l <= (a y mod m) <= r, for 0 <= l <= r < m <= 2^62
// and 0 <= a < m, or kNone. Either a multiple of a lands in [l, r] directly,
// or the problem for y is the same problem for (m mod a, a): Euclid's steps.
std::uint64_t firstInRange(std::uint64_t a, std::uint64_t m, std::uint64_t l, std::uint64_t r)
{
    if (l == 0) {
        return 0;
    }
    if (a == 0) {
        return kNone;
    }
    std::uint64_t y = (l + a - 1) / a;
    if (static_cast<u128>(a) * y <= r) {
        return y;
    }
    // No multiple of a in [l, r]: a y = m z + w with w in [l, r] needs
    // (m z) mod a in [a - r mod a, a - l mod a], and the least such z gives
    // the least y.
    std::uint64_t z = firstInRange(m % a, a, a - r % a, a - l % a);
    if (z == kNone) {
        return kNone;
    }
    return static_cast<std::uint64_t>((static_cast<u128>(m) * z + l + a - 1) / a);
}

constexpr int kFixedBits = 62;
constexpr std::uint64_t kFixedOne = 1ULL << kFixedBits;

// Every j in [0, length) with a j + b within w of an integer (62-bit fixed
// point, a and b modulo 1), handed to visit in increasing order.
template <typename Visit>
void nearIntegers(std::uint64_t a, std::uint64_t b, std::uint64_t w, std::uint64_t length,
                  Visit visit)
{
    std::uint64_t j = 0;
    while (j < length) {
        // The residue shifted by w lies in [0, 2w] at a hit.
        std::uint64_t shifted =
            (b + static_cast<std::uint64_t>(static_cast<u128>(a) * j % kFixedOne) + w) &
            (kFixedOne - 1);
        std::uint64_t next;
        if (shifted <= 2 * w) {
            next = 0;
        } else {
            next = firstInRange(a, kFixedOne, kFixedOne - shifted, kFixedOne - shifted + 2 * w);
            if (next == kNone || next >= length - j) {
                return;
            }
        }
        visit(j + next);
        j += next + 1;
    }
}

struct Search {
    Search(const Function* function, double second, double within)
        : f(function), x(second), below(within)
    {
    }
    const Function* f;
    double x;     // atan2's second argument
    double below; // report distances up to this
    std::int64_t longestPiece = std::int64_t(1) << 40;
    std::vector<Hit> hits;
    std::uint64_t inputs = 0;
    std::uint64_t skipped = 0;  // inputs whose result is zero, infinite or NaN
    std::uint64_t measured = 0; // inputs measured one by one
    // Beyond this many inputs measured one by one the rest of the region's
    // short spans is left out (counted in unsearched): subnormal arguments
    // with few significant bits, where the cubic is never close enough.
    std::uint64_t measureAtMost = 1ULL << 20;
    std::uint64_t unsearched = 0;
};

// MPFR at each input of [from, to).
void bruteForce(Search& s, std::uint64_t from, std::uint64_t to)
{
    if (s.measured >= s.measureAtMost) {
        s.unsearched += to - from;
        return;
    }
    for (std::uint64_t b = from; b < to; ++b) {
        long ulp = resultUlp(*s.f, fromBits(b), s.x);
        if (ulp == kNoUlp) {
            ++s.skipped;
            continue;
        }
        Measure m = measure(*s.f, fromBits(b), s.x, ulp);
        ++s.inputs;
        ++s.measured;
        if (std::fabs(m.distance) <= s.below) {
            s.hits.push_back({b, m.distance, m.rounded});
        }
    }
}

constexpr std::int64_t kShortestHalf = 512;

// One span of 2 half inputs around centre: the cubic, then its pieces; halved
// where the results cross a binade or the cubic is not close enough, and
// measured input by input below 2 kShortestHalf.
void searchSpan(Search& s, std::uint64_t centre, std::int64_t half)
{
    Cubic p;
    std::uint64_t from = centre - static_cast<std::uint64_t>(half);
    if (!makeCubic(*s.f, centre, half, s.x, p)) {
        if (half > kShortestHalf) {
            searchSpan(s, centre - static_cast<std::uint64_t>(half / 2), half / 2);
            searchSpan(s, centre + static_cast<std::uint64_t>(half / 2), half / 2);
        } else {
            bruteForce(s, from, from + 2 * static_cast<std::uint64_t>(half));
        }
        return;
    }
    if (p.remainder >= 0x1p-60) {
        // The remainder grows as half^4: the half that would do, at once.
        std::int64_t shorter = half / 2;
        while (shorter > kShortestHalf &&
               p.remainder * std::pow(static_cast<double>(shorter) / half, 4) >= 0x1p-61) {
            shorter /= 2;
        }
        if (half <= kShortestHalf ||
            p.remainder * std::pow(static_cast<double>(shorter) / half, 4) >= 0x1p-61) {
            bruteForce(s, from, from + 2 * static_cast<std::uint64_t>(half));
            return;
        }
        for (std::int64_t k = 0; k < half / shorter; ++k) {
            searchSpan(s, from + static_cast<std::uint64_t>((2 * k + 1) * shorter), shorter);
        }
        return;
    }
    s.inputs += 2 * static_cast<std::uint64_t>(half);
    // Pieces of length L: the line's error (|c2| + 3|c3| half) (L/2)^2, and
    // L near the cube root of 1/that curvature, where the hits the line's error
    // lets in cost about as much as the pieces.
    double curvature = p.size[2] + 3 * p.size[3] * static_cast<double>(half);
    std::int64_t length = std::min(2 * half, s.longestPiece);
    while (length > 16 && static_cast<double>(length) * length * length * curvature > 1) {
        length /= 2;
    }
    double lineError = curvature * 0.25 * static_cast<double>(length) * static_cast<double>(length);
    double window = s.below + lineError + p.remainder + 0x1p-61 * static_cast<double>(length);
    if (window >= 0.25) {
        s.inputs -= 2 * static_cast<std::uint64_t>(half);
        bruteForce(s, centre - static_cast<std::uint64_t>(half),
                   centre + static_cast<std::uint64_t>(half));
        return;
    }
    std::uint64_t w = static_cast<std::uint64_t>(window * 0x1p62) + 2;
    for (std::int64_t start = -half; start < half; start += length) {
        std::int64_t mid = start + length / 2;
        u128 a = slope(p, mid);
        u128 b = evaluate(p, mid) - a * static_cast<u128>(length / 2);
        nearIntegers(static_cast<std::uint64_t>(a >> (128 - kFixedBits)),
                     static_cast<std::uint64_t>(b >> (128 - kFixedBits)), w,
                     static_cast<std::uint64_t>(length), [&](std::uint64_t j) {
                         std::int64_t i = start + static_cast<std::int64_t>(j);
                         double near = signedFraction(evaluate(p, i));
                         if (std::fabs(near) > s.below + p.remainder) {
                             return;
                         }
                         std::uint64_t bits = centre + static_cast<std::uint64_t>(i);
                         Measure m = measure(*s.f, fromBits(bits), s.x, p.ulp);
                         if (std::fabs(m.distance) <= s.below) {
                             s.hits.push_back({bits, m.distance, m.rounded});
                         }
                     });
    }
}

// Every input in [from, to), one binade, in spans of up to 2^21.
void searchRange(Search& s, std::uint64_t from, std::uint64_t to)
{
    constexpr std::uint64_t kSpan = 1ULL << 21;
    std::uint64_t at = from;
    while (at < to) {
        std::uint64_t span = kSpan;
        while (span > to - at || (at & (span - 1)) != 0) {
            span /= 2;
        }
        if (span < 2 * kShortestHalf) {
            bruteForce(s, at, at + span);
        } else {
            searchSpan(s, at + span / 2, static_cast<std::int64_t>(span / 2));
        }
        at += span;
    }
}

void printHits(const Search& s, std::size_t keep, const char* region)
{
    std::vector<Hit> hits = s.hits;
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return std::fabs(a.distance) < std::fabs(b.distance);
    });
    if (hits.size() > keep) {
        hits.resize(keep);
    }
    for (const Hit& h : hits) {
        if (s.f->twoArguments) {
            std::printf("%s 0x%016llx 0x%016llx 0x%016llx", s.f->name,
                        static_cast<unsigned long long>(h.bits),
                        static_cast<unsigned long long>(bitsOf(s.x)),
                        static_cast<unsigned long long>(h.rounded));
        } else {
            std::printf("%s 0x%016llx 0x%016llx", s.f->name,
                        static_cast<unsigned long long>(h.bits),
                        static_cast<unsigned long long>(h.rounded));
        }
        std::printf("  2^%.2f ulp %s a midpoint; %s\n", std::log2(std::fabs(h.distance)),
                    h.distance < 0 ? "below" : "above", region);
    }
    std::fflush(stdout);
}

// A region of inputs: bit patterns [from, to) within one binade of inputs.
struct Region {
    const Function* f;
    double x;
    std::uint64_t from;
    std::uint64_t to;
    std::string what;
};

std::string binadeName(const char* prefix, int e)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s[2^%d, 2^%d)", prefix, e, e + 1);
    return text;
}

// The binade [2^e, 2^(e+1)) of positive inputs (e from -1074) as bit patterns,
// cut to [0, limit] (a bit pattern); negative inputs with negative.
Region binade(const Function* f, int e, bool negative, std::uint64_t limit, double x = 0)
{
    std::uint64_t from =
        e < -1022 ? 1ULL << (e + 1074) : static_cast<std::uint64_t>(e + 1023) << 52;
    std::uint64_t to = e < -1022 ? 1ULL << (e + 1075) : static_cast<std::uint64_t>(e + 1024) << 52;
    to = std::min(to, limit);
    std::uint64_t sign = negative ? 0x8000000000000000ULL : 0;
    return {f, x, from | sign, to | sign, binadeName(negative ? "-" : "", e)};
}

// The regions the table was searched in.
std::vector<Region> plan(const Function* f)
{
    std::vector<Region> regions;
    std::string name = f->name;
    if (name == "exp") {
        // Results just above 2^-1022, x in [-708.40, -708), and the subnormal
        // results below; then every binade of arguments with a result between
        // 2^-1022 and the overflow, 2^-27 <= |x|.
        regions.push_back({f, 0, bitsOf(-708.0) + 1, bitsOf(-708.40) + 1, "[-708.40, -708)"});
        regions.push_back({f, 0, bitsOf(-708.40) + 1, bitsOf(-745.13), "[-745.13, -708.40)"});
        for (int e = -27; e <= 9; ++e) {
            regions.push_back(binade(f, e, false, bitsOf(709.78)));
            regions.push_back(binade(f, e, true, e == 9 ? bitsOf(708.0) + 1 : ~0ULL >> 1));
        }
    } else if (name == "log") {
        // Every binade of positive arguments, subnormals included.
        for (int e = -1074; e <= 1023; ++e) {
            regions.push_back(binade(f, e, false, 0x7ff0000000000000ULL));
        }
    } else if (name == "atan2") {
        // y in every binade from 2^-40 to 2^40 against x = 1, -1, 3 and -sqrt 2.
        for (double x : {1.0, -1.0, 3.0, -0x1.6a09e667f3bcdp+0}) {
            for (int e = -40; e <= 40; ++e) {
                Region r = binade(f, e, false, ~0ULL >> 1, x);
                char text[64];
                std::snprintf(text, sizeof text, "x = %a, y in ", x);
                r.what = text + r.what;
                regions.push_back(r);
            }
        }
    } else {
        // Every binade from 2^-26, where the results stop being x or 1, to 2^10
        // (above, the spacing of x makes the pieces short and the search slow).
        for (int e = -26; e <= 10; ++e) {
            regions.push_back(binade(f, e, false, ~0ULL >> 1));
        }
    }
    return regions;
}

// Spans of 2^21 inputs drawn from the region (all of it if it is smaller).
void searchRegion(Search& s, const Region& r, std::uint64_t spans, Random& random)
{
    constexpr std::uint64_t kSpan = 1ULL << 21;
    std::uint64_t size = r.to - r.from;
    if (size <= spans * kSpan) {
        searchRange(s, r.from, r.to);
        return;
    }
    std::uint64_t slots = size / kSpan;
    for (std::uint64_t k = 0; k < spans; ++k) {
        std::uint64_t at = r.from + (random.next() % slots) * kSpan;
        searchRange(s, at, at + kSpan);
    }
}

// Brute force against the search on small intervals, the search's pieces
// kept short so that many are crossed.
bool check()
{
    struct Case {
        const char* name;
        double start;
        double x;
    };
    const Case cases[] = {{"exp", -708.2, 0},  {"exp", 1.5, 0},   {"exp", -0.3, 0},
                          {"log", 3.7, 0},     {"log", 1e300, 0}, {"log", 0x0.3456789abcp-1022, 0},
                          {"sin", 1.3, 0},     {"sin", 700.0, 0}, {"cos", 0.9, 0},
                          {"tan", 1.4, 0},     {"tan", 0.01, 0},  {"atan2", 0.7, 1.0},
                          {"atan2", 5.0, -3.0}};
    constexpr std::uint64_t kInputs = 1 << 14;
    bool good = true;
    for (const Case& c : cases) {
        const Function* f = findFunction(c.name);
        // Aligned, so that the interval is one span and no piece is measured
        // one by one.
        std::uint64_t from = bitsOf(c.start) & ~(kInputs - 1);
        Search s{f, c.x, 0x1p-6};
        s.longestPiece = 256;
        searchRange(s, from, from + kInputs);
        std::vector<std::uint64_t> found;
        for (const Hit& h : s.hits) {
            found.push_back(h.bits);
        }
        std::vector<std::uint64_t> expected;
        for (std::uint64_t b = from; b < from + kInputs; ++b) {
            long ulp = resultUlp(*f, fromBits(b), c.x);
            if (std::fabs(measure(*f, fromBits(b), c.x, ulp).distance) <= s.below) {
                expected.push_back(b);
            }
        }
        std::sort(found.begin(), found.end());
        bool same = found == expected && s.skipped == 0 && s.measured == 0;
        std::printf("%s from %a%s: %zu inputs within 2^-6 ulp of a midpoint by MPFR at each, "
                    "%zu by the search%s\n",
                    c.name, c.start, f->twoArguments ? " (atan2's y)" : "", expected.size(),
                    found.size(), same ? "" : "  FAILED");
        good = good && same;
    }
    return good;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: portable_math_hard_case_search --plan FUNCTION [--keep K] [--spans N] "
                 "[--below T]\n"
                 "       portable_math_hard_case_search --range FUNCTION FROM TO [--x X] "
                 "[--keep K] [--below T]\n"
                 "       portable_math_hard_case_search --check\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string mode;
    const Function* f = nullptr;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    double x = 1.0;
    std::size_t keep = 4;
    std::uint64_t spans = 16;
    double below = 0x1p-24;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto more = [&](int n) { return i + n < argc; };
        if (arg == "--check") {
            mode = arg;
        } else if (arg == "--plan" && more(1)) {
            mode = arg;
            f = findFunction(argv[++i]);
        } else if (arg == "--range" && more(3)) {
            mode = arg;
            f = findFunction(argv[++i]);
            from = std::strtoull(argv[++i], nullptr, 16);
            to = std::strtoull(argv[++i], nullptr, 16);
        } else if (arg == "--x" && more(1)) {
            x = std::strtod(argv[++i], nullptr);
        } else if (arg == "--keep" && more(1)) {
            keep = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--spans" && more(1)) {
            spans = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--below" && more(1)) {
            below = std::strtod(argv[++i], nullptr);
        } else {
            return usage();
        }
    }
    if (mode == "--check") {
        return check() ? 0 : 1;
    }
    if (!f || mode.empty()) {
        return usage();
    }
    std::vector<Region> regions;
    if (mode == "--range") {
        regions.push_back({f, x, from, to, "the given range"});
    } else {
        regions = plan(f);
    }
    Random random{1};
    std::uint64_t inputs = 0;
    std::uint64_t skipped = 0;
    std::uint64_t unsearched = 0;
    for (const Region& r : regions) {
        Search s{f, r.x, below};
        if (mode == "--range") {
            searchRange(s, r.from, r.to);
        } else {
            searchRegion(s, r, spans, random);
        }
        printHits(s, keep, r.what.c_str());
        inputs += s.inputs;
        skipped += s.skipped;
        unsearched += s.unsearched;
    }
    std::fprintf(stderr,
                 "%s: %llu inputs searched, %llu skipped (zero or infinite results), %llu left "
                 "out (too few significant bits)\n",
                 f->name, static_cast<unsigned long long>(inputs),
                 static_cast<unsigned long long>(skipped),
                 static_cast<unsigned long long>(unsearched));
    return 0;
}
