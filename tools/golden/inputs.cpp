/*
 * Turns a name into a repeatable stream of test doubles. The name is hashed into a 64-bit state,
 * each draw advances that state, and the drawn bits are placed straight into the sign, exponent
 * and fraction fields of a double. The mixed generators spend one draw on choosing a kind of value
 * and then call the simpler ones, so the number of draws per value varies. Changing a threshold, a
 * table or the order of calls therefore alters the later values of that stream.
 */
#include "inputs.h"

#include <cstring>

namespace {

// splitmix64: tiny, well mixed, and its output is fixed by the integer rules.
std::uint64_t splitmix(std::uint64_t& state)
{
    state += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t fnv1a(const char* text)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char* p = text; *p; ++p) {
        // Plain char is signed on some platforms; without the cast a byte above 127 would be
        // sign-extended there and give another seed.
        h ^= static_cast<unsigned char>(*p);
        h *= 0x100000001b3ULL;
    }
    return h;
}

const std::uint64_t kFraction = (1ULL << 52) - 1;
const std::uint64_t kSign = 1ULL << 63;

} // namespace

double fromBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

std::uint64_t toBits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double opaque(double x)
{
    volatile double v = x;
    return v;
}

Inputs::Inputs(const char* name)
{
    state_ = fnv1a(name);
}

std::uint64_t Inputs::next()
{
    return splitmix(state_);
}

// n must not be zero, as it is the divisor.
unsigned Inputs::below(unsigned n)
{
    return static_cast<unsigned>(next() % n);
}

bool Inputs::coin()
{
    return (next() >> 63) != 0;
}

// The first draw gives the sign and the exponent, the second the fraction. For scaled(-3, 2) the
// span is 6; if the top twelve bits are 4095, then 4095 % 6 = 3, e = 0 and the sign is set, so the
// result lies in (-2, -1]. Both exponents must stay within -1022 to 1023, or the exponent field no
// longer encodes a normal number.
double Inputs::scaled(int lowExp, int highExp)
{
    const std::uint64_t r = next();
    const int span = highExp - lowExp + 1;
    const int e = lowExp + static_cast<int>((r >> 52) % static_cast<std::uint64_t>(span));
    const std::uint64_t sign = (r & (1ULL << 63)) ? kSign : 0;
    const std::uint64_t fraction = next() & kFraction;
    return fromBits(sign | (static_cast<std::uint64_t>(1023 + e) << 52) | fraction);
}

double Inputs::ordinary()
{
    return scaled(-3, 2);
}

double Inputs::wide()
{
    return scaled(-40, 40);
}

double Inputs::unitInterval()
{
    return fromBits((1023ULL << 52) | (next() & kFraction));
}

double Inputs::edge()
{
    static const std::uint64_t table[] = {
        0x0000000000000000ULL, // +0
        0x8000000000000000ULL, // -0
        0x3ff0000000000000ULL, // 1
        0xbff0000000000000ULL, // -1
        0x3fe0000000000000ULL, // 0.5
        0xbfe0000000000000ULL, // -0.5
        0x0000000000000001ULL, // smallest subnormal
        0x0010000000000000ULL, // smallest normal
        0x7fefffffffffffffULL, // largest finite
        0x7ff0000000000000ULL, // +infinity
        0xfff0000000000000ULL, // -infinity
        0x7ff8000000000000ULL, // quiet NaN
    };
    return fromBits(table[below(sizeof table / sizeof table[0])]);
}

// Redraws until the pattern without its sign is below that of infinity. Nine of the twelve table
// entries pass, so few draws are needed.
double Inputs::finiteEdge()
{
    for (;;) {
        const double x = edge();
        const std::uint64_t b = toBits(x) & ~kSign;
        if (b < 0x7ff0000000000000ULL) {
            return x;
        }
    }
}

double Inputs::any()
{
    const unsigned k = below(16);
    if (k < 11) {
        return ordinary();
    }
    if (k < 14) {
        return wide();
    }
    return edge();
}

double Inputs::finite()
{
    const unsigned k = below(16);
    if (k < 12) {
        return ordinary();
    }
    if (k < 15) {
        return wide();
    }
    return finiteEdge();
}

double Inputs::angle()
{
    // Multiples of pi/4 up to 2pi, as the nearest doubles.
    static const std::uint64_t quarterTurns[] = {
        0x0000000000000000ULL, // 0
        0x3fe921fb54442d18ULL, // pi/4
        0x3ff921fb54442d18ULL, // pi/2
        0x4002d97c7f3321d2ULL, // 3pi/4
        0x400921fb54442d18ULL, // pi
        0x400f6a7a2955385eULL, // 5pi/4
        0x4012d97c7f3321d2ULL, // 3pi/2
        0x4015fdbbe9bba775ULL, // 7pi/4
        0x401921fb54442d18ULL, // 2pi
    };
    const unsigned k = below(16);
    // Out of 16 draws, on average 10 give magnitudes from 2^-6 up to 8, 4 a multiple of pi/4, and
    // 2 magnitudes from 8 up to 2^21.
    if (k < 10) {
        return scaled(-6, 2);
    }
    if (k < 14) {
        double a = fromBits(quarterTurns[below(9)]);
        // Zero is left alone: one step down from its all-zero pattern would wrap to all ones,
        // which is a NaN.
        if (a != 0.0) {
            a = ulps(a, static_cast<int>(below(5)) - 2);
        }
        return coin() ? a : -a;
    }
    return scaled(3, 20);
}

// Neighbouring doubles of one sign have consecutive patterns, even across a power of two: 1.0 is
// 0x3ff0000000000000, and k = -1 gives 0x3fefffffffffffff, the next double below.
double Inputs::ulps(double x, int k)
{
    std::uint64_t b = toBits(x);
    if (k >= 0) {
        b += static_cast<std::uint64_t>(k);
    } else {
        b -= static_cast<std::uint64_t>(-k);
    }
    return fromBits(b);
}
