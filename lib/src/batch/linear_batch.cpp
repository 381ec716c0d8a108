// The batch forms work on vectors of eight lanes, each lane carrying out the
// scalar formula of one result in the scalar order. The 4x4 map takes two
// elements per vector, one component per lane; the 3x3 and affine maps take
// blocks of eight elements (three vectors), one component per lane;
// normalising takes blocks of eight, one element per lane. What is left
// after the last whole block goes through the scalar formula. The variant
// built for AVX-512 keeps a vector in one register; the AVX2 and SSE2
// variants split it over two or four, with the same lane operations.

#include "linear_batch.h"

#include "lanes/linear_lanes.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace varnolo {

namespace {

typedef double Lanes8 __attribute__((vector_size(8 * sizeof(double))));

constexpr std::size_t kBlock = 8;

#define LINEAR_BATCH_INLINE __attribute__((always_inline)) inline

// A block of eight VectorR3 is 24 doubles in three vectors a, b, c; lane p
// of the block is component p % 3 of element p / 3.
struct Block3 {
    Lanes8 a, b, c;
};

LINEAR_BATCH_INLINE void loadBlock(const VectorR3* p, Block3& v)
{
    std::memcpy(&v.a, &p[0].x, sizeof v.a);
    std::memcpy(&v.b, &p[0].x + 8, sizeof v.b);
    std::memcpy(&v.c, &p[0].x + 16, sizeof v.c);
}

LINEAR_BATCH_INLINE void storeBlock(const Block3& v, VectorR3* p)
{
    std::memcpy(&p[0].x, &v.a, sizeof v.a);
    std::memcpy(&p[0].x + 8, &v.b, sizeof v.b);
    std::memcpy(&p[0].x + 16, &v.c, sizeof v.c);
}

// The x, y and z of each lane's element, in that lane: lanes 0..7 of a
// belong to elements 0 0 0 1 1 1 2 2, of b to 2 3 3 3 4 4 4 5, of c to
// 5 5 6 6 6 7 7 7.
struct Spread3 {
    Lanes8 x, y, z;
};

LINEAR_BATCH_INLINE void spreadA(const Block3& v, Spread3& s)
{
    s.x = __builtin_shufflevector(v.a, v.a, 0, 0, 0, 3, 3, 3, 6, 6);
    s.y = __builtin_shufflevector(v.a, v.a, 1, 1, 1, 4, 4, 4, 7, 7);
    s.z = __builtin_shufflevector(v.a, v.b, 2, 2, 2, 5, 5, 5, 8, 8);
}

LINEAR_BATCH_INLINE void spreadB(const Block3& v, Spread3& s)
{
    s.x = __builtin_shufflevector(v.a, v.b, 6, 9, 9, 9, 12, 12, 12, 15);
    const Lanes8 y = __builtin_shufflevector(v.a, v.b, 7, 10, 10, 10, 13, 13, 13, 0);
    s.y = __builtin_shufflevector(y, v.c, 0, 1, 2, 3, 4, 5, 6, 8);
    s.z = __builtin_shufflevector(v.b, v.c, 0, 3, 3, 3, 6, 6, 6, 9);
}

LINEAR_BATCH_INLINE void spreadC(const Block3& v, Spread3& s)
{
    s.x = __builtin_shufflevector(v.b, v.c, 7, 7, 10, 10, 10, 13, 13, 13);
    s.y = __builtin_shufflevector(v.c, v.c, 0, 0, 3, 3, 3, 6, 6, 6);
    s.z = __builtin_shufflevector(v.c, v.c, 1, 1, 4, 4, 4, 7, 7, 7);
}

// The rows of a 3x4 matrix (a 3x3 map with a zero fourth column, or an
// affine map), by name whatever the storage.
struct Rows {
    double m[3][4];
};

// Entry j of row p % 3 in lane p of each of the three vectors of a block.
struct Pattern3 {
    Lanes8 column[4][3];

