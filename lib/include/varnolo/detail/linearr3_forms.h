#pragma once

// The bodies of linearr3.h's inline operations that take another form on some
// compilers or targets (lanes of doubles, calls into the compiled library),
// and the helpers of those forms. linearr3.h declares each operation and
// states its arithmetic; every form here gives those bits. Included at the
// end of linearr3.h.

namespace varnolo {

inline VectorR3 TransposeTimes(const Matrix3x3& A, const VectorR3& v)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
#if LINEAR_EXACT_PAIRED_TRANSPOSE_TIMES
    // Column j is stored as m_1j, m_2j, m_3j: its first two products in one
    // pair of lanes, added across, then the third.
    const double* a = &A.m11;
    const linear_exact::Lanes2 xy{v.x, v.y};
    const auto column = [&](int j) {
        linear_exact::Lanes2 pair;
        linear_exact::loadLanes(pair, a + 3 * j);
        pair = linear_exact::laneProducts(pair, xy);
        return (pair[0] + pair[1]) + product(a[3 * j + 2], v.z);
    };
    return VectorR3(column(0), column(1), column(2));
#else
    return VectorR3((product(A.m11, v.x) + product(A.m21, v.y)) + product(A.m31, v.z),
                    (product(A.m12, v.x) + product(A.m22, v.y)) + product(A.m32, v.z),
                    (product(A.m13, v.x) + product(A.m23, v.y)) + product(A.m33, v.z));
#endif
}

