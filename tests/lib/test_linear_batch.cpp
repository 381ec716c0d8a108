// The batch forms against the single operations, element by element, on
// seeded inputs that include zeros of both signs, infinities, NaNs,
// subnormals and the largest finite values: over counts that leave every
// remainder of an eight-element block, from an offset that misaligns the
// arrays, in place, and without writing past the count.

#include "linear_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

// splitmix64: the same inputs on every machine.
class Values {
public:
    explicit Values(std::uint64_t seed) : state_(seed) {}

    std::uint64_t bits()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // One in eight a special value, otherwise a random sign and fraction
    // with an exponent between 2^-20 and 2^20.
    double next()
    {
        const std::uint64_t r = bits();
        if (r % 8 == 0) {
            static const double specials[] = {0.0,
                                              -0.0,
                                              1.0,
                                              -1.0,
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              std::numeric_limits<double>::quiet_NaN(),
                                              std::numeric_limits<double>::denorm_min(),
                                              -std::numeric_limits<double>::min(),
                                              std::numeric_limits<double>::max()};
            return specials[(r >> 8) % (sizeof specials / sizeof specials[0])];
        }
        return std::ldexp(1.0 + static_cast<double>(r >> 12) * 0x1.0p-52,
                          static_cast<int>((r >> 4) % 41) - 20) *
               ((r & 2) != 0 ? -1.0 : 1.0);
    }

    VectorR3 vector3()
    {
        const double x = next();
        const double y = next();
        const double z = next();
        return VectorR3(x, y, z);
    }

    VectorR4 vector4()
    {
        const double x = next();
        const double y = next();
        const double z = next();
        const double w = next();
        return VectorR4(x, y, z, w);
    }

private:
    std::uint64_t state_;
};

// The same bits, or NaNs both: which NaN comes out where two meet is open.
template <class T> bool sameResult(const T& expected, const T& actual)
{
    constexpr std::size_t n = sizeof(T) / sizeof(double);
    double e[n], a[n];
    std::memcpy(e, &expected, sizeof e);
    std::memcpy(a, &actual, sizeof a);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t be, ba;
        std::memcpy(&be, &e[i], sizeof be);
        std::memcpy(&ba, &a[i], sizeof ba);
        if (be != ba && !(std::isnan(e[i]) && std::isnan(a[i]))) {
            return false;
        }
    }
    return true;
}

// Every remainder of a block of eight, several blocks, and none at all.
const std::size_t kCounts[] = {0, 1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 67};

// Runs batch over count elements starting at element offset of an array
// with a sentinel after them, out of place and in place, and compares each
// element with single.
template <class T>
void checkBatch(const std::function<T(Values&)>& draw, const std::function<T(const T&)>& single,
                const std::function<void(const T*, T*, std::size_t)>& batch)
{
    Values values(20261224);
    for (const std::size_t count : kCounts) {
        for (const std::size_t offset : {0, 1}) {
            std::vector<T> in;
            for (std::size_t k = 0; k < offset + count + 1; ++k) {
                in.push_back(draw(values));
            }
            const T sentinel = draw(values);
            std::vector<T> out(in.size(), sentinel);
            batch(in.data() + offset, out.data() + offset, count);
            std::vector<T> inPlace = in;
            batch(inPlace.data() + offset, inPlace.data() + offset, count);
            for (std::size_t k = 0; k < count; ++k) {
                const T expected = single(in[offset + k]);
                ASSERT_TRUE(sameResult(expected, out[offset + k]))
                    << "count " << count << ", offset " << offset << ", element " << k;
                ASSERT_TRUE(sameResult(expected, inPlace[offset + k]))
                    << "in place: count " << count << ", offset " << offset << ", element " << k;
            }
            ASSERT_TRUE(sameResult(sentinel, out[offset + count])) << "count " << count;
            ASSERT_TRUE(sameResult(in[offset + count], inPlace[offset + count]))
                << "in place: count " << count;
        }
    }
}

LinearMapR4 map4(Values& v)
{
    double e[16];
    for (double& x : e) {
        x = v.next();
    }
    return LinearMapR4(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11],
                       e[12], e[13], e[14], e[15]);
}

// Ordinary entries (the special values come with the vectors), so that most
// results stay finite and their bits say something.
LinearMapR3 map3(Values& v)
{
    double e[9];
    for (double& x : e) {
        do {
            x = v.next();
        } while (!std::isfinite(x));
    }
    return LinearMapR3(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]);
}

AffineMapR3 affine(Values& v)
{
    const LinearMapR3 l = map3(v);
    const double t1 = v.next();
    const double t2 = v.next();
    const double t3 = v.next();
    return AffineMapR3(l.m11, l.m21, l.m31, l.m12, l.m22, l.m32, l.m13, l.m23, l.m33, t1, t2, t3);
}

