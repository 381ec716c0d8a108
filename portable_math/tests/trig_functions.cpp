// sin, cos and tan in the accuracy check: where their inputs come from and
// their special values.

#include "accuracy_functions.h"

#include <portable_math.h>

#include <cfloat>
#include <cmath>
#include <iterator>

namespace accuracy {
namespace {

// Describes sin, cos and tan to the accuracy check and registers them as a side effect of static
// initialisation. Each description joins the portable function with the system's and MPFR's
// versions, a fixed list of special arguments and a set of labelled samplers. The special list is
// built up front from literals, MPFR-computed multiples of pi/2 and a precomputed table, while the
// samplers are handed over as function pointers that draw from the Random passed to them. The
// three functions share the same inputs, because their hard cases all come from reducing the
// argument by multiples of pi/2.
constexpr double kInf = INFINITY;
constexpr double kNaN = NAN;
// pi/2 rounded to a double, about 6.1e-17 below the true value, or 0.28 ulp. A product k * kHalfPi
// can therefore miss the double nearest to k*pi/2 by an ulp. That does no harm in
// trigNearMultiples, which moves the product further anyway, but nearestMultiple needs MPFR.
constexpr double kHalfPi = 0x1.921fb54442d18p+0;

// Fills the second value of an Argument with 0, since sin, cos and tan take a single operand. The
// special list and the samplers here both build their arguments through it.
Argument one(double x)
{
    return {x, 0};
}

// std::sin is an overload set, so this wrapper and the two after it pin the double version and
// give trig() an ordinary function to point to.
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

// In every fourth binade from 1 to 2^1024, a double within about 2^-50 of a
// multiple of pi/2 (in units of pi/2; printed by portable_math/tools/trig_tables.py):
// the exact reduction keeps few bits there.
const double kNearMultiples[] = {
    0x1.921fb54442d18p+0,    0x1.2d97c7f3321d2p+4,    0x1.6c6cbc45dc8dep+8,
    0x1.6c6cbc45dc8dep+12,   0x1.67e57cdd4dc54p+16,   0x1.9eb7148f354d6p+20,
    0x1.b951f1572eba5p+24,   0x1.b951f1572eba5p+28,   0x1.5c9508c58aafap+32,
    0x1.46546a5bd73ccp+36,   0x1.065c829d68730p+40,   0x1.065c829d68730p+44,
    0x1.7512069b7430dp+48,   0x1.5cba89af1f855p+52,   0x1.ae9608c734e12p+56,
    0x1.4d8d546c1ba70p+60,   0x1.a7f3bc5a7ed9ep+64,   0x1.782b7a20df6d4p+68,
    0x1.1a209b98a791fp+72,   0x1.99caa5236feeap+76,   0x1.99caa5236feeap+80,
    0x1.e0664dbedfec5p+84,   0x1.f19e5d71b26bap+88,   0x1.66bd5424e5655p+92,
    0x1.c3dc1a597f202p+96,   0x1.e50fec1788957p+100,  0x1.19e1af966d5d5p+104,
    0x1.633690e170238p+108,  0x1.0a68eca9141aap+112,  0x1.0cc31e9149b71p+116,
    0x1.47623428452f0p+120,  0x1.e7426933f5760p+124,  0x1.12155b2d3a126p+128,
    0x1.504cac51f1eafp+132,  0x1.504cac51f1eafp+136,  0x1.27c111ade27e8p+140,
    0x1.5ad5a62cb1cc9p+144,  0x1.a651ccd5e965dp+148,  0x1.b930d680374c2p+152,
    0x1.205a1c297f6b9p+156,  0x1.17e1e60c52f2ep+160,  0x1.682ff8e5429ddp+164,
    0x1.cca7515e2585cp+168,  0x1.53fa8e931db6cp+172,  0x1.d28d5c4c5e73bp+176,
    0x1.2722f5d698acep+180,  0x1.0539b48d14c55p+184,  0x1.b5441ee104c98p+188,
    0x1.84a40a64ab4cap+192,  0x1.1faff897c1fe2p+196,  0x1.6deb37da81129p+200,
    0x1.6deb37da81129p+204,  0x1.b6ae968f21762p+208,  0x1.1e58e52ea1a07p+212,
    0x1.b13bfee95a2bcp+216,  0x1.741b6813300bap+220,  0x1.33322fd48b212p+224,
    0x1.a86c4b863474ep+228,  0x1.2fa9f52e722d3p+232,  0x1.df2a1602b3cb8p+236,
    0x1.5af9bf37155efp+240,  0x1.a2bede54c5185p+244,  0x1.69eab0985179bp+248,
    0x1.51856420e8c52p+252,  0x1.b2196364d750bp+256,  0x1.0ebf80b96d86cp+260,
    0x1.98d4578b193d2p+264,  0x1.54a28326cfedep+268,  0x1.16e59932ab3bcp+272,
    0x1.0809c95f020f7p+276,  0x1.7fe9a7dd5da32p+280,  0x1.f1e94f30c9db6p+284,
    0x1.3e51cbf3b4ecap+288,  0x1.3833fb10b23bdp+292,  0x1.c45cd11154dfdp+296,
    0x1.c45cd11154dfdp+300,  0x1.1a73ee3fd4ba9p+304,  0x1.29f4751019fdap+308,
    0x1.13b581c6ce090p+312,  0x1.44599ae031379p+316,  0x1.870a967710516p+320,
    0x1.1a8b94e0e8d12p+324,  0x1.a93b216e8dfbcp+328,  0x1.3eec5912ea7cdp+332,
    0x1.3671f965e06e3p+336,  0x1.1cb1497fca4fep+340,  0x1.979b4570b7a0ep+344,
    0x1.2ddd2435024e2p+348,  0x1.325723c7dde0bp+352,  0x1.14a44885010b9p+356,
    0x1.4582ff44b4254p+360,  0x1.8c091fdf23d65p+364,  0x1.51098ddc858fep+368,
    0x1.24faaa5272710p+372,  0x1.005b55082422ep+376,  0x1.e2b9b851ea7fcp+380,
    0x1.715b33a0d143ep+384,  0x1.815afe8fccc46p+388,  0x1.cb5c087ce6ab4p+392,
    0x1.1179529d573dcp+396,  0x1.82f9a53010eefp+400,  0x1.5403807969f02p+404,
    0x1.e3ca9b6c655cbp+408,  0x1.5d3907fdc623cp+412,  0x1.11bb9a5a2006dp+416,
    0x1.1278a79fdcbd9p+420,  0x1.6dd6b29edc33ap+424,  0x1.24f6c5aa64ad2p+428,
    0x1.372ec0e7828ecp+432,  0x1.29cbcece25382p+436,  0x1.a9926be394007p+440,
    0x1.6e9c864f3423ap+444,  0x1.2e28b9339bd65p+448,  0x1.1bc285fdf5532p+452,
    0x1.9c487f2337e3ap+456,  0x1.ac593e47e035bp+460,  0x1.f7af940f11670p+464,
    0x1.1b52c34879c9fp+468,  0x1.1888cac3906f4p+472,  0x1.157ef3a1528a5p+476,
    0x1.fe85261f02860p+480,  0x1.0f36bc4079573p+484,  0x1.b88cbb4e32576p+488,
    0x1.d90169d240838p+492,  0x1.7833fa59d0dfdp+496,  0x1.a2314821a472fp+500,
    0x1.60507de0cf1d1p+504,  0x1.483c6fb0bb809p+508,  0x1.776ae889d49fcp+512,
    0x1.fa09304e2e934p+516,  0x1.7b86e43aa2ee7p+520,  0x1.2c13b6442dbffp+524,
    0x1.2aa88328eba84p+528,  0x1.56913865b3e16p+532,  0x1.1fab41ebe9846p+536,
    0x1.b0a5ad59bd288p+540,  0x1.3b4801fd74c7ep+544,  0x1.62faa43d52299p+548,
    0x1.22e6cf95d097ep+552,  0x1.8b28676cdcc5bp+556,  0x1.6bf5d7abaf7c8p+560,
    0x1.10f861c0c39d6p+564,  0x1.d89ed8a1d39a7p+568,  0x1.b46267827b27ep+572,
    0x1.29fd89961d61ep+576,  0x1.4c96c11134d36p+580,  0x1.959cedbbee908p+584,
    0x1.374df5fe03662p+588,  0x1.518acd4fe45e6p+592,  0x1.1312ad8b78947p+596,
    0x1.74bf09bbe278bp+600,  0x1.435eccf87bbe8p+604,  0x1.5157705a306a2p+608,
    0x1.0d09901565674p+612,  0x1.83009e2e9e2ebp+616,  0x1.f1f2ddcbe576ap+620,
    0x1.163d65b8ff666p+624,  0x1.f293a0cf485b3p+628,  0x1.5e13dc1c15d0ep+632,
    0x1.539db14a8f332p+636,  0x1.668db30162b3dp+640,  0x1.4992749b12068p+644,
    0x1.cb44e86bc192bp+648,  0x1.29888128e5d23p+652,  0x1.145cd42d21510p+656,
    0x1.009f574e7a5d8p+660,  0x1.41c5fceb2921dp+664,  0x1.e7e16d0c96f8ap+668,
    0x1.97e359bb79bb4p+672,  0x1.1e47413bee7c2p+676,  0x1.db41f3cb71d7bp+680,
    0x1.db41f3cb71d7bp+684,  0x1.3ecb76de9e4bep+688,  0x1.dfa8d18f2b3eep+692,
    0x1.29460d8eb8d38p+696,  0x1.a6427ab7d6a9ap+700,  0x1.f0c9d98414062p+704,
    0x1.01b5d89b91aeap+708,  0x1.5ae169cea43d6p+712,  0x1.3517f5a800deap+716,
    0x1.87172196d5822p+720,  0x1.15f180f45842fp+724,  0x1.8c50c5644903fp+728,
    0x1.db7d8938a3549p+732,  0x1.21143c12c9dfbp+736,  0x1.682a820c3be19p+740,
    0x1.bf3edfa4e619ep+744,  0x1.f1da9499ae9dep+748,  0x1.1b21e01142fb4p+752,
    0x1.7369da61b3214p+756,  0x1.d5c8d09f26ebfp+760,  0x1.3138d13685ec8p+764,
    0x1.afeb41302d02ap+768,  0x1.9681fb504915fp+772,  0x1.9e0cf28408e96p+776,
    0x1.2e39e5cd19285p+780,  0x1.4e0debbe0b022p+784,  0x1.0a7473c7012e8p+788,
    0x1.0a93ff27aa5f8p+792,  0x1.6e8d778c94d66p+796,  0x1.52f4fe34c0e00p+800,
    0x1.13670e8adcb60p+804,  0x1.00dda8a3fa29cp+808,  0x1.00342e24dfc95p+812,
    0x1.5a9417258933ap+816,  0x1.19ad821e62c60p+820,  0x1.0107ed222087ep+824,
    0x1.203863b3edc90p+828,  0x1.6fb0d0ab996fap+832,  0x1.287f38c404cf2p+836,
    0x1.1d2340847046ap+840,  0x1.0523bb4d69289p+844,  0x1.359a70fac764ep+848,
    0x1.6ac5b262ca1ffp+852,  0x1.6ac5b262ca1ffp+856,  0x1.cfe482285f8edp+860,
    0x1.cfe482285f8edp+864,  0x1.0354f948466b5p+868,  0x1.a5de46db774e4p+872,
    0x1.3c66b524997abp+876,  0x1.2e8123c7c9834p+880,  0x1.66f7d5bbd5db6p+884,
    0x1.f08b14e1c4d0fp+888,  0x1.f5d3de1d90fb2p+892,  0x1.58588f8cda276p+896,
    0x1.340f77367b611p+900,  0x1.2fb7afe08c773p+904,  0x1.0332fe835389ap+908,
    0x1.0332fe835389ap+912,  0x1.212e7467facccp+916,  0x1.212e7467facccp+920,
    0x1.c309215988102p+924,  0x1.fce36f3ebfe43p+928,  0x1.4fc4137057ac6p+932,
    0x1.a5046cd1fcafep+936,  0x1.4117573397d42p+940,  0x1.4117573397d42p+944,
    0x1.71ec95661b8c3p+948,  0x1.e1987122b7e06p+952,  0x1.61b5424947a42p+956,
    0x1.ea17c46d23a3cp+960,  0x1.e109a7163f279p+964,  0x1.163dcd0e3814dp+968,
    0x1.6879fdf2468b3p+972,  0x1.408e81423ea13p+976,  0x1.3cd06d91bde34p+980,
    0x1.78875916718dbp+984,  0x1.3f8fea87156cep+988,  0x1.e009c53148be1p+992,
    0x1.e009c53148be1p+996,  0x1.87b27c09ae521p+1000, 0x1.7e08f009596e4p+1004,
    0x1.36bf9a50c0440p+1008, 0x1.0fe7a706a83b8p+1012, 0x1.0156abcadf385p+1016,
    0x1.4551061aadd5dp+1020,
};

// The double nearest to k*pi/2, from MPFR.
double nearestMultiple(double k)
{
    // 2200 bits leave a wide reserve for the largest k used here, 2^1020: the product has about
    // 1021 bits before the binary point, and well over 1000 remain after it.
    mpfr_t t;
    mpfr_init2(t, 2200);
    mpfr_const_pi(t, MPFR_RNDN);
    mpfr_mul_d(t, t, k, MPFR_RNDN);
    // Halving changes only the exponent, so it adds no rounding error. Multiplying by k first and
    // halving afterwards gives k*pi/2 from the pi that MPFR supplies.
    mpfr_div_2ui(t, t, 1, MPFR_RNDN);
    // The one rounding to 53 bits, which makes the result the nearest double. For k = 1 it gives
    // 0x1.921fb54442d18p+0, the same value as kHalfPi.
    double x = mpfr_get_d(t, MPFR_RNDN);
    mpfr_clear(t);
    return x;
}

// Collects non-negative values and NaN first, then emits each with both signs. Duplicates are
// kept: pi/2 rounded comes both from k = 1 and from the first entry of kNearMultiples, so it is in
// the list more than once.
std::vector<Argument> trigSpecials()
{
    std::vector<double> xs = {
        0.0, kInf, kNaN, 0x1p-1074, DBL_MIN, DBL_MAX, 0x1p1023, 1.0, 0.5, 2.0, 3.0, 10.0, 1e22,
        // Below 2^-27 the results are x, 1 and x; the boundary from both sides.
        0x1.fffffffffffffp-28, 0x1p-27, 0x1.0000000000001p-27, 0x1p-26,
        // The reductions' bounds: pi/4, 2^19 and 2^30.
        0x1.921fb54442d18p-1, 0x1.921fb54442d19p-1, 0x1.fffffffffffffp18, 0x1p19,
        0x1.fffffffffffffp29, 0x1p30,
        // The double closest to a multiple of pi/2 (6381956970095103 * 2^797).
        0x1.6ac5b262ca1ffp+849};
    // The doubles nearest to k*pi/2 and their neighbours, from 1 up to about 2^1020.
    for (double k : {1.0, 2.0, 3.0, 4.0, 5.0, 7.0, 100.0, 333772.0, 0x1p20, 0x1p30, 0x1p52, 1e22,
                     1e100, 1e300, 0x1p1020}) {
        double x = nearestMultiple(k);
        // The rounded multiple and the doubles one ulp to either side, so that arguments lie both
        // below and above the exact multiple, where the reduced argument changes sign.
        xs.push_back(std::nextafter(x, 0.0));
        xs.push_back(x);
        // Even for k = 2^1020 the value is about 1.57 * 2^1020, far enough below DBL_MAX that the
        // upper neighbour is still finite.
        xs.push_back(std::nextafter(x, kInf));
    }
    // Has to come before the loop that adds the negatives, or the table's entries would be tried
    // with a positive sign only.
    xs.insert(xs.end(), std::begin(kNearMultiples), std::end(kNearMultiples));
    std::vector<Argument> a;
    for (double x : xs) {
        a.push_back(one(x));
        // Negation turns 0.0 into -0.0, which matters because sin and tan keep the sign of a zero
        // argument while cos gives 1 for both.
        a.push_back(one(-x));
    }
    return a;
}

Argument trigBits(Random& r)
{
    return one(randomFinite(r));
}
Argument trigMagnitudes(Random& r)
{
    // The bounds are binary exponents and the upper one is included: exponent 30 covers [2^30,
    // 2^31), which is why the label in trig() ends at 2^31. Keep the label in step when changing a
    // bound.
    return one(logUniform(r, -30, 30, false));
}
Argument trigHuge(Random& r)
{
    // Starts at exponent 30, so it shares the binade [2^30, 2^31) with trigMagnitudes, and goes up
    // to the largest finite doubles at exponent 1023.
    return one(logUniform(r, 30, 1023, false));
}
Argument trigTiny(Random& r)
{
    // Reaches from the smallest subnormal, 2^-1074, to just under 2^-19, and so crosses the 2^-27
    // boundary that trigSpecials tests from both sides.
    return one(logUniform(r, -1074, -20, false));
}
Argument trigOrdinary(Random& r)
{
    // Uniform in value rather than in exponent, so about nine in ten arguments have a magnitude of
    // at least 1. The range spans roughly six multiples of pi/2 on each side of zero.
    return one(r.uniform(-10, 10));
}
Argument trigNearMultiples(Random& r)
{
    // Within 2^12 ulps of k*pi/2 rounded, k up to 2^20 (so within a few ulps of the
    // exact multiple): r is tiny, where the reduction must not lose bits.
    double k = static_cast<double>(r.below(1 << 20) + 1);
    // The 1 added to k above keeps out k = 0, whose product would be zero instead of a multiple
    // that needs reducing. The error of kHalfPi grows in proportion to k, as does the product, so
    // it stays a fraction of an ulp: at k = 2^20 it is about 6.4e-11, against a spacing of
    // 2.3e-10.
    double x = nearby(r, k * kHalfPi, 12);
    return one((r.next() & 1) ? -x : x);
}

// Only the name and the three function pointers differ between sin, cos and tan; the samplers,
// special values and remaining settings are common, so a change here affects all three.
Function trig(const char* name, double (*portable)(double), double (*system)(double),
              int (*mpfr)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t))
{
    // The fields are filled by position, so the order must follow the declaration of Function,
    // including the nullptr after each of the three function pointers. trigSpecials() runs anew on
    // each call, giving every function its own list.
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
            true,
            {2}};
}

// The array exists so that its initialisers run, in the order written: sin, cos, tan. This happens
// during static initialisation, whose order between source files is not fixed, so the calls must
// not depend on another file's globals being constructed already. Nothing outside can refer to
// these names, so a linker may drop the object if it is placed in a static library.
const int registered[] = {
    registerFunction(trig("sin", portable_math::sin, cSin, mpfr_sin)),
    registerFunction(trig("cos", portable_math::cos, cCos, mpfr_cos)),
    registerFunction(trig("tan", portable_math::tan, cTan, mpfr_tan)),
};

} // namespace
} // namespace accuracy