namespace linear_exact {

// A·B: entry (i, j) is (a_i1·b_1j + a_i2·b_2j) + a_i3·b_3j. All nine are
// formed before the result is written, so either operand may receive it.
template <class Map> inline Map mapProduct(const Matrix3x3& A, const Matrix3x3& B)
{
    LINEAR_EXACT_SUMS
#if LINEAR_EXACT_LANES8 && defined(__clang__)
    // Entries 1 to 8 (storage order) in eight lanes, the operands of each of
    // the three products gathered from the nine entries of A and of B; the
    // ninth on its own. (g++ runs the four-lane form below faster.) One wide
    // load of each operand: built lane by lane, eight lanes cost more.
    const double* a = &A.m11;
    const double* b = &B.m11;
    Lanes8 xa, xb;
    std::memcpy(&xa, a, sizeof xa);
    std::memcpy(&xb, b, sizeof xb);
    const Lanes8 ya{a[8], a[8], a[8], a[8], a[8], a[8], a[8], a[8]};
    const Lanes8 yb{b[8], b[8], b[8], b[8], b[8], b[8], b[8], b[8]};
    const Lanes8 a1 = LINEAR_EXACT_SHUFFLE8(xa, xa, 0, 1, 2, 0, 1, 2, 0, 1);
    const Lanes8 a2 = LINEAR_EXACT_SHUFFLE8(xa, xa, 3, 4, 5, 3, 4, 5, 3, 4);
    const Lanes8 a3 = LINEAR_EXACT_SHUFFLE8(xa, ya, 6, 7, 8, 6, 7, 8, 6, 7);
    const Lanes8 b1 = LINEAR_EXACT_SHUFFLE8(xb, xb, 0, 0, 0, 3, 3, 3, 6, 6);
    const Lanes8 b2 = LINEAR_EXACT_SHUFFLE8(xb, xb, 1, 1, 1, 4, 4, 4, 7, 7);
    const Lanes8 b3 = LINEAR_EXACT_SHUFFLE8(xb, yb, 2, 2, 2, 5, 5, 5, 8, 8);
    const Lanes8 c = (laneProducts(a1, b1) + laneProducts(a2, b2)) + laneProducts(a3, b3);
    Map r;
    std::memcpy(&r.m11, &c, sizeof c);
    r.m33 = (product(A.m31, B.m13) + product(A.m32, B.m23)) + product(A.m33, B.m33);
    return r;
#elif LINEAR_EXACT_LANES4
    // A column of A per four lanes (the last lane is not used), read without
    // going past the ninth entry.
    const double* a = &A.m11;
    Lanes4 a1, a2;
    loadLanes(a1, a);
    loadLanes(a2, a + 3);
    const Lanes4 a3{a[6], a[7], a[8], a[8]};
    const Lanes4 c1 = laneSum(a1, a2, a3, B.m11, B.m21, B.m31);
    const Lanes4 c2 = laneSum(a1, a2, a3, B.m12, B.m22, B.m32);
    const Lanes4 c3 = laneSum(a1, a2, a3, B.m13, B.m23, B.m33);
    // The nine entries as two vectors of four and one double, in storage order.
    const Lanes4 low = LINEAR_EXACT_SHUFFLE4(c1, c2, 0, 1, 2, 4);
    const Lanes4 high = LINEAR_EXACT_SHUFFLE4(c2, c3, 1, 2, 4, 5);
    Map r;
    std::memcpy(&r.m11, &low, sizeof low);
    std::memcpy(&r.m11 + 4, &high, sizeof high);
    r.m33 = c3[2];
    return r;
#elif LINEAR_EXACT_LANES && defined(__AVX512F__) && !defined(__clang__)
    // Without four lanes (Windows): rows 1 and 2 of a column per pair of
    // lanes, row 3 on its own. The scalar form below is what g++ with AVX-512
    // may vectorise wrongly (see LINEAR_EXACT_INLINE_MAP_PRODUCTS).
    const double* a = &A.m11;
    Lanes2 a1, a2, a3;
    loadLanes(a1, a);
    loadLanes(a2, a + 3);
    loadLanes(a3, a + 6);
    const Lanes2 c1 = laneSum(a1, a2, a3, B.m11, B.m21, B.m31);
    const Lanes2 c2 = laneSum(a1, a2, a3, B.m12, B.m22, B.m32);
    const Lanes2 c3 = laneSum(a1, a2, a3, B.m13, B.m23, B.m33);
    return Map(
        c1[0], c1[1], (product(A.m31, B.m11) + product(A.m32, B.m21)) + product(A.m33, B.m31),
        c2[0], c2[1], (product(A.m31, B.m12) + product(A.m32, B.m22)) + product(A.m33, B.m32),
        c3[0], c3[1], (product(A.m31, B.m13) + product(A.m32, B.m23)) + product(A.m33, B.m33));
#else
    return Map((product(A.m11, B.m11) + product(A.m12, B.m21)) + product(A.m13, B.m31),
               (product(A.m21, B.m11) + product(A.m22, B.m21)) + product(A.m23, B.m31),
               (product(A.m31, B.m11) + product(A.m32, B.m21)) + product(A.m33, B.m31),
               (product(A.m11, B.m12) + product(A.m12, B.m22)) + product(A.m13, B.m32),
               (product(A.m21, B.m12) + product(A.m22, B.m22)) + product(A.m23, B.m32),
               (product(A.m31, B.m12) + product(A.m32, B.m22)) + product(A.m33, B.m32),
               (product(A.m11, B.m13) + product(A.m12, B.m23)) + product(A.m13, B.m33),
               (product(A.m21, B.m13) + product(A.m22, B.m23)) + product(A.m23, B.m33),
               (product(A.m31, B.m13) + product(A.m32, B.m23)) + product(A.m33, B.m33));
#endif
}

} // namespace linear_exact

namespace linear_exact {

// The same products compiled in the library.
LinearMapR3 compiledProduct(const LinearMapR3& A, const LinearMapR3& B);
RotationMapR3 compiledProduct(const RotationMapR3& A, const RotationMapR3& B);

} // namespace linear_exact

inline LinearMapR3 operator*(const LinearMapR3& A, const LinearMapR3& B)
{
#if LINEAR_EXACT_INLINE_MAP_PRODUCTS
    return linear_exact::mapProduct<LinearMapR3>(A, B);
#else
    return linear_exact::compiledProduct(A, B);
#endif
}

namespace linear_exact {

// The inverse below written entry by entry, one scalar at a time.
inline LinearMapR3 scalarInverse(const Matrix3x3& M)
{
    LINEAR_EXACT_SUMS
    const double C11 = product(M.m22, M.m33) - product(M.m23, M.m32);
    const double C12 = product(M.m31, M.m23) - product(M.m21, M.m33);
    const double C13 = product(M.m21, M.m32) - product(M.m31, M.m22);
    const double det = (product(M.m11, C11) + product(M.m12, C12)) + product(M.m13, C13);
    const double r = 1.0 / det;
    return LinearMapR3(product(C11, r), product(C12, r), product(C13, r),
                       product(product(M.m32, M.m13) - product(M.m12, M.m33), r),
                       product(product(M.m11, M.m33) - product(M.m31, M.m13), r),
                       product(product(M.m31, M.m12) - product(M.m11, M.m32), r),
                       product(product(M.m12, M.m23) - product(M.m22, M.m13), r),
                       product(product(M.m21, M.m13) - product(M.m11, M.m23), r),
                       product(product(M.m11, M.m22) - product(M.m21, M.m12), r));
}

} // namespace linear_exact

