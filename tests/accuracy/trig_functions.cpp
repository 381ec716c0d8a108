// sin, cos and tan in the accuracy check: where their inputs come from and
// their special values.

#include "accuracy_functions.h"

#include <portable_math.h>

#include <cfloat>
#include <cmath>

namespace accuracy {
namespace {

constexpr double kInf = INFINITY;
constexpr double kNaN = NAN;
// Falls short of pi/2 by about 6.1e-17, a relative error of 3.9e-17. Multiplying by k keeps that
// relative error, so even with the rounding of the product k * kHalfPi stays within one ulp of the
// exact multiple.
constexpr double kHalfPi = 0x1.921fb54442d18p+0;

Argument one(double x)
{
    return {x, 0};
}

// std::sin has several overloads, and C++20 leaves taking the address of a standard library
// function unspecified. This wrapper and the two after it call the double overload and have an
// address that trig can store.
double cSin(double x)
{
    return std::sin(x);
}
double cCos(double x)
{
    return std::cos(x);
}
double cTan(double x)
{
    return std::tan(x);
}

// The double nearest to k*pi/2, from MPFR.
double nearestMultiple(double k)
{
    // 2200 bits are far more than the 53 kept at the end, so the rounding of pi and of the product
    // has no effect unless the multiple lies almost exactly midway between two doubles.
    mpfr_t t;
    mpfr_init2(t, 2200);
    mpfr_const_pi(t, MPFR_RNDN);
    // k enters exactly, as the double it is. Each k in trigSpecials is a whole number, even 1e100
    // and 1e300, because a double of 2^53 or more has no fraction bits.
    mpfr_mul_d(t, t, k, MPFR_RNDN);
    mpfr_div_2ui(t, t, 1, MPFR_RNDN);
    // The one rounding to double precision. For k = 1 it gives 0x1.921fb54442d18p+0.
    double x = mpfr_get_d(t, MPFR_RNDN);
    // MPFR allocates the significand, so each mpfr_init2 needs its mpfr_clear.
    mpfr_clear(t);
    return x;
}

std::vector<Argument> trigSpecials()
{
    std::vector<double> xs = {
        0.0, kInf, kNaN, 0x1p-1074, DBL_MIN, DBL_MAX, 0x1p1023, 1.0, 0.5, 2.0, 3.0, 10.0, 1e22,
        // Below 2^-27 the results are x, 1 and x; the boundary from both sides.
        0x1.fffffffffffffp-28, 0x1p-27, 0x1.0000000000001p-27, 0x1p-26,
        // The fast reduction's bounds: pi/4 and 2^19.
        0x1.921fb54442d18p-1, 0x1.921fb54442d19p-1, 0x1.fffffffffffffp18, 0x1p19,
        // The double closest to a multiple of pi/2 (6381956970095103 * 2^797).
        0x1.6ac5b262ca1ffp+849};
    // The doubles nearest to k*pi/2 and their neighbours, from 1 up to about 2^1020.
    for (double k : {1.0, 2.0, 3.0, 4.0, 5.0, 7.0, 100.0, 333772.0, 0x1p20, 0x1p30, 0x1p52, 1e22,
                     1e100, 1e300, 0x1p1020}) {
        double x = nearestMultiple(k);
        xs.push_back(std::nextafter(x, 0.0));
        xs.push_back(x);
        xs.push_back(std::nextafter(x, kInf));
    }
    std::vector<Argument> a;
    for (double x : xs) {
        a.push_back(one(x));
        a.push_back(one(-x));
    }
    return a;
}

Argument trigBits(Random& r)
{
    return one(randomFinite(r));
}
// The bounds are exponents, and the upper one covers its whole binade: 30 reaches up to 2^31, as
// the label in trig states. The range overlaps trigHuge from 2^30 to 2^31 and trigTiny from 2^-30
// to 2^-19, so no gap opens between them.
Argument trigMagnitudes(Random& r)
{
    return one(logUniform(r, -30, 30, false));
}
Argument trigHuge(Random& r)
{
    return one(logUniform(r, 30, 1023, false));
}
Argument trigTiny(Random& r)
{
    return one(logUniform(r, -1074, -20, false));
}
// Ten is about 6.4 quarter turns, so the interval crosses each quadrant on both sides of zero.
// Uniform spacing puts about nine tenths of the draws above 1 in magnitude, where a log-uniform
// draw gives each binade the same share.
Argument trigOrdinary(Random& r)
{
    return one(r.uniform(-10, 10));
}
Argument trigNearMultiples(Random& r)
{
    // Within 2^12 ulps of k*pi/2 rounded, k up to 2^20 (so within a few ulps of the
    // exact multiple): r is tiny, where the reduction must not lose bits.
    double k = static_cast<double>(r.below(1 << 20) + 1);
    // At k = 1 an ulp is 2^-52, so 2^12 ulps keep x within about 2^-40 of pi/2. At k = 2^20 an ulp
    // is 2^-32 and the distance grows to about 2^-20, still tiny beside pi/4.
    double x = nearby(r, k * kHalfPi, 12);
    // The low bit of a fresh draw picks the sign. Drawing in separate statements fixes the order
    // of calls on r, so the same generator state gives the same argument.
    return one((r.next() & 1) ? -x : x);
}

// Describes one function for the accuracy check. Generators and special inputs are written here
// once, so sin, cos and tan are tested over the same ranges and differ just in name and pointers.
// The mpfr parameter has the signature of mpfr_sin, whose int result tells in which direction the
// value was rounded.
Function trig(const char* name, double (*portable)(double), double (*system)(double),
              int (*mpfr)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t))
{
    // Filled by position, so the order must follow Function's members. A null pointer stands after
    // each of the three function pointers.
    return {name,
            portable,
            nullptr,
            system,
            nullptr,
            mpfr,
            nullptr,
            {{"random bit patterns", 2, trigBits},
             {"log-uniform 2^-30 <= |x| < 2^31", 3, trigMagnitudes},
             {"log-uniform 2^30 <= |x| < 2^1024", 1, trigHuge},
             {"log-uniform subnormal to 2^-19", 1, trigTiny},
             {"uniform in [-10, 10]", 2, trigOrdinary},
             {"near k*pi/2, k <= 2^20", 1, trigNearMultiples}},
            trigSpecials(),
            true};
}

// The initialisers make the calls, so sin, cos and tan register in this order during static
// initialisation, with no call from main. kNearMultiples holds constants and is ready before that.
// The order among source files is unspecified, so nothing here may count on another file having
// registered already.
const int registered[] = {
    registerFunction(trig("sin", portable_math::sin, cSin, mpfr_sin)),
    registerFunction(trig("cos", portable_math::cos, cCos, mpfr_cos)),
    registerFunction(trig("tan", portable_math::tan, cTan, mpfr_tan)),
};

} // namespace
} // namespace accuracy
