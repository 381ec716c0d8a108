// Normalising vectors and quaternions whose squared length underflows or
// overflows: unit results for every finite non-zero input, and the bits of
// the same direction at ordinary length, since scaling by a power of two is
// exact and so is everything Normalize computes, scaled.

#include "linear_batch.h"
#include "linearr3_test_support.h"
#include "linearr4.h"
#include "quaternion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

VectorR3 scaled(const VectorR3& v, int e)
{
    return VectorR3(std::ldexp(v.x, e), std::ldexp(v.y, e), std::ldexp(v.z, e));
}

bool same(const VectorR3& a, const VectorR3& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

bool sameAnyNaN(const VectorR3& a, const VectorR3& b)
{
    return sameBitsAnyNaN(a.x, b.x) && sameBitsAnyNaN(a.y, b.y) && sameBitsAnyNaN(a.z, b.z);
}

bool same(const VectorR4& a, const VectorR4& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

bool same(const Quaternion& a, const Quaternion& b)
{
    return sameBits(a.w, b.w) && sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// Exponents for v·2^e: where its squared length is a normal number at both
// ends and one step beyond each, found by search, and far beyond.
template <class V, class Scale> std::vector<int> exponentsFor(const V& v, Scale scale)
{
    std::vector<int> e = {-1000, -700, -540, 0, 520, 700, 1000};
    const auto normal = [&](int k) {
        const double n = scale(v, k).NormSq();
        return n >= DBL_MIN && n <= DBL_MAX;
    };
    for (int k = -1000; k < 1000; ++k) {
        if (normal(k) != normal(k + 1)) {
            e.push_back(k);
            e.push_back(k + 1);
        }
    }
    return e;
}

// Components of magnitude in [1/4, 1) and random signs: scaled by 2^-1000
// to 2^1000 they stay normal and finite.
double component(r3test::Random& random)
{
    const double c = random.uniform(0.25, 1.0);
    return random.uniform(-1, 1) < 0 ? -c : c;
}

} // namespace

// The cases that came out wrong when the squared length was used as it is:
// a length of 1.00001 after normalising, zero, and (inf, NaN, NaN).
TEST(NormalizeExtremes, VectorR3Cases)
{
    const struct {
        const char* name;
        VectorR3 in;
        VectorR3 out;
    } cases[] = {
        {"1e-160 on x", VectorR3(1e-160, 0, 0), VectorR3(1, 0, 0)},
        {"smallest subnormal", VectorR3(5e-324, 0, 0), VectorR3(1, 0, 0)},
        {"smallest subnormal, negative z", VectorR3(0, 0, -5e-324), VectorR3(0, 0, -1)},
        {"largest on y", VectorR3(0, DBL_MAX, 0), VectorR3(0, 1, 0)},
        {"1e155 on x and y", VectorR3(1e155, 1e155, 0), VectorR3(1, 1, 0).Normalize()},
        {"largest everywhere", VectorR3(DBL_MAX, -DBL_MAX, DBL_MAX),
         VectorR3(1, -1, 1).Normalize()},
    };
    for (const auto& c : cases) {
        VectorR3 v = c.in;
        v.Normalize();
        EXPECT_LE(std::fabs(v.Norm() - 1.0), DBL_EPSILON) << c.name;
        // 1e155 is not a power of two: its copy near 1 may round otherwise.
        EXPECT_LT(r3test::distance(v, c.out), 2 * DBL_EPSILON) << c.name << ": " << v;
    }
    VectorR3 zero(0, 0, 0);
    zero.Normalize();
    EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y) && std::isnan(zero.z));
}

// Whether Normalize of a vector with these components and this squared
// length computes only normal numbers, or is scaled first: then it gives the
// bits of the ordinary copy. Where the squared length is normal but a square
// of a component is not, it keeps the bits it always had, unit up to
// rounding.
bool scaledExactly(double normSq, std::initializer_list<double> components)
{
    if (!(normSq >= DBL_MIN && normSq <= DBL_MAX)) {
        return true;
    }
    for (const double c : components) {
        if (c * c < DBL_MIN) {
            return false;
        }
    }
    return true;
}