#if LINEAR_EXACT_LANES8
namespace linear_exact {

// The inverse below with x holding entries 1 to 8 of M (storage order): the
// cofactors of those entries in eight lanes, each lane the difference of its
// two products as written there, with the operands gathered from the nine
// entries; the ninth on its own.
inline LinearMapR3 lanesInverse(const Matrix3x3& M, const Lanes8& x)
{
    LINEAR_EXACT_SUMS
    const Lanes8 y{M.m33, M.m33, M.m33, M.m33, M.m33, M.m33, M.m33, M.m33};
    const Lanes8 p1 = LINEAR_EXACT_SHUFFLE8(x, x, 4, 2, 1, 5, 0, 2, 3, 1);
    const Lanes8 p2 = LINEAR_EXACT_SHUFFLE8(x, y, 8, 7, 5, 6, 8, 3, 7, 6);
    const Lanes8 q1 = LINEAR_EXACT_SHUFFLE8(x, x, 7, 1, 2, 3, 2, 0, 4, 0);
    const Lanes8 q2 = LINEAR_EXACT_SHUFFLE8(x, y, 5, 8, 4, 8, 6, 5, 6, 7);
    const Lanes8 c = laneProducts(p1, p2) - laneProducts(q1, q2);
    const double c9 = product(M.m11, M.m22) - product(M.m21, M.m12);
    const double det = (product(M.m11, c[0]) + product(M.m12, c[1])) + product(M.m13, c[2]);
    const double r = 1.0 / det;
    const Lanes8 e = laneProducts(c, r);
    LinearMapR3 out;
    std::memcpy(&out.m11, &e, sizeof e);
    (&out.m11)[8] = product(c9, r);
    return out;
}

} // namespace linear_exact
#endif

inline LinearMapR3 LinearMapR3::Inverse() const
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
#if LINEAR_EXACT_LANES8
    // clang reads the entries one by one, so a map it has just built is not
    // reloaded through a stalled wide load; g++ builds such lanes slowly (a
    // loop over maps took half as long again), so it takes one wide load.
    linear_exact::Lanes8 x;
#if defined(__clang__)
    linear_exact::loadLanes(x, &m11);
#else
    std::memcpy(&x, &m11, sizeof x);
#endif
    return linear_exact::lanesInverse(*this, x);
#elif LINEAR_EXACT_LANES4 || (LINEAR_EXACT_LANES && !defined(__clang__))
    // The cofactors are the cross products of the columns c1, c2, c3: row i
    // of the result is (c_j × c_k)·r for (i, j, k) = (1, 2, 3), (2, 3, 1),
    // (3, 1, 2), with a×b = (a.y·b.z - a.z·b.y, a.z·b.x - a.x·b.z, a.x·b.y -
    // a.y·b.x), which is the formula above entry by entry. Each lane computes
    // one entry's formula, so the lanes give the scalar bits.
    using namespace linear_exact;
    const double* a = &m11;
    LinearMapR3 out;
    double* o = &out.m11;