    explicit Pattern3(const Rows& rows)
    {
        for (int j = 0; j < 4; ++j) {
            for (int q = 0; q < 3; ++q) {
                for (int lane = 0; lane < 8; ++lane) {
                    column[j][q][lane] = rows.m[(8 * q + lane) % 3][j];
                }
            }
        }
    }
};

// Lane by lane (m_i1·x + m_i2·y) + m_i3·z, the sum of Matrix3x3 * VectorR3.
LINEAR_BATCH_INLINE void rowSums(const Pattern3& m, int q, const Spread3& s, Lanes8& r)
{
    r = (m.column[0][q] * s.x + m.column[1][q] * s.y) + m.column[2][q] * s.z;
}

// Lane i of an element sums row i of A times the element's components,
// column by column. PIN keeps the two elements in one register where the
// variant has one that wide: otherwise g++ reads them from memory again for
// each of the four spreads.
#define LINEAR_TRANSFORM4_BLOCKS(PIN)                                                              \
    const Lanes8 c1 = {A.m11, A.m21, A.m31, A.m41, A.m11, A.m21, A.m31, A.m41};                    \
    const Lanes8 c2 = {A.m12, A.m22, A.m32, A.m42, A.m12, A.m22, A.m32, A.m42};                    \
    const Lanes8 c3 = {A.m13, A.m23, A.m33, A.m43, A.m13, A.m23, A.m33, A.m43};                    \
    const Lanes8 c4 = {A.m14, A.m24, A.m34, A.m44, A.m14, A.m24, A.m34, A.m44};                    \
    std::size_t k = 0;                                                                             \
    for (; k + 2 <= count; k += 2) {                                                               \
        Lanes8 v;                                                                                  \
        std::memcpy(&v, &in[k].x, sizeof v);                                                       \
        PIN(v);                                                                                    \
        const Lanes8 x = __builtin_shufflevector(v, v, 0, 0, 0, 0, 4, 4, 4, 4);                    \
        const Lanes8 y = __builtin_shufflevector(v, v, 1, 1, 1, 1, 5, 5, 5, 5);                    \
        const Lanes8 z = __builtin_shufflevector(v, v, 2, 2, 2, 2, 6, 6, 6, 6);                    \
        const Lanes8 w = __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);                    \
        const Lanes8 r = ((c1 * x + c2 * y) + c3 * z) + c4 * w;                                    \
        std::memcpy(&out[k].x, &r, sizeof r);                                                      \
    }                                                                                              \
    for (; k < count; ++k) {                                                                       \
        out[k] = A * in[k];                                                                        \
    }

#define LINEAR_PIN_NONE(v) (void)0

// With translation, each lane then adds m_i4: the sum of AffineMapR3 *
// VectorR3; without, the sum of Matrix3x3 * VectorR3.
LINEAR_BATCH_CLONES void transformArray3(const Rows& rows, bool translation, const VectorR3* in,
                                         VectorR3* out, std::size_t count)
{
    const Pattern3 m(rows);
    std::size_t k = 0;
    for (; k + kBlock <= count; k += kBlock) {
        Block3 v;
        loadBlock(in + k, v);
        Spread3 sa, sb, sc;
        spreadA(v, sa);
        spreadB(v, sb);
        spreadC(v, sc);
        Block3 r;
        rowSums(m, 0, sa, r.a);
        rowSums(m, 1, sb, r.b);
        rowSums(m, 2, sc, r.c);
        if (translation) {
            r.a += m.column[3][0];
            r.b += m.column[3][1];
            r.c += m.column[3][2];
        }
        storeBlock(r, out + k);
    }
    for (; k < count; ++k) {
        const VectorR3 v = in[k];
        double r[3];
        for (int i = 0; i < 3; ++i) {
            r[i] = (rows.m[i][0] * v.x + rows.m[i][1] * v.y) + rows.m[i][2] * v.z;
            if (translation) {
                r[i] += rows.m[i][3];
            }
        }
        out[k] = VectorR3(r[0], r[1], r[2]);
    }
}

Rows rowsOf(const Matrix3x3& A)
{
    return Rows{
        {{A.m11, A.m12, A.m13, 0.0}, {A.m21, A.m22, A.m23, 0.0}, {A.m31, A.m32, A.m33, 0.0}}};
}

Rows rowsOf(const AffineMapR3& A)
{
    return Rows{
        {{A.m11, A.m12, A.m13, A.m14}, {A.m21, A.m22, A.m23, A.m24}, {A.m31, A.m32, A.m33, A.m34}}};
}