TEST(NormalizeExtremes, PowersOfTwoKeepTheBits)
{
    r3test::Random random(4242);
    for (int i = 0; i < 32; ++i) {
        const double a = component(random), b = component(random), c = component(random),
                     d = component(random);
        const VectorR3 v3(a, b, c);
        VectorR3 unit3 = v3;
        unit3.Normalize();
        const auto scale3 = [](const VectorR3& v, int e) { return scaled(v, e); };
        for (const int e : exponentsFor(v3, scale3)) {
            VectorR3 s = scaled(v3, e);
            const bool exact = scaledExactly(s.NormSq(), {s.x, s.y, s.z});
            s.Normalize();
            EXPECT_TRUE(same(s, unit3) || (!exact && r3test::distance(s, unit3) < 4 * DBL_EPSILON))
                << v3 << " times 2^" << e << " gives " << s;
        }

        const VectorR4 v4(a, b, c, d);
        VectorR4 unit4 = v4;
        unit4.Normalize();
        const auto scale4 = [](const VectorR4& v, int e) {
            return VectorR4(std::ldexp(v.x, e), std::ldexp(v.y, e), std::ldexp(v.z, e),
                            std::ldexp(v.w, e));
        };
        for (const int e : exponentsFor(v4, scale4)) {
            VectorR4 s = scale4(v4, e);
            const bool exact = scaledExactly(s.NormSq(), {s.x, s.y, s.z, s.w});
            s.Normalize();
            EXPECT_TRUE(same(s, unit4) || (!exact && (s - unit4).Norm() < 4 * DBL_EPSILON))
                << "VectorR4 times 2^" << e;
        }

        const Quaternion q(a, b, c, d);
        Quaternion unitQ = q;
        unitQ.Normalize();
        const auto scaleQ = [](const Quaternion& v, int e) {
            return Quaternion(std::ldexp(v.w, e), std::ldexp(v.x, e), std::ldexp(v.y, e),
                              std::ldexp(v.z, e));
        };
        for (const int e : exponentsFor(q, scaleQ)) {
            Quaternion s = scaleQ(q, e);
            const bool exact = scaledExactly(s.NormSq(), {s.w, s.x, s.y, s.z});
            s.Normalize();
            const VectorR4 d(s.w - unitQ.w, s.x - unitQ.x, s.y - unitQ.y, s.z - unitQ.z);
            EXPECT_TRUE(same(s, unitQ) || (!exact && d.Norm() < 4 * DBL_EPSILON))
                << "Quaternion times 2^" << e;
        }
    }
}

// Zero and non-finite inputs keep the plain arithmetic: NaNs for zero,
// and for an infinite component x·(1/inf) = NaN beside 0·0.
TEST(NormalizeExtremes, ZeroAndNonFiniteAsBefore)
{
    VectorR4 zero4(0, 0, 0, 0);
    zero4.Normalize();
    EXPECT_TRUE(std::isnan(zero4.x) && std::isnan(zero4.w));
    Quaternion zeroQ(0, 0, 0, 0);
    zeroQ.Normalize();
    EXPECT_TRUE(std::isnan(zeroQ.w) && std::isnan(zeroQ.z));
    VectorR3 inf(std::numeric_limits<double>::infinity(), 1, 0);
    inf.Normalize();
    EXPECT_TRUE(std::isnan(inf.x));
    EXPECT_BITS(inf.y, 0.0);
    VectorR4 nan4(1, kNaN, 0, 0);
    nan4.Normalize();
    EXPECT_TRUE(std::isnan(nan4.x) && std::isnan(nan4.y));
}

// NormalizeArray takes a block with any such element through Normalize:
// each lane position of a block holds the rare element once, in place too.
TEST(NormalizeExtremes, ArrayMatchesSingleInEveryLane)
{
    const VectorR3 rare[] = {VectorR3(1e-160, 0, 0), VectorR3(5e-324, -5e-324, 0),
                             VectorR3(1e155, 1e155, 0), VectorR3(0, 0, 0), VectorR3(kNaN, 1, 1)};
    const VectorR3 ordinary(0.3, -0.4, 1.2);
    for (const VectorR3& r : rare) {
        for (std::size_t lane = 0; lane < 19; ++lane) {
            std::vector<VectorR3> in(19, ordinary);
            in[lane] = r;
            std::vector<VectorR3> out(in.size());
            NormalizeArray(in.data(), out.data(), in.size());
            std::vector<VectorR3> inPlace = in;
            NormalizeArray(inPlace.data(), inPlace.data(), inPlace.size());
            for (std::size_t k = 0; k < in.size(); ++k) {
                VectorR3 expected = in[k];
                expected.Normalize();
                EXPECT_TRUE(sameAnyNaN(out[k], expected)) << r << " in lane " << lane;
                EXPECT_TRUE(sameAnyNaN(inPlace[k], expected)) << r << " in lane " << lane;
            }
        }
    }
}