#if LINEAR_EXACT_LANES4
    // Columns in lanes (x, y, z, -) and rotated to (y, z, x, -), read
    // without going past the ninth entry.
    Lanes4 c1, c2, w;
    loadLanes(c1, a);
    loadLanes(c2, a + 3);
    loadLanes(w, a + 5);
    const Lanes4 c3 = LINEAR_EXACT_SHUFFLE4(w, w, 1, 2, 3, 3);
    const Lanes4 d1 = LINEAR_EXACT_SHUFFLE4(c1, c1, 1, 2, 0, 3);
    const Lanes4 d2 = LINEAR_EXACT_SHUFFLE4(c2, c2, 1, 2, 0, 3);
    const Lanes4 d3 = LINEAR_EXACT_SHUFFLE4(w, w, 2, 3, 1, 3);
    // Row i of the result times det in lanes (z, x, y, -): a×b from a·b.yzx - a.yzx·b.
    const Lanes4 u1 = laneProducts(c2, d3) - laneProducts(d2, c3);
    const Lanes4 u2 = laneProducts(c3, d1) - laneProducts(d3, c1);
    const Lanes4 u3 = laneProducts(c1, d2) - laneProducts(d1, c2);
    // Transposed into storage order: entries 1 to 4, 5 to 8, and 9 in lane 3 of s.
    const Lanes4 t = LINEAR_EXACT_SHUFFLE4(u1, u2, 1, 5, 2, 6);
    const Lanes4 low = LINEAR_EXACT_SHUFFLE4(t, u3, 0, 1, 5, 2);
    const Lanes4 s = LINEAR_EXACT_SHUFFLE4(u2, u3, 2, 6, 0, 4);
    const Lanes4 high = LINEAR_EXACT_SHUFFLE4(s, u1, 0, 1, 4, 2);
    const double det = (product(m11, low[0]) + product(m12, low[1])) + product(m13, low[2]);
    const double r = 1.0 / det;
    const Lanes4 low_r = laneProducts(low, r);
    const Lanes4 high_r = laneProducts(high, r);
    std::memcpy(o, &low_r, sizeof low_r);
    std::memcpy(o + 4, &high_r, sizeof high_r);
    o[8] = product(s[3], r);
#else
    // Columns in lanes (x, y) and (y, z), and (z, x) formed from them; the
    // rows' x and y in lanes, z on their own.
    Lanes2 p1, q1, p2, q2, p3, q3;
    loadLanes(p1, a);
    loadLanes(q1, a + 1);
    loadLanes(p2, a + 3);
    loadLanes(q2, a + 4);
    loadLanes(p3, a + 6);
    loadLanes(q3, a + 7);
    const Lanes2 s1 = LINEAR_EXACT_SHUFFLE2(q1, p1, 1, 2);
    const Lanes2 s2 = LINEAR_EXACT_SHUFFLE2(q2, p2, 1, 2);
    const Lanes2 s3 = LINEAR_EXACT_SHUFFLE2(q3, p3, 1, 2);
    const Lanes2 r1 = laneProducts(q2, s3) - laneProducts(s2, q3);
    const Lanes2 r2 = laneProducts(q3, s1) - laneProducts(s3, q1);
    const Lanes2 r3 = laneProducts(q1, s2) - laneProducts(s1, q2);
    const double z1 = product(m12, m23) - product(m22, m13);
    const double z2 = product(m13, m21) - product(m23, m11);
    const double z3 = product(m11, m22) - product(m21, m12);
    const double det = (product(m11, r1[0]) + product(m12, r2[0])) + product(m13, r3[0]);
    const double r = 1.0 / det;
    const Lanes2 e12 = laneProducts(LINEAR_EXACT_SHUFFLE2(r1, r2, 0, 2), r);
    const Lanes2 e34 = laneProducts(LINEAR_EXACT_SHUFFLE2(r3, r1, 0, 3), r);
    const Lanes2 e56 = laneProducts(LINEAR_EXACT_SHUFFLE2(r2, r3, 1, 3), r);
    const Lanes2 e78 = laneProducts(Lanes2{z1, z2}, r);
    std::memcpy(o, &e12, sizeof e12);
    std::memcpy(o + 2, &e34, sizeof e34);
    std::memcpy(o + 4, &e56, sizeof e56);
    std::memcpy(o + 6, &e78, sizeof e78);
    o[8] = product(z3, r);
#endif
    return out;
#else
    return linear_exact::scalarInverse(*this);
#endif
}

inline RotationMapR3 operator*(const RotationMapR3& A, const RotationMapR3& B)
{
#if LINEAR_EXACT_INLINE_MAP_PRODUCTS
    return linear_exact::mapProduct<RotationMapR3>(A, B);
#else
    return linear_exact::compiledProduct(A, B);
#endif
}

inline LinearMapR3 operator*(const RotationMapR3& A, const LinearMapR3& B)
{
#if LINEAR_EXACT_INLINE_MAP_PRODUCTS
    return linear_exact::mapProduct<LinearMapR3>(A, B);
#else
    return linear_exact::compiledProduct(LinearMapR3(A), B);
#endif
}
inline LinearMapR3 operator*(const LinearMapR3& A, const RotationMapR3& B)
{
#if LINEAR_EXACT_INLINE_MAP_PRODUCTS
    return linear_exact::mapProduct<LinearMapR3>(A, B);
#else
    return linear_exact::compiledProduct(A, LinearMapR3(B));
#endif
}