// Normalising: one element per lane for the norms. The components are
// squared where they lie, the squares gathered into vectors of x·x, y·y and
// z·z, and each lane forms r = 1/sqrt((x·x + y·y) + z·z) as VectorR3::
// Normalize does; r is then spread back over its element's three lanes and
// each component multiplied by it where it lies, which takes three
// one-source permutes instead of the six two-source ones that would scatter
// vectors of x·r, y·r and z·r.
// The square root takes the instruction of the variant's own width, which
// std::sqrt would not (it is a call per lane, for the errno of a negative
// operand, which a sum of squares never is): so each width has a function
// of its own, picked once.
LINEAR_BATCH_INLINE void gather(const Block3& v, Lanes8& x, Lanes8& y, Lanes8& z)
{
    const Lanes8 xab = __builtin_shufflevector(v.a, v.b, 0, 3, 6, 9, 12, 15, 0, 0);
    const Lanes8 yab = __builtin_shufflevector(v.a, v.b, 1, 4, 7, 10, 13, 0, 0, 0);
    const Lanes8 zab = __builtin_shufflevector(v.a, v.b, 2, 5, 8, 11, 14, 0, 0, 0);
    x = __builtin_shufflevector(xab, v.c, 0, 1, 2, 3, 4, 5, 10, 13);
    y = __builtin_shufflevector(yab, v.c, 0, 1, 2, 3, 4, 8, 11, 14);
    z = __builtin_shufflevector(zab, v.c, 0, 1, 2, 3, 4, 9, 12, 15);
}

// Lane p of element e's value spread to the lanes of e's components.
LINEAR_BATCH_INLINE void spreadEach(const Lanes8& r, Block3& s)
{
    s.a = __builtin_shufflevector(r, r, 0, 0, 0, 1, 1, 1, 2, 2);
    s.b = __builtin_shufflevector(r, r, 2, 3, 3, 3, 4, 4, 4, 5);
    s.c = __builtin_shufflevector(r, r, 5, 5, 6, 6, 6, 7, 7, 7);
}

// Out of the kernels' loops, so that the rare path takes no registers there.
__attribute__((noinline, cold)) void normalizeEach(const VectorR3* in, VectorR3* out,
                                                   std::size_t count)
{
    for (std::size_t j = 0; j < count; ++j) {
        VectorR3 w = in[j];
        out[j] = w.Normalize();
    }
}

// A block with a squared length that is not a normal number (zero,
// subnormal, infinite or NaN) is normalised element by element by
// VectorR3::Normalize, which scales such vectors first; the lanes give its
// bits for the others.
#define LINEAR_NORMALIZE_BLOCKS(SQUARE_ROOTS, ALL_NORMAL)                                          \
    std::size_t k = 0;                                                                             \
    for (; k + kBlock <= count; k += kBlock) {                                                     \
        Block3 v;                                                                                  \
        loadBlock(in + k, v);                                                                      \
        const Block3 squares = {v.a * v.a, v.b * v.b, v.c * v.c};                                  \
        Lanes8 xx, yy, zz;                                                                         \
        gather(squares, xx, yy, zz);                                                               \
        const Lanes8 normSq = (xx + yy) + zz;                                                      \
        if (!ALL_NORMAL(normSq)) {                                                                 \
            normalizeEach(in + k, out + k, kBlock);                                                \
            continue;                                                                              \
        }                                                                                          \
        Lanes8 norm;                                                                               \
        SQUARE_ROOTS(normSq, norm);                                                                \
        Block3 r;                                                                                  \
        spreadEach(1.0 / norm, r);                                                                 \
        v.a *= r.a;                                                                                \
        v.b *= r.b;                                                                                \
        v.c *= r.c;                                                                                \
        storeBlock(v, out + k);                                                                    \
    }                                                                                              \
    for (; k < count; ++k) {                                                                       \
        VectorR3 v = in[k];                                                                        \
        out[k] = v.Normalize();                                                                    \
    }

#if defined(__x86_64__) && defined(__GNUC__)