VectorR3 drawVector3(Values& v)
{
    return v.vector3();
}

TEST(BatchForms, TransformArray4x4)
{
    Values seeds(4);
    for (int m = 0; m < 4; ++m) {
        const LinearMapR4 A = map4(seeds);
        checkBatch<VectorR4>([](Values& v) { return v.vector4(); },
                             [&A](const VectorR4& x) { return A * x; },
                             [&A](const VectorR4* in, VectorR4* out, std::size_t n) {
                                 TransformArray(A, in, out, n);
                             });
    }
}

TEST(BatchForms, TransformArray3x3)
{
    Values seeds(3);
    for (int m = 0; m < 4; ++m) {
        const LinearMapR3 A = map3(seeds);
        RotationMapR3 R;
        R.SetRotate(VectorR3(0.0, 0.6, 0.8), 0.25 * m);
        checkBatch<VectorR3>(
            drawVector3, [&A](const VectorR3& x) { return A * x; },
            [&A](const VectorR3* in, VectorR3* out, std::size_t n) {
                TransformArray(A, in, out, n);
            });
        checkBatch<VectorR3>(
            drawVector3, [&R](const VectorR3& x) { return R * x; },
            [&R](const VectorR3* in, VectorR3* out, std::size_t n) {
                TransformArray(R, in, out, n);
            });
    }
}

TEST(BatchForms, TransformPointsAndDirections)
{
    Values seeds(12);
    for (int m = 0; m < 4; ++m) {
        const AffineMapR3 A = affine(seeds);
        checkBatch<VectorR3>(
            drawVector3, [&A](const VectorR3& p) { return A * p; },
            [&A](const VectorR3* in, VectorR3* out, std::size_t n) {
                TransformPoints(A, in, out, n);
            });
        checkBatch<VectorR3>(
            drawVector3, [&A](const VectorR3& d) { return A.TransformDirection(d); },
            [&A](const VectorR3* in, VectorR3* out, std::size_t n) {
                TransformDirections(A, in, out, n);
            });
    }
}

TEST(BatchForms, NormalizeArray)
{
    checkBatch<VectorR3>(
        drawVector3,
        [](const VectorR3& x) {
            VectorR3 r = x;
            return r.Normalize();
        },
        [](const VectorR3* in, VectorR3* out, std::size_t n) { NormalizeArray(in, out, n); });
}

// Values a reader can check, and a sum whose bits a fused multiply-add would
// change.
TEST(BatchForms, KnownValues)
{
    const LinearMapR4 A(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const VectorR4 v[2] = {VectorR4(1, 0, 0, 0), VectorR4(1, 1, 1, 1)};
    VectorR4 r[2];
    TransformArray(A, v, r, 2);
    EXPECT_TRUE(sameResult(VectorR4(1, 2, 3, 4), r[0]));
    EXPECT_TRUE(sameResult(VectorR4(28, 32, 36, 40), r[1]));

    const AffineMapR3 T(1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30);
    const VectorR3 p[1] = {VectorR3(1, 2, 3)};
    VectorR3 q[1];
    TransformPoints(T, p, q, 1);
    EXPECT_TRUE(sameResult(VectorR3(11, 22, 33), q[0]));
    TransformDirections(T, p, q, 1);
    EXPECT_TRUE(sameResult(VectorR3(1, 2, 3), q[0]));

    std::vector<VectorR3> n(9, VectorR3(-0.0, 0.0, -4.0));
    n[8] = VectorR3(0, 0, 0);
    NormalizeArray(n.data(), n.data(), n.size());
    EXPECT_TRUE(sameResult(VectorR3(-0.0, 0.0, -1.0), n[0]));
    EXPECT_TRUE(sameResult(VectorR3(-0.0, 0.0, -1.0), n[7]));
    EXPECT_TRUE(std::isnan(n[8].x) && std::isnan(n[8].y) && std::isnan(n[8].z));

    // (1 + 2^-30)·(1 - 2^-30) - 1 is -2^-60 fused and 0 rounded first; in
    // the first row of the 3x3 map times (1 + 2^-30, -1, 0) that is the sum.
    const double e = 0x1.0p-30;
    const LinearMapR3 M(1.0 - e, 0, 0, 1, 0, 0, 0, 0, 0);
    std::vector<VectorR3> in(9, VectorR3(1.0 + e, -1.0, 0.0));
    std::vector<VectorR3> out(9);
    TransformArray(M, in.data(), out.data(), in.size());
    for (const VectorR3& x : out) {
        EXPECT_EQ(0.0, x.x);
    }
}

} // namespace