namespace linear_exact {

// Whether the two builders below take their general path inline. Where
// products may fuse, the SLP vectorisers of g++ and clang pack that code
// into vector registers with more shuffles than they save, and in a loop it
// runs slower than the compiled form, which stays scalar.
#define LINEAR_EXACT_INLINE_ROTATE_TO LINEAR_EXACT_PLAIN_PRODUCTS

// The builders below as compiled in the library, every path and check
// included; the inline forms hand them what is rare.
RotationMapR3 compiledRotateToMap(const VectorR3& fromVec, const VectorR3& toVec);
RotationMapR3 compiledRotateToMapAnyLength(const VectorR3& fromVec, const VectorR3& toVec);

// Whether a squared length a lies in [2^-78, 2^500], where RotateToMapAnyLength
// applies its formula to the vectors as given: no square, product or cross
// product of two such vectors overflows, none that matters underflows, and
// the threshold 1e-40 on their cross product calls them parallel only at an
// angle below 2^-54. A NaN is outside.
inline bool withinRotateToRange(double a)
{
    return a >= 0x1p-78 && a <= 0x1p500;
}

// u = c times the reciprocal 1/n, the squares xx = ux·ux, yy = uy·uy,
// zz = uz·uz, and whether u passes SetRotate's check, |(xx + yy) + zz - 1| <
// 2e-6 (a NaN fails).
struct UnitAxis {
    double x, y, z, xx, yy, zz;
    bool passes;
};

inline UnitAxis unitAxisOf(const VectorR3& c, double n)
{
    LINEAR_EXACT_SUMS
    const double r = 1.0 / n;
    UnitAxis u;
    u.x = product(c.x, r);
    u.y = product(c.y, r);
    u.z = product(c.z, r);
    u.xx = product(u.x, u.x);
    u.yy = product(u.y, u.y);
    u.zz = product(u.z, u.z);
    u.passes = std::fabs(((u.xx + u.yy) + u.zz) - 1.0) < 2.0e-6;
    return u;
}

// The map SetRotate(u, sn, cs) makes, for a u that passed the check, taking
// its squares as computed for the check: t = 1 - cs, a = ux·t, b = a·uy,
// d = a·uz, e = (uy·uz)·t, f = ux·sn, g = uy·sn, h = uz·sn; columns
// (xx·t + cs, b + h, d - g), (b - h, yy·t + cs, e + f), (d + g, e - f, zz·t + cs).
inline RotationMapR3 rotationOfUnitAxis(const UnitAxis& u, double sn, double cs)
{
    LINEAR_EXACT_SUMS
    const double t = 1.0 - cs;
    const double a = product(u.x, t);
    const double b = product(a, u.y);
    const double d = product(a, u.z);
    const double e = product(product(u.y, u.z), t);
    const double f = product(u.x, sn);
    const double g = product(u.y, sn);
    const double h = product(u.z, sn);
    return RotationMapR3(product(u.xx, t) + cs, b + h, d - g, b - h, product(u.yy, t) + cs, e + f,
                         d + g, e - f, product(u.zz, t) + cs);
}

} // namespace linear_exact

LINEAR_EXACT_ALWAYS_INLINE
inline RotationMapR3 RotateToMap(const VectorR3& fromVec, const VectorR3& toVec)
{
#if LINEAR_EXACT_INLINE_ROTATE_TO
    const VectorR3 c = Cross(fromVec, toVec);
    const double n = c.Norm();
    if (n > 1.0e-40) {
        const linear_exact::UnitAxis u = linear_exact::unitAxisOf(c, n);
        if (u.passes) {
            return linear_exact::rotationOfUnitAxis(u, n, fromVec ^ toVec);
        }
    }
    // Entry by entry, so that the two paths meet in registers rather than
    // in a map on the stack.
    const RotationMapR3 m = linear_exact::compiledRotateToMap(fromVec, toVec);
    return RotationMapR3(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33);
#else
    return linear_exact::compiledRotateToMap(fromVec, toVec);
#endif
}

