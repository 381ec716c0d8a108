#include "portable_reduce.h"

namespace varnolo {
namespace portable_math {
namespace VARNOLO_PRODUCT_PATH {
namespace reduce {

using dd::bitsOf;
using dd::DD;
using dd::fromBits;
using dd::pow2;

namespace {

// The binary expansion of 2/pi, 32 bits a word, after two zero words (the
// integer part and below): word w holds the bits of weight 2^-(32w - 63) down
// to 2^-(32w - 32). 1344 bits cover the window of the largest double.
// portable_math/tools/trig_tables.py prints this and the constants below.
const std::uint32_t kTwoOverPi[] = {
    0x00000000U, 0x00000000U, 0xa2f9836eU, 0x4e441529U, 0xfc2757d1U, 0xf534ddc0U, 0xdb629599U,
    0x3c439041U, 0xfe5163abU, 0xdebbc561U, 0xb7246e3aU, 0x424dd2e0U, 0x06492eeaU, 0x09d1921cU,
    0xfe1deb1cU, 0xb129a73eU, 0xe88235f5U, 0x2ebb4484U, 0xe99c7026U, 0xb45f7e41U, 0x3991d639U,
    0x835339f4U, 0x9c845f8bU, 0xbdf9283bU, 0x1ff897ffU, 0xde05980fU, 0xef2f118bU, 0x5a0a6d1fU,
    0x6d367ecfU, 0x27cb09b7U, 0x4f463f66U, 0x9e5fea2dU, 0x7527bac7U, 0xebe5f17bU, 0x3d0739f7U,
    0x8a5292eaU, 0x6bfb5fb1U, 0x1f8d5d08U, 0x56033046U, 0xfc7b6babU, 0xf0cfbc20U, 0x9af4361dU,
    0xa9e39161U, 0x5ee61b08U, 0x6599855fU, 0x14a06840U,
};

constexpr double kTwoOverPiD = 0x1.45f306dc9c883p-1;
constexpr DD kHalfPiDD = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// Leading zero bits of a nonzero 32-bit word.
int leadingZeros(std::uint32_t v)
{
    int n = 0;
    while ((v & 0x80000000U) == 0) {
        v <<= 1;
        ++n;
    }
    return n;
}

// The 32 bits of 2/pi from weight 2^-s down, for s >= -63.
std::uint32_t twoOverPiBits(int s)
{
    int p = s + 63;
    int w = p >> 5;
    int off = p & 31;
    if (off == 0)
        return kTwoOverPi[w];
    return (kTwoOverPi[w] << off) | (kTwoOverPi[w + 1] >> (32 - off));
}

// The nearest double to sum of l[i] * 2^(32i + scale), i < n, and any nonzero
// bit below them (sticky), ties to even. The result must be a normal double.
double roundLimbs(const std::uint32_t* l, int n, int scale, bool sticky)
{
    int i = n - 1;
    while (i >= 0 && l[i] == 0)
        --i;
    if (i < 0)
        return 0.0;
    auto at = [&](int k) -> std::uint64_t { return k >= 0 ? l[k] : 0U; };
    int z = leadingZeros(l[i]);
    std::uint64_t top = (at(i) << 32) | at(i - 1);
    std::uint64_t next = at(i - 2);
    if (z != 0)
        top = (top << z) | (next >> (32 - z));
    // Bits of next not moved into top, and every limb below next.
    if (z != 32 && (next & ((std::uint64_t(1) << (32 - z)) - 1)) != 0)
        sticky = true;
    for (int k = i - 3; k >= 0 && !sticky; --k)
        if (l[k] != 0)
            sticky = true;
    // The leading bit weighs 2^(32i + 31 - z + scale).
    int e = 32 * i + 31 - z + scale;
    std::uint64_t mant = top >> 11;
    bool half = ((top >> 10) & 1) != 0;
    bool rest = sticky || (top & 0x3ff) != 0;
    std::uint64_t bits =
        (static_cast<std::uint64_t>(e + 1023) << 52) + (mant - (std::uint64_t(1) << 52));
    if (half && (rest || (mant & 1) != 0))
        ++bits;
    return fromBits(bits);
}

} // namespace

const Fixed kHalfPi = {{0x76273644U, 0x04177d4cU, 0x14cf98e8U, 0x52049c11U, 0x01b839a2U,
                        0x898cc517U, 0x42d18469U, 0x921fb544U, 0x00000001U}};

int reduceMedium(double ax, DD& r)
{
    constexpr double kP1 = 0x1.921fb54442d18p+0;
    constexpr double kP2 = 0x1.1a62633145c07p-54;
    constexpr double kP3 = -0x1.f1976b7ed8fbcp-110;
    if (ax >= 0x1p30)
        return reduceFar(ax, r);
    double shifted = ax * kTwoOverPiD + 0x1.8p52;
    double k = shifted - 0x1.8p52;
    DD p1 = dd::twoProd(k, kP1);
    double a = ax - p1.hi; // exact: within a factor 2
    DD b = dd::twoSum(a, -p1.lo);
    DD p2 = dd::twoProd(k, kP2);
    DD c = dd::twoSum(b.hi, -p2.hi);
    if (dd::absBits(c.hi) < 0x1p-40)
        return reduceFar(ax, r);
    r = dd::fastTwoSum(c.hi, ((c.lo + b.lo) - p2.lo) - k * kP3);
    return static_cast<int>(dd::bitsOf(shifted) & 3);
}

int reduceFar(double ax, DD& r)
{
    Fixed f;
    bool below;
    int q = reduceExact(ax, f, below);
    r = dd::mul(toDD(f), kHalfPiDD);
    if (below)
        r = {-r.hi, -r.lo};
    return q;
}

int reduceExact(double ax, Fixed& f, bool& below)
{
    std::uint64_t u = bitsOf(ax);
    std::uint64_t m = (u & 0x000fffffffffffffULL) | 0x0010000000000000ULL;
    // ax = m * 2^e. Bits of 2/pi above weight 2^-(e-1) give multiples of 4 once
    // multiplied by m * 2^e, so the window starts there.
    int e = static_cast<int>(u >> 52) - 1075;
    std::uint32_t g[8];
    for (int i = 0; i < 8; ++i)
        g[7 - i] = twoOverPiBits(e - 1 + 32 * i);
    // p = m * g; then ax * 2/pi = p * 2^-254 modulo 4.
    std::uint64_t m0 = m & 0xffffffffU;
    std::uint64_t m1 = m >> 32;
    std::uint32_t p[10];
    std::uint64_t c = 0;
    for (int i = 0; i < 8; ++i) {
        std::uint64_t t = m0 * g[i] + c;
        p[i] = static_cast<std::uint32_t>(t);
        c = t >> 32;
    }
    p[8] = static_cast<std::uint32_t>(c);
    c = 0;
    for (int i = 0; i < 8; ++i) {
        std::uint64_t t = m1 * g[i] + p[i + 1] + c;
        p[i + 1] = static_cast<std::uint32_t>(t);
        c = t >> 32;
    }
    int q = static_cast<int>(p[7] >> 30);
    below = ((p[7] >> 29) & 1) != 0;
    // The 254 fraction bits, moved up to the 256 of a Fixed.
    f.limb[0] = p[0] << 2;
    for (int i = 1; i < 8; ++i)
        f.limb[i] = (p[i] << 2) | (p[i - 1] >> 30);
    f.limb[8] = 0;
    if (below) {
        // 1 - fraction: the two's complement of the 256 bits.
        std::uint64_t borrow = 0;
        for (int i = 0; i < 8; ++i) {
            std::uint64_t t = 0 - static_cast<std::uint64_t>(f.limb[i]) - borrow;
            f.limb[i] = static_cast<std::uint32_t>(t);
            borrow = (t >> 32) & 1;
        }
        q = (q + 1) & 3;
    }
    return q;
}

DD toDD(const Fixed& f)
{
    int i = kLimbs - 1;
    while (i >= 0 && f.limb[i] == 0)
        --i;
    if (i < 0)
        return {0.0, 0.0};
    auto at = [&](int k) -> std::uint64_t { return k >= 0 ? f.limb[k] : 0U; };
    int z = leadingZeros(f.limb[i]);
    std::uint64_t w0 = (at(i) << 32) | at(i - 1);
    std::uint64_t w1 = (at(i - 2) << 32) | at(i - 3);
    if (z != 0) {
        w0 = (w0 << z) | (w1 >> (64 - z));
        w1 = (w1 << z) | (at(i - 4) >> (32 - z));
    }
    // w0's top bit weighs 2^(32i + 31 - z - 256).
    int e = 32 * i + 31 - z - 256;
    double hi = static_cast<double>(w0 >> 11) * pow2(e - 52);
    double lo = static_cast<double>(((w0 & 0x7ff) << 42) | (w1 >> 22)) * pow2(e - 105);
    return dd::fastTwoSum(hi, lo);
}

Fixed fromDouble(double a)
{
    Fixed f = {};
    std::uint64_t u = bitsOf(a);
    std::uint64_t m = (u & 0x000fffffffffffffULL) | 0x0010000000000000ULL;
    // a = m * 2^(e - 256) with m's lowest bit at position e of the Fixed.
    int e = static_cast<int>(u >> 52) - 1075 + 256;
    int w = e >> 5;
    int off = e & 31;
    std::uint64_t lo = m << off; // m has 53 bits, so 85 bits in all: three limbs
    std::uint64_t hi = off != 0 ? m >> (64 - off) : 0;
    f.limb[w] = static_cast<std::uint32_t>(lo);
    if (w + 1 < kLimbs)
        f.limb[w + 1] = static_cast<std::uint32_t>(lo >> 32);
    if (w + 2 < kLimbs)
        f.limb[w + 2] = static_cast<std::uint32_t>(hi);
    return f;
}

Fixed mul(const Fixed& a, const Fixed& b)
{
    std::uint32_t p[2 * kLimbs] = {};
    for (int i = 0; i < kLimbs; ++i) {
        std::uint64_t c = 0;
        std::uint64_t ai = a.limb[i];
        for (int j = 0; j < kLimbs; ++j) {
            std::uint64_t t = ai * b.limb[j] + p[i + j] + c;
            p[i + j] = static_cast<std::uint32_t>(t);
            c = t >> 32;
        }
        p[i + kLimbs] = static_cast<std::uint32_t>(c);
    }
    Fixed r;
    for (int k = 0; k < kLimbs; ++k)
        r.limb[k] = p[k + 8];
    return r;
}

void divSmall(Fixed& a, std::uint32_t d)
{
    std::uint64_t rem = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        std::uint64_t cur = (rem << 32) | a.limb[i];
        a.limb[i] = static_cast<std::uint32_t>(cur / d);
        rem = cur % d;
    }
}

void addTo(Fixed& a, const Fixed& b)
{
    std::uint64_t c = 0;
    for (int i = 0; i < kLimbs; ++i) {
        std::uint64_t t = static_cast<std::uint64_t>(a.limb[i]) + b.limb[i] + c;
        a.limb[i] = static_cast<std::uint32_t>(t);
        c = t >> 32;
    }
}

void subFrom(Fixed& a, const Fixed& b)
{
    std::uint64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        std::uint64_t t = static_cast<std::uint64_t>(a.limb[i]) - b.limb[i] - borrow;
        a.limb[i] = static_cast<std::uint32_t>(t);
        borrow = (t >> 32) & 1;
    }
}

bool isZero(const Fixed& a)
{
    for (int i = 0; i < kLimbs; ++i)
        if (a.limb[i] != 0)
            return false;
    return true;
}

double toDouble(const Fixed& a)
{
    return roundLimbs(a.limb, kLimbs, -256, false);
}

double quotient(const Fixed& n, const Fixed& d)
{
    // Both shifted up to a leading bit at 2^287: n = nn * 2^-sn, d = dd * 2^-sd,
    // then 192 steps of restoring division give floor(nn/dd * 2^191).
    constexpr int kWords = kLimbs + 1;
    auto normalise = [](const Fixed& a, std::uint32_t* out) {
        int i = kLimbs - 1;
        while (a.limb[i] == 0)
            --i;
        int shift = 32 * (kLimbs - 1 - i) + leadingZeros(a.limb[i]);
        int words = shift >> 5;
        int bits = shift & 31;
        for (int k = kWords - 1; k >= 0; --k) {
            int src = k - words;
            std::uint32_t hi = src >= 0 && src < kLimbs ? a.limb[src] : 0U;
            std::uint32_t lo = src - 1 >= 0 && src - 1 < kLimbs ? a.limb[src - 1] : 0U;
            out[k] = bits != 0 ? (hi << bits) | (lo >> (32 - bits)) : hi;
        }
        out[kWords - 1] = 0;
        return shift;
    };
    std::uint32_t rem[kWords];
    std::uint32_t div[kWords];
    int sn = normalise(n, rem);
    int sd = normalise(d, div);
    std::uint32_t q[6] = {};
    for (int step = 0; step < 192; ++step) {
        // rem < 2 * div throughout.
        bool ge = true;
        for (int k = kWords - 1; k >= 0; --k) {
            if (rem[k] != div[k]) {
                ge = rem[k] > div[k];
                break;
            }
        }
        for (int k = 5; k > 0; --k)
            q[k] = (q[k] << 1) | (q[k - 1] >> 31);
        q[0] <<= 1;
        if (ge) {
            q[0] |= 1;
            std::uint64_t borrow = 0;
            for (int k = 0; k < kWords; ++k) {
                std::uint64_t t = static_cast<std::uint64_t>(rem[k]) - div[k] - borrow;
                rem[k] = static_cast<std::uint32_t>(t);
                borrow = (t >> 32) & 1;
            }
        }
        for (int k = kWords - 1; k > 0; --k)
            rem[k] = (rem[k] << 1) | (rem[k - 1] >> 31);
        rem[0] <<= 1;
    }
    bool sticky = false;
    for (int k = 0; k < kWords; ++k)
        if (rem[k] != 0)
            sticky = true;
    return roundLimbs(q, 6, -191 + sd - sn, sticky);
}

} // namespace reduce
} // namespace VARNOLO_PRODUCT_PATH
} // namespace portable_math
} // namespace varnolo
