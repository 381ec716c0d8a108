#pragma once

// The bodies of linearr4.h's inline operations that take another form on some
// compilers or targets (lanes of doubles, calls into the compiled library),
// and the helpers of those forms. linearr4.h declares each operation and
// states its arithmetic; every form here gives those bits. Included at the
// end of linearr4.h.

namespace varnolo {

inline LinearMapR4& LinearMapR4::Translate(const VectorR3& t)
{
    LINEAR_EXACT_SUMS
#if LINEAR_EXACT_LANES4
    // Column 4 in four lanes, from the columns as stored.
    using namespace linear_exact;
    Lanes4 c1, c2, c3, c4;
    loadLanes(c1, &m11);
    loadLanes(c2, &m12);
    loadLanes(c3, &m13);
    loadLanes(c4, &m14);
    const Lanes4 c = laneSum(c1, c2, c3, t.x, t.y, t.z) + c4;
    std::memcpy(&m14, &c, sizeof c);
#else
    using linear_exact::product;
    m14 = ((product(m11, t.x) + product(m12, t.y)) + product(m13, t.z)) + m14;
    m24 = ((product(m21, t.x) + product(m22, t.y)) + product(m23, t.z)) + m24;
    m34 = ((product(m31, t.x) + product(m32, t.y)) + product(m33, t.z)) + m34;
    m44 = ((product(m41, t.x) + product(m42, t.y)) + product(m43, t.z)) + m44;
#endif
    return *this;
}

inline LinearMapR4& LinearMapR4::Rotate(const VectorR3& axis, double theta)
{
    LINEAR_EXACT_SUMS
    const RotationMapR3 R = linear_exact::axisRotation(axis, theta);
#if LINEAR_EXACT_LANES4
    // Columns 1 to 3 in four lanes each, from the old columns as stored.
    using namespace linear_exact;
    Lanes4 c1, c2, c3;
    loadLanes(c1, &m11);
    loadLanes(c2, &m12);
    loadLanes(c3, &m13);
    const Lanes4 n1 = laneSum(c1, c2, c3, R.m11, R.m21, R.m31);
    const Lanes4 n2 = laneSum(c1, c2, c3, R.m12, R.m22, R.m32);
    const Lanes4 n3 = laneSum(c1, c2, c3, R.m13, R.m23, R.m33);
    std::memcpy(&m11, &n1, sizeof n1);
    std::memcpy(&m12, &n2, sizeof n2);
    std::memcpy(&m13, &n3, sizeof n3);
#else
    using linear_exact::product;
    // Row by row, each row read before it is written.
    const auto row = [&R](double& a1, double& a2, double& a3) {
        const double b1 = a1;
        const double b2 = a2;
        const double b3 = a3;
        a1 = (product(b1, R.m11) + product(b2, R.m21)) + product(b3, R.m31);
        a2 = (product(b1, R.m12) + product(b2, R.m22)) + product(b3, R.m32);
        a3 = (product(b1, R.m13) + product(b2, R.m23)) + product(b3, R.m33);
    };
    row(m11, m12, m13);
    row(m21, m22, m23);
    row(m31, m32, m33);
    row(m41, m42, m43);
#endif
    return *this;
}

namespace linear_exact {

// The inverse compiled in the library, in lanes, with an AVX2 variant picked
// at run time.
LinearMapR4 compiledInverse(const LinearMapR4& A);

#if LINEAR_EXACT_LANES4
// The same arithmetic in the program's own AVX lanes. Mi is the 3x3 minor
// without row i and column 1..4 as it is expanded: each 2x2 minor of two rows
// r, s and columns J, K is rJ·sK - rK·sJ (rows 3 and 4 for M1 and M2, 2 and 4
// for M3, 2 and 3 for M4); the minor without column J is (a·d - a·d) + a·d
// along its first remaining row a, in the order of Determinant(). det =
// ((m11·M1.1 - m12·M1.2) + m13·M1.3) - m14·M1.4 and entry (i, j) is the
// cofactor of (j, i), the minor or its negation, times 1/det.
inline LinearMapR4 lanesInverse(const LinearMapR4& A)
{
    LINEAR_EXACT_SUMS
    Lanes4 c1, c2, c3, c4;
    loadLanes(c1, &A.m11);
    loadLanes(c2, &A.m12);
    loadLanes(c3, &A.m13);
    loadLanes(c4, &A.m14);

    // Lane i of dJK is the 2x2 minor of columns J and K that Mi takes, from
    // rJ = (m3J, m3J, m2J, m2J) and sJ = (m4J, m4J, m4J, m3J).
    const Lanes4 r1 = LINEAR_EXACT_SHUFFLE4(c1, c1, 2, 2, 1, 1);
    const Lanes4 r2 = LINEAR_EXACT_SHUFFLE4(c2, c2, 2, 2, 1, 1);
    const Lanes4 r3 = LINEAR_EXACT_SHUFFLE4(c3, c3, 2, 2, 1, 1);
    const Lanes4 r4 = LINEAR_EXACT_SHUFFLE4(c4, c4, 2, 2, 1, 1);
    const Lanes4 s1 = LINEAR_EXACT_SHUFFLE4(c1, c1, 3, 3, 3, 2);
    const Lanes4 s2 = LINEAR_EXACT_SHUFFLE4(c2, c2, 3, 3, 3, 2);
    const Lanes4 s3 = LINEAR_EXACT_SHUFFLE4(c3, c3, 3, 3, 3, 2);
    const Lanes4 s4 = LINEAR_EXACT_SHUFFLE4(c4, c4, 3, 3, 3, 2);
    const Lanes4 d12 = laneProducts(r1, s2) - laneProducts(r2, s1);
    const Lanes4 d13 = laneProducts(r1, s3) - laneProducts(r3, s1);
    const Lanes4 d14 = laneProducts(r1, s4) - laneProducts(r4, s1);
    const Lanes4 d23 = laneProducts(r2, s3) - laneProducts(r3, s2);
    const Lanes4 d24 = laneProducts(r2, s4) - laneProducts(r4, s2);
    const Lanes4 d34 = laneProducts(r3, s4) - laneProducts(r4, s3);

    // Lane i of nJ is Mi without column J, along aJ = (m2J, m1J, m1J, m1J).
    const Lanes4 a1 = LINEAR_EXACT_SHUFFLE4(c1, c1, 1, 0, 0, 0);
    const Lanes4 a2 = LINEAR_EXACT_SHUFFLE4(c2, c2, 1, 0, 0, 0);
    const Lanes4 a3 = LINEAR_EXACT_SHUFFLE4(c3, c3, 1, 0, 0, 0);
    const Lanes4 a4 = LINEAR_EXACT_SHUFFLE4(c4, c4, 1, 0, 0, 0);
    const Lanes4 n1 = (laneProducts(a2, d34) - laneProducts(a3, d24)) + laneProducts(a4, d23);
    const Lanes4 n2 = (laneProducts(a1, d34) - laneProducts(a3, d14)) + laneProducts(a4, d13);
    const Lanes4 n3 = (laneProducts(a1, d24) - laneProducts(a2, d14)) + laneProducts(a4, d12);
    const Lanes4 n4 = (laneProducts(a1, d23) - laneProducts(a2, d13)) + laneProducts(a3, d12);

    const double K =
        1.0 / (((product(A.m11, n1[0]) - product(A.m12, n2[0])) + product(A.m13, n3[0])) -
               product(A.m14, n4[0]));

    // Row i of the inverse is nI with every other lane negated, times K (the
    // negated minor is multiplied, so a NaN K keeps its sign); the four rows
    // are then turned into the stored columns.
    const Lanes4 row1 = laneProducts(LINEAR_EXACT_SHUFFLE4(n1, -n1, 0, 5, 2, 7), K);
    const Lanes4 row2 = laneProducts(LINEAR_EXACT_SHUFFLE4(n2, -n2, 4, 1, 6, 3), K);
    const Lanes4 row3 = laneProducts(LINEAR_EXACT_SHUFFLE4(n3, -n3, 0, 5, 2, 7), K);
    const Lanes4 row4 = laneProducts(LINEAR_EXACT_SHUFFLE4(n4, -n4, 4, 1, 6, 3), K);
    const Lanes4 t1 = LINEAR_EXACT_SHUFFLE4(row1, row2, 0, 4, 2, 6);
    const Lanes4 t2 = LINEAR_EXACT_SHUFFLE4(row1, row2, 1, 5, 3, 7);
    const Lanes4 t3 = LINEAR_EXACT_SHUFFLE4(row3, row4, 0, 4, 2, 6);
    const Lanes4 t4 = LINEAR_EXACT_SHUFFLE4(row3, row4, 1, 5, 3, 7);
    const Lanes4 column1 = LINEAR_EXACT_SHUFFLE4(t1, t3, 0, 1, 4, 5);
    const Lanes4 column2 = LINEAR_EXACT_SHUFFLE4(t2, t4, 0, 1, 4, 5);
    const Lanes4 column3 = LINEAR_EXACT_SHUFFLE4(t1, t3, 2, 3, 6, 7);
    const Lanes4 column4 = LINEAR_EXACT_SHUFFLE4(t2, t4, 2, 3, 6, 7);
    LinearMapR4 r;
    std::memcpy(&r.m11, &column1, sizeof column1);
    std::memcpy(&r.m12, &column2, sizeof column2);
    std::memcpy(&r.m13, &column3, sizeof column3);
    std::memcpy(&r.m14, &column4, sizeof column4);
    return r;
}
#endif

} // namespace linear_exact

// Inline where the program has AVX lanes, so a loop of inverses makes no
// call; elsewhere the compiled form, which picks AVX2 at run time, is the
// faster.
inline LinearMapR4 LinearMapR4::Inverse() const
{
#if LINEAR_EXACT_LANES4
    return linear_exact::lanesInverse(*this);
#else
    return linear_exact::compiledInverse(*this);
#endif
}

namespace linear_exact {

// The product A * B compiled in the library, in lanes, with an AVX2 variant
// picked at run time.
LinearMapR4 compiledProduct(const LinearMapR4& A, const LinearMapR4& B);

} // namespace linear_exact

#if LINEAR_EXACT_LANES
namespace linear_exact {

// A·B in lanes, a column of the result at a time: lane i of column j is
// entry (i, j), from the columns of A times the entries of column j of B.
inline LinearMapR4 lanesProduct(const LinearMapR4& A, const LinearMapR4& B)
{
    LINEAR_EXACT_SUMS
    const double* a = &A.m11;
    LinearMapR4 r;
    double* out = &r.m11;
#if LINEAR_EXACT_LANES4
    Lanes4 a1, a2, a3, a4;
    loadLanes(a1, a);
    loadLanes(a2, a + 4);
    loadLanes(a3, a + 8);
    loadLanes(a4, a + 12);
    const Lanes4 c1 = laneSum(a1, a2, a3, a4, B.m11, B.m21, B.m31, B.m41);
    const Lanes4 c2 = laneSum(a1, a2, a3, a4, B.m12, B.m22, B.m32, B.m42);
    const Lanes4 c3 = laneSum(a1, a2, a3, a4, B.m13, B.m23, B.m33, B.m43);
    const Lanes4 c4 = laneSum(a1, a2, a3, a4, B.m14, B.m24, B.m34, B.m44);
    std::memcpy(out, &c1, sizeof c1);
    std::memcpy(out + 4, &c2, sizeof c2);
    std::memcpy(out + 8, &c3, sizeof c3);
    std::memcpy(out + 12, &c4, sizeof c4);
#else
    // Rows 1 and 2 in one pair of lanes, rows 3 and 4 in another.
    Lanes2 a1, a2, a3, a4, a5, a6, a7, a8;
    loadLanes(a1, a);
    loadLanes(a2, a + 4);
    loadLanes(a3, a + 8);
    loadLanes(a4, a + 12);
    loadLanes(a5, a + 2);
    loadLanes(a6, a + 6);
    loadLanes(a7, a + 10);
    loadLanes(a8, a + 14);
    const Lanes2 c1 = laneSum(a1, a2, a3, a4, B.m11, B.m21, B.m31, B.m41);
    const Lanes2 c2 = laneSum(a5, a6, a7, a8, B.m11, B.m21, B.m31, B.m41);
    const Lanes2 c3 = laneSum(a1, a2, a3, a4, B.m12, B.m22, B.m32, B.m42);
    const Lanes2 c4 = laneSum(a5, a6, a7, a8, B.m12, B.m22, B.m32, B.m42);
    const Lanes2 c5 = laneSum(a1, a2, a3, a4, B.m13, B.m23, B.m33, B.m43);
    const Lanes2 c6 = laneSum(a5, a6, a7, a8, B.m13, B.m23, B.m33, B.m43);
    const Lanes2 c7 = laneSum(a1, a2, a3, a4, B.m14, B.m24, B.m34, B.m44);
    const Lanes2 c8 = laneSum(a5, a6, a7, a8, B.m14, B.m24, B.m34, B.m44);
    std::memcpy(out, &c1, sizeof c1);
    std::memcpy(out + 2, &c2, sizeof c2);
    std::memcpy(out + 4, &c3, sizeof c3);
    std::memcpy(out + 6, &c4, sizeof c4);
    std::memcpy(out + 8, &c5, sizeof c5);
    std::memcpy(out + 10, &c6, sizeof c6);
    std::memcpy(out + 12, &c7, sizeof c7);
    std::memcpy(out + 14, &c8, sizeof c8);
#endif
    return r;
}

} // namespace linear_exact
#endif

inline LinearMapR4 operator*(const LinearMapR4& A, const LinearMapR4& B)
{
#if LINEAR_EXACT_LANES && LINEAR_EXACT_INLINE_MAP_PRODUCTS
    return linear_exact::lanesProduct(A, B);
#elif LINEAR_EXACT_PLAIN_PRODUCTS || !LINEAR_EXACT_INLINE_MAP_PRODUCTS
    // Without fused multiply-adds the program's own vector code is SSE2 at
    // most, and the compiled form is faster there; for g++ that may fuse and
    // has no lanes see LINEAR_EXACT_INLINE_MAP_PRODUCTS.
    return linear_exact::compiledProduct(A, B);
#else
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    return LinearMapR4(((product(A.m11, B.m11) + product(A.m12, B.m21)) + product(A.m13, B.m31)) +
                           product(A.m14, B.m41),
                       ((product(A.m21, B.m11) + product(A.m22, B.m21)) + product(A.m23, B.m31)) +
                           product(A.m24, B.m41),
                       ((product(A.m31, B.m11) + product(A.m32, B.m21)) + product(A.m33, B.m31)) +
                           product(A.m34, B.m41),
                       ((product(A.m41, B.m11) + product(A.m42, B.m21)) + product(A.m43, B.m31)) +
                           product(A.m44, B.m41),
                       ((product(A.m11, B.m12) + product(A.m12, B.m22)) + product(A.m13, B.m32)) +
                           product(A.m14, B.m42),
                       ((product(A.m21, B.m12) + product(A.m22, B.m22)) + product(A.m23, B.m32)) +
                           product(A.m24, B.m42),
                       ((product(A.m31, B.m12) + product(A.m32, B.m22)) + product(A.m33, B.m32)) +
                           product(A.m34, B.m42),
                       ((product(A.m41, B.m12) + product(A.m42, B.m22)) + product(A.m43, B.m32)) +
                           product(A.m44, B.m42),
                       ((product(A.m11, B.m13) + product(A.m12, B.m23)) + product(A.m13, B.m33)) +
                           product(A.m14, B.m43),
                       ((product(A.m21, B.m13) + product(A.m22, B.m23)) + product(A.m23, B.m33)) +
                           product(A.m24, B.m43),
                       ((product(A.m31, B.m13) + product(A.m32, B.m23)) + product(A.m33, B.m33)) +
                           product(A.m34, B.m43),
                       ((product(A.m41, B.m13) + product(A.m42, B.m23)) + product(A.m43, B.m33)) +
                           product(A.m44, B.m43),
                       ((product(A.m11, B.m14) + product(A.m12, B.m24)) + product(A.m13, B.m34)) +
                           product(A.m14, B.m44),
                       ((product(A.m21, B.m14) + product(A.m22, B.m24)) + product(A.m23, B.m34)) +
                           product(A.m24, B.m44),
                       ((product(A.m31, B.m14) + product(A.m32, B.m24)) + product(A.m33, B.m34)) +
                           product(A.m34, B.m44),
                       ((product(A.m41, B.m14) + product(A.m42, B.m24)) + product(A.m43, B.m34)) +
                           product(A.m44, B.m44));
#endif
}

namespace linear_exact {

// A *= B formed in place a row at a time, compiled in the library; the form
// A *= A takes.
void compiledMultiplyInPlace(LinearMapR4& A, const LinearMapR4& B);

} // namespace linear_exact

// Another object B gives the value form's bits, so that is what it takes
// where the value form is inline lane code.
inline void LinearMapR4::operator*=(const LinearMapR4& B)
{
#if LINEAR_EXACT_LANES4 && LINEAR_EXACT_INLINE_MAP_PRODUCTS
    if (&B != this) {
        *this = *this * B;
        return;
    }
#endif
    linear_exact::compiledMultiplyInPlace(*this, B);
}

} // namespace varnolo