LINEAR_EXACT_ALWAYS_INLINE
inline RotationMapR3 RotateToMapAnyLength(const VectorR3& fromVec, const VectorR3& toVec)
{
#if LINEAR_EXACT_INLINE_ROTATE_TO
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const double fromSq = fromVec.NormSq();
    const double toSq = toVec.NormSq();
    if (linear_exact::withinRotateToRange(fromSq) && linear_exact::withinRotateToRange(toSq)) {
        const VectorR3 c = Cross(fromVec, toVec);
        const double n = c.Norm();
        if (n >= 1.0e-40) {
            const linear_exact::UnitAxis u = linear_exact::unitAxisOf(c, n);
            if (u.passes) {
                const double r = 1.0 / std::sqrt(product(fromSq, toSq));
                return linear_exact::rotationOfUnitAxis(u, product(n, r),
                                                        product(fromVec ^ toVec, r));
            }
        }
    }
    const RotationMapR3 m = linear_exact::compiledRotateToMapAnyLength(fromVec, toVec);
    return RotationMapR3(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33);
#else
    return linear_exact::compiledRotateToMapAnyLength(fromVec, toVec);
#endif
}

inline LinearMapR3 AffineMapR3::NormalMatrix() const
{
    const LinearMapR3 linear(m11, m21, m31, m12, m22, m32, m13, m23, m33);
#if LINEAR_EXACT_LANES8 && !defined(__clang__) && __GNUC__ >= 12
    // The eight lanes from two loads of four entries (entries 1 to 4 and 5 to
    // 8 in storage order), as the affine product stores them, not Inverse()'s
    // one wide load: that load of a map a loop has just stored waits for both
    // stores to reach the cache, twice as long where they straddle cache
    // lines, so the loop's time hung on its arrays' alignment (a scene graph:
    // 11.8 or 24.5 ns a node).
    using linear_exact::Lanes4;
    Lanes4 rows1, rows2;
    std::memcpy(&rows1, &m11, sizeof rows1);
    std::memcpy(&rows2, &m22, sizeof rows2);
    const linear_exact::Lanes8 x = __builtin_shufflevector(rows1, rows2, 0, 3, 6, 1, 4, 7, 2, 5);
    const LinearMapR3 inverse = linear_exact::lanesInverse(linear, x);
#elif defined(__clang__) || LINEAR_EXACT_LANES8
    const LinearMapR3 inverse = linear.Inverse();
#else
    // Measured: g++ without eight lanes runs the scalar form faster here.
    const LinearMapR3 inverse = linear_exact::scalarInverse(linear);
#endif
    // Column j of the result is row j of the inverse.
    // clang-format off
    return LinearMapR3(inverse.m11, inverse.m12, inverse.m13,
                       inverse.m21, inverse.m22, inverse.m23,
                       inverse.m31, inverse.m32, inverse.m33);
    // clang-format on
}

inline AffineMapR3& AffineMapR3::Translate(const VectorR3& t)
{
#if LINEAR_EXACT_LANES4 && defined(__clang__)
    // The columns of the linear part in lanes, read entry by entry: clang
    // would otherwise gather the entries of many maps across a loop.
    LINEAR_EXACT_SUMS
    using namespace linear_exact;
    const Lanes4 c1{m11, m21, m31, m31};
    const Lanes4 c2{m12, m22, m32, m32};
    const Lanes4 c3{m13, m23, m33, m33};
    const Lanes4 p = laneSum(c1, c2, c3, t.x, t.y, t.z) + Lanes4{m14, m24, m34, m34};
    m14 = p[0];
    m24 = p[1];
    m34 = p[2];
#else
    const VectorR3 p = *this * t;
    m14 = p.x;
    m24 = p.y;
    m34 = p.z;
#endif
    return *this;
}