// With the operand as the source of the unmasked lanes: g++ warns about the
// undefined source that _mm512_sqrt_pd passes.
#define LINEAR_ROOTS_AVX512(v, root) (root) = _mm512_mask_sqrt_pd(v, 0xFF, v)
#define LINEAR_ROOTS_AVX2(v, root)                                                                 \
    (root) = __builtin_shufflevector(_mm256_sqrt_pd(__builtin_shufflevector(v, v, 0, 1, 2, 3)),    \
                                     _mm256_sqrt_pd(__builtin_shufflevector(v, v, 4, 5, 6, 7)), 0, \
                                     1, 2, 3, 4, 5, 6, 7)
#define LINEAR_ROOTS_SSE2(v, root)                                                                 \
    do {                                                                                           \
        const __m128d r01 = _mm_sqrt_pd(__builtin_shufflevector(v, v, 0, 1));                      \
        const __m128d r23 = _mm_sqrt_pd(__builtin_shufflevector(v, v, 2, 3));                      \
        const __m128d r45 = _mm_sqrt_pd(__builtin_shufflevector(v, v, 4, 5));                      \
        const __m128d r67 = _mm_sqrt_pd(__builtin_shufflevector(v, v, 6, 7));                      \
        (root) = __builtin_shufflevector(__builtin_shufflevector(r01, r23, 0, 1, 2, 3),            \
                                         __builtin_shufflevector(r45, r67, 0, 1, 2, 3), 0, 1, 2,   \
                                         3, 4, 5, 6, 7);                                           \
    } while (false)

// Whether every lane of v lies in [DBL_MIN, DBL_MAX] (a NaN does not).
#define LINEAR_ALL_NORMAL_AVX512(v)                                                                \
    ((_mm512_cmp_pd_mask(v, _mm512_set1_pd(0x1p-1022), _CMP_GE_OQ) &                               \
      _mm512_cmp_pd_mask(v, _mm512_set1_pd(0x1.fffffffffffffp+1023), _CMP_LE_OQ)) == 0xFF)
LINEAR_BATCH_INLINE __attribute__((target("avx2"))) int normalLanes4(__m256d v)
{
    return _mm256_movemask_pd(
        _mm256_and_pd(_mm256_cmp_pd(v, _mm256_set1_pd(0x1p-1022), _CMP_GE_OQ),
                      _mm256_cmp_pd(v, _mm256_set1_pd(0x1.fffffffffffffp+1023), _CMP_LE_OQ)));
}
#define LINEAR_ALL_NORMAL_AVX2(v)                                                                  \
    ((normalLanes4(__builtin_shufflevector(v, v, 0, 1, 2, 3)) &                                    \
      normalLanes4(__builtin_shufflevector(v, v, 4, 5, 6, 7))) == 0xF)
LINEAR_BATCH_INLINE int normalLanes2(__m128d v)
{
    return _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(v, _mm_set1_pd(0x1p-1022)),
                                      _mm_cmple_pd(v, _mm_set1_pd(0x1.fffffffffffffp+1023))));
}
#define LINEAR_ALL_NORMAL_SSE2(v)                                                                  \
    ((normalLanes2(__builtin_shufflevector(v, v, 0, 1)) &                                          \
      normalLanes2(__builtin_shufflevector(v, v, 2, 3)) &                                          \
      normalLanes2(__builtin_shufflevector(v, v, 4, 5)) &                                          \
      normalLanes2(__builtin_shufflevector(v, v, 6, 7))) == 3)

#define LINEAR_PIN_REGISTER(v) __asm__("" : "+v"(v))

__attribute__((target("avx512f"))) void transform4Avx512(const LinearMapR4& A, const VectorR4* in,
                                                         VectorR4* out, std::size_t count)
{
    LINEAR_TRANSFORM4_BLOCKS(LINEAR_PIN_REGISTER)
}

__attribute__((target("avx2"))) void transform4Avx2(const LinearMapR4& A, const VectorR4* in,
                                                    VectorR4* out, std::size_t count)
{
    LINEAR_TRANSFORM4_BLOCKS(LINEAR_PIN_NONE)
}

void transform4Sse2(const LinearMapR4& A, const VectorR4* in, VectorR4* out, std::size_t count)
{
    LINEAR_TRANSFORM4_BLOCKS(LINEAR_PIN_NONE)
}