namespace linear_exact {

// A∘B compiled in the library, in lanes, with an AVX2 variant picked at run
// time.
AffineMapR3 compiledProduct(const AffineMapR3& A, const AffineMapR3& B);

#if LINEAR_EXACT_LANES
// A∘B in lanes, a row of the 3x4 result at a time: lane j of row i is entry
// (i, j), from the rows of B times the entries of row i of A; the
// translation's lane adds a_i4 last, the others add -0, which changes nothing.
inline AffineMapR3 lanesProduct(const AffineMapR3& A, const AffineMapR3& B)
{
    LINEAR_EXACT_SUMS
    AffineMapR3 r;
#if LINEAR_EXACT_LANES4
    // Row k of B with its translation entry, each read as four doubles from
    // within the map.
    const Lanes4 negativeZeros{-0.0, -0.0, -0.0, -0.0};
    Lanes4 b1, b2, b3, t;
    loadLanes(b1, &B.m11);
    loadLanes(b2, &B.m21);
    loadLanes(b3, &B.m31);
    loadLanes(t, &A.m33);
    b1 = LINEAR_EXACT_SHUFFLE4(b1, (Lanes4{B.m14, B.m14, B.m14, B.m14}), 0, 1, 2, 4);
    b2 = LINEAR_EXACT_SHUFFLE4(b2, (Lanes4{B.m24, B.m24, B.m24, B.m24}), 0, 1, 2, 4);
    b3 = LINEAR_EXACT_SHUFFLE4(b3, (Lanes4{B.m34, B.m34, B.m34, B.m34}), 0, 1, 2, 4);
    // Row i of the result, L_A·t_B in the last lane.
    const Lanes4 c1 = laneSum(b1, b2, b3, A.m11, A.m12, A.m13);
    const Lanes4 c2 = laneSum(b1, b2, b3, A.m21, A.m22, A.m23);
    const Lanes4 c3 = laneSum(b1, b2, b3, A.m31, A.m32, A.m33);
    // In storage order; t_A is added to the translation, -0 to m33.
    const Lanes4 low = LINEAR_EXACT_SHUFFLE4(c1, c2, 0, 1, 2, 4);
    const Lanes4 middle = LINEAR_EXACT_SHUFFLE4(c2, c3, 1, 2, 4, 5);
    const Lanes4 lastLanes = LINEAR_EXACT_SHUFFLE4(c1, c2, 3, 7, 3, 7);
    const Lanes4 high = LINEAR_EXACT_SHUFFLE4(c3, lastLanes, 2, 4, 5, 3) +
                        LINEAR_EXACT_SHUFFLE4(t, negativeZeros, 4, 1, 2, 3);
    double* out = &r.m11;
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + 4, &middle, sizeof middle);
    std::memcpy(out + 8, &high, sizeof high);
#else
    // Columns 1 and 2 of a row in one pair of lanes, column 3 and the
    // translation in another.
    Lanes2 b1, b2, b3;
    loadLanes(b1, &B.m11);
    loadLanes(b2, &B.m21);
    loadLanes(b3, &B.m31);
    const Lanes2 b1t{B.m13, B.m14}, b2t{B.m23, B.m24}, b3t{B.m33, B.m34};
    const Lanes2 c1 = laneSum(b1, b2, b3, A.m11, A.m12, A.m13);
    const Lanes2 c2 = laneSum(b1, b2, b3, A.m21, A.m22, A.m23);
    const Lanes2 c3 = laneSum(b1, b2, b3, A.m31, A.m32, A.m33);
    const Lanes2 c1t = laneSum(b1t, b2t, b3t, A.m11, A.m12, A.m13) + Lanes2{-0.0, A.m14};
    const Lanes2 c2t = laneSum(b1t, b2t, b3t, A.m21, A.m22, A.m23) + Lanes2{-0.0, A.m24};
    const Lanes2 c3t = laneSum(b1t, b2t, b3t, A.m31, A.m32, A.m33) + Lanes2{-0.0, A.m34};
    std::memcpy(&r.m11, &c1, sizeof c1);
    std::memcpy(&r.m21, &c2, sizeof c2);
    std::memcpy(&r.m31, &c3, sizeof c3);
    // clang-format off
    r.m13 = c1t[0]; r.m14 = c1t[1];
    r.m23 = c2t[0]; r.m24 = c2t[1];
    r.m33 = c3t[0]; r.m34 = c3t[1];
    // clang-format on
#endif
    return r;
}
#endif

} // namespace linear_exact

inline AffineMapR3 operator*(const AffineMapR3& A, const AffineMapR3& B)
{
#if LINEAR_EXACT_LANES && LINEAR_EXACT_INLINE_MAP_PRODUCTS
    return linear_exact::lanesProduct(A, B);
#else
    return linear_exact::compiledProduct(A, B);
#endif
}

} // namespace varnolo