__attribute__((target("avx512f"))) void normalizeAvx512(const VectorR3* in, VectorR3* out,
                                                        std::size_t count)
{
    LINEAR_NORMALIZE_BLOCKS(LINEAR_ROOTS_AVX512, LINEAR_ALL_NORMAL_AVX512)
}

__attribute__((target("avx2"))) void normalizeAvx2(const VectorR3* in, VectorR3* out,
                                                   std::size_t count)
{
    LINEAR_NORMALIZE_BLOCKS(LINEAR_ROOTS_AVX2, LINEAR_ALL_NORMAL_AVX2)
}

void normalizeSse2(const VectorR3* in, VectorR3* out, std::size_t count)
{
    LINEAR_NORMALIZE_BLOCKS(LINEAR_ROOTS_SSE2, LINEAR_ALL_NORMAL_SSE2)
}

enum class VectorUnit { sse2, avx2, avx512 };

// The widest vector unit the processor has, read once for every kernel:
// the first call initialises it, under the guard of a function-local static,
// so threads calling the batch forms at once neither race on the processor's
// feature bits nor read them twice.
VectorUnit widestUnit()
{
    static const VectorUnit unit = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f")) {
            return VectorUnit::avx512;
        }
        if (__builtin_cpu_supports("avx2")) {
            return VectorUnit::avx2;
        }
        return VectorUnit::sse2;
    }();
    return unit;
}

// The variant for the widest vector unit the processor has.
template <class Kernel> Kernel widest(Kernel avx512, Kernel avx2, Kernel sse2)
{
    switch (widestUnit()) {
    case VectorUnit::avx512:
        return avx512;
    case VectorUnit::avx2:
        return avx2;
    case VectorUnit::sse2:
        break;
    }
    return sse2;
}

void transformArray4(const LinearMapR4& A, const VectorR4* in, VectorR4* out, std::size_t count)
{
    static const auto kernel = widest(transform4Avx512, transform4Avx2, transform4Sse2);
    kernel(A, in, out, count);
}

void normalizeArray(const VectorR3* in, VectorR3* out, std::size_t count)
{
    static const auto kernel = widest(normalizeAvx512, normalizeAvx2, normalizeSse2);
    kernel(in, out, count);
}

#else

#define LINEAR_ROOTS_EACH(v, root)                                                                 \
    for (std::size_t lane = 0; lane < kBlock; ++lane) {                                            \
        (root)[lane] = std::sqrt((v)[lane]);                                                       \
    }

LINEAR_BATCH_INLINE bool allNormal(const Lanes8& v)
{
    bool all = true;
    for (std::size_t lane = 0; lane < kBlock; ++lane) {
        all = all && v[lane] >= 0x1p-1022 && v[lane] <= 0x1.fffffffffffffp+1023;
    }
    return all;
}

void transformArray4(const LinearMapR4& A, const VectorR4* in, VectorR4* out, std::size_t count)
{
    LINEAR_TRANSFORM4_BLOCKS(LINEAR_PIN_NONE)
}

void normalizeArray(const VectorR3* in, VectorR3* out, std::size_t count)
{
    LINEAR_NORMALIZE_BLOCKS(LINEAR_ROOTS_EACH, allNormal)
}

#endif

} // namespace

void TransformArray(const LinearMapR4& A, const VectorR4* in, VectorR4* out, std::size_t count)
{
    transformArray4(A, in, out, count);
}

void TransformArray(const Matrix3x3& A, const VectorR3* in, VectorR3* out, std::size_t count)
{
    transformArray3(rowsOf(A), false, in, out, count);
}

void TransformPoints(const AffineMapR3& A, const VectorR3* in, VectorR3* out, std::size_t count)
{
    transformArray3(rowsOf(A), true, in, out, count);
}

void TransformDirections(const AffineMapR3& A, const VectorR3* in, VectorR3* out, std::size_t count)
{
    transformArray3(rowsOf(A), false, in, out, count);
}

void NormalizeArray(const VectorR3* in, VectorR3* out, std::size_t count)
{
    normalizeArray(in, out, count);
}

} // namespace varnolo
