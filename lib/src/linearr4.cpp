// Blocks laid out by hand to be checked line by line against their formulas
// (matrix entries in rows of their grid, one row or column of entries a
// line) are fenced off from the formatter, and so are the assertions, whose
// conditions are reported exactly as written.
#include "linearr4.h"

#include "assertions/linear_assert.h"
#include "constants/linear_constant.h"
#include "lanes/linear_lanes.h"
#include "libm/linear_libm.h"
#include "linearr3.h"
#include "math_constants.h"

#include <cmath>
#include <cstring>
#include <ostream>

namespace varnolo {

LINEAR_CONSTANT_INITIALIZED const VectorR4 VectorR4::Zero;

void linear_exact::vectorR4IndexOutOfRange()
{
    LINEAR_ASSERT_FAIL("i < 4", "linearr4.cpp", linear_report::kVectorR4Index);
}

VectorR4& VectorR4::RotateUnitInDirection(const VectorR4& dir)
{
    // clang-format off
    LINEARR4_ASSERT(this->Norm()<1.0001 && this->Norm()>0.9999 && (dir^(*this))<0.0001 && (dir^(*this))>-0.0001, linear_report::kGreatCircleStep);
    // clang-format on
    const double n = dir.NormSq();
    if (n == 0.0) {
        return *this;
    }
    const double angle = std::sqrt(n);
    const double c = linear_libm::cos(angle);
    const double s = linear_libm::sin(angle);
    const VectorR4 dirUnit = dir / angle;
    *this = (c * *this) + (s * dirUnit);
    return *this;
}

VectorR4 operator/(const VectorR4& u, double s)
{
    const double r = 1.0 / s;
    return VectorR4(u.x * r, u.y * r, u.z * r, u.w * r);
}

VectorR4 ProjectPerpUnitDiff(const VectorR4& u, const VectorR4& v)
{
    // Removing v first keeps the result accurate when u is close to v.
    VectorR4 ans = u;
    ans -= v;
    const double d = ans ^ v;
    ans -= d * v;
    return ans;
}

std::ostream& operator<<(std::ostream& os, const VectorR4& v)
{
    return os << '<' << v.x << ',' << v.y << ',' << v.z << ',' << v.w << '>';
}

// clang-format off
LINEAR_CONSTANT_INITIALIZED const Matrix4x4 Matrix4x4::Identity(1.0, 0.0, 0.0, 0.0,
                                                                0.0, 1.0, 0.0, 0.0,
                                                                0.0, 0.0, 1.0, 0.0,
                                                                0.0, 0.0, 0.0, 1.0);
// clang-format on

void Matrix4x4::Set(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                    double a8, double a9, double a10, double a11, double a12, double a13,
                    double a14, double a15, double a16)
{
    // clang-format off
    m11 = a1;  m21 = a2;  m31 = a3;  m41 = a4;
    m12 = a5;  m22 = a6;  m32 = a7;  m42 = a8;
    m13 = a9;  m23 = a10; m33 = a11; m43 = a12;
    m14 = a13; m24 = a14; m34 = a15; m44 = a16;
    // clang-format on
}

void Matrix4x4::SetZero()
{
    m11 = m21 = m31 = m41 = 0.0;
    m12 = m22 = m32 = m42 = 0.0;
    m13 = m23 = m33 = m43 = 0.0;
    m14 = m24 = m34 = m44 = 0.0;
}

void Matrix4x4::SetIdentity()
{
    // clang-format off
    m11 = 1.0; m21 = 0.0; m31 = 0.0; m41 = 0.0;
    m12 = 0.0; m22 = 1.0; m32 = 0.0; m42 = 0.0;
    m13 = 0.0; m23 = 0.0; m33 = 1.0; m43 = 0.0;
    m14 = 0.0; m24 = 0.0; m34 = 0.0; m44 = 1.0;
    // clang-format on
}

void Matrix4x4::CopyToFloats(float* out) const
{
    out[0] = static_cast<float>(m11);
    out[1] = static_cast<float>(m21);
    out[2] = static_cast<float>(m31);
    out[3] = static_cast<float>(m41);
    out[4] = static_cast<float>(m12);
    out[5] = static_cast<float>(m22);
    out[6] = static_cast<float>(m32);
    out[7] = static_cast<float>(m42);
    out[8] = static_cast<float>(m13);
    out[9] = static_cast<float>(m23);
    out[10] = static_cast<float>(m33);
    out[11] = static_cast<float>(m43);
    out[12] = static_cast<float>(m14);
    out[13] = static_cast<float>(m24);
    out[14] = static_cast<float>(m34);
    out[15] = static_cast<float>(m44);
}

LinearMapR4& LinearMapR4::SetTranslation(double x, double y, double z)
{
    // clang-format off
    m11 = 1.0; m21 = 0.0; m31 = 0.0; m41 = 0.0;
    m12 = 0.0; m22 = 1.0; m32 = 0.0; m42 = 0.0;
    m13 = 0.0; m23 = 0.0; m33 = 1.0; m43 = 0.0;
    m14 = x;   m24 = y;   m34 = z;   m44 = 1.0;
    // clang-format on
    return *this;
}

LinearMapR4& LinearMapR4::SetOrthographic(double left, double right, double bottom, double top,
                                          double near, double far)
{
    // One reciprocal per axis; the z difference runs the other way, so that
    // near maps to +1 and far to -1.
    const double sx = 1.0 / (left - right);
    const double sy = 1.0 / (bottom - top);
    const double sz = 1.0 / (far - near);

    m11 = -2.0 * sx;
    m22 = -2.0 * sy;
    m33 = -2.0 * sz;

    m14 = (left + right) * sx;
    m24 = (bottom + top) * sy;
    m34 = (near + far) * sz;
    m44 = 1.0;

    m21 = m31 = m41 = 0.0;
    m12 = m32 = m42 = 0.0;
    m13 = m23 = m43 = 0.0;
    return *this;
}

double linear_exact::compiledTan(double x)
{
    return linear_libm::tan(x);
}

LinearMapR4& LinearMapR4::SetFrustum(double left, double right, double bottom, double top,
                                     double zNear, double zFar, ClipDepth depth)
{
    const double sx = 1.0 / (right - left);
    const double sy = 1.0 / (top - bottom);
    const double n2 = 2.0 * zNear;
    // clang-format off
    m11 = n2 * sx; m12 = 0.0;     m13 = (right + left) * sx; m14 = 0.0;
    m21 = 0.0;     m22 = n2 * sy; m23 = (top + bottom) * sy; m24 = 0.0;
    // clang-format on
    linear_exact::perspectiveDepth(*this, zNear, zFar, depth);
    return *this;
}

LinearMapR4& LinearMapR4::SetOrthographic(double left, double right, double bottom, double top,
                                          double zNear, double zFar, ClipDepth depth)
{
    const double sx = 1.0 / (right - left);
    const double sy = 1.0 / (top - bottom);
    const double sz = 1.0 / (zFar - zNear);
    double m33Value, m34Value;
    switch (depth) {
    case ClipDepth::ZeroToOne:
        m33Value = -sz;
        m34Value = -(zNear * sz);
        break;
    case ClipDepth::OneToZero:
        m33Value = sz;
        m34Value = zFar * sz;
        break;
    case ClipDepth::MinusOneToOne:
    default:
        m33Value = -2.0 * sz;
        m34Value = -((zFar + zNear) * sz);
        break;
    }
    // clang-format off
    m11 = 2.0 * sx; m12 = 0.0;      m13 = 0.0;      m14 = -((right + left) * sx);
    m21 = 0.0;      m22 = 2.0 * sy; m23 = 0.0;      m24 = -((top + bottom) * sy);
    m31 = 0.0;      m32 = 0.0;      m33 = m33Value; m34 = m34Value;
    m41 = 0.0;      m42 = 0.0;      m43 = 0.0;      m44 = 1.0;
    // clang-format on
    return *this;
}

LinearMapR4& LinearMapR4::SetPerspectiveInfinite(double fovy, double aspect, double zNear,
                                                 ClipDepth depth)
{
    const double t = linear_libm::tan(fovy * 0.5);
    // clang-format off
    m11 = 1.0 / (aspect * t); m12 = 0.0;     m13 = 0.0; m14 = 0.0;
    m21 = 0.0;                m22 = 1.0 / t; m23 = 0.0; m24 = 0.0;
    // clang-format on
    switch (depth) {
    case ClipDepth::ZeroToOne:
        m33 = -1.0;
        m34 = -zNear;
        break;
    case ClipDepth::OneToZero:
        m33 = 0.0;
        m34 = zNear;
        break;
    case ClipDepth::MinusOneToOne:
    default:
        m33 = -1.0;
        m34 = -2.0 * zNear;
        break;
    }
    m31 = m32 = 0.0;
    m41 = m42 = 0.0;
    m43 = -1.0;
    m44 = 0.0;
    return *this;
}

namespace {

// A right-handed projection made left-handed: column 3 negated, zeros kept.
LinearMapR4& negateColumn3(LinearMapR4& m)
{
    double* const column3[] = {&m.m13, &m.m23, &m.m33, &m.m43};
    for (double* e : column3) {
        if (*e != 0.0) {
            *e = -*e;
        }
    }
    return m;
}

} // namespace

LinearMapR4& LinearMapR4::SetPerspectiveLH(double fovy, double aspect, double zNear, double zFar,
                                           ClipDepth depth)
{
    return negateColumn3(SetPerspective(fovy, aspect, zNear, zFar, depth));
}

LinearMapR4& LinearMapR4::SetPerspectiveInfiniteLH(double fovy, double aspect, double zNear,
                                                   ClipDepth depth)
{
    return negateColumn3(SetPerspectiveInfinite(fovy, aspect, zNear, depth));
}

LinearMapR4& LinearMapR4::SetFrustumLH(double left, double right, double bottom, double top,
                                       double zNear, double zFar, ClipDepth depth)
{
    return negateColumn3(SetFrustum(left, right, bottom, top, zNear, zFar, depth));
}

LinearMapR4& LinearMapR4::SetOrthographicLH(double left, double right, double bottom, double top,
                                            double zNear, double zFar, ClipDepth depth)
{
    return negateColumn3(SetOrthographic(left, right, bottom, top, zNear, zFar, depth));
}

LinearMapR4& LinearMapR4::SetLookAtLH(const VectorR3& eye, const VectorR3& center,
                                      const VectorR3& up)
{
    VectorR3 f = center;
    f -= eye;
    f.Normalize();
    VectorR3 s = up;
    s *= f;
    s.Normalize();
    VectorR3 u = f;
    u *= s;
    // clang-format off
    m11 = s.x; m12 = s.y; m13 = s.z; m14 = -(s ^ eye);
    m21 = u.x; m22 = u.y; m23 = u.z; m24 = -(u ^ eye);
    m31 = f.x; m32 = f.y; m33 = f.z; m34 = -(f ^ eye);
    m41 = 0.0; m42 = 0.0; m43 = 0.0; m44 = 1.0;
    // clang-format on
    return *this;
}

void Matrix4x4::Transpose()
{
    double t;
    // clang-format off
    t = m21; m21 = m12; m12 = t;
    t = m31; m31 = m13; m13 = t;
    t = m41; m41 = m14; m14 = t;
    t = m32; m32 = m23; m23 = t;
    t = m42; m42 = m24; m24 = t;
    t = m43; m43 = m34; m34 = t;
    // clang-format on
}

LinearMapR4& LinearMapR4::operator*=(double s)
{
    // clang-format off
    m11 *= s; m21 *= s; m31 *= s; m41 *= s;
    m12 *= s; m22 *= s; m32 *= s; m42 *= s;
    m13 *= s; m23 *= s; m33 *= s; m43 *= s;
    m14 *= s; m24 *= s; m34 *= s; m44 *= s;
    // clang-format on
    return *this;
}

namespace {

// One row (a1, a2, a3, a4) of this·B, written back into the same four entries.
// Column 4 is stored before the other three, which wait in locals.
void multiplyRow(double& e1, double& e2, double& e3, double& e4, const LinearMapR4& B)
{
    const double a1 = e1;
    const double a2 = e2;
    const double a3 = e3;
    const double a4 = e4;
    const double t1 = ((a1 * B.m11 + a2 * B.m21) + a3 * B.m31) + a4 * B.m41;
    const double t2 = ((a1 * B.m12 + a2 * B.m22) + a3 * B.m32) + a4 * B.m42;
    const double t3 = ((a1 * B.m13 + a2 * B.m23) + a3 * B.m33) + a4 * B.m43;
    e4 = ((a1 * B.m14 + a2 * B.m24) + a3 * B.m34) + a4 * B.m44;
    e1 = t1;
    e2 = t2;
    e3 = t3;
}

// Column j of A·B, two rows per pair of lanes: entry (i, j) is
// ((a_i1·b_1j + a_i2·b_2j) + a_i3·b_3j) + a_i4·b_4j, as multiplyRow forms it.
struct ProductColumn {
    Lanes rows12, rows34;

    ProductColumn(const Lanes (&a12)[4], const Lanes (&a34)[4], double b1, double b2, double b3,
                  double b4)
        : rows12(((a12[0] * b1 + a12[1] * b2) + a12[2] * b3) + a12[3] * b4),
          rows34(((a34[0] * b1 + a34[1] * b2) + a34[2] * b3) + a34[3] * b4)
    {
    }
};

LINEAR_LANE_CLONES void multiplyInPlace(LinearMapR4& A, const LinearMapR4& B)
{
    if (&B == &A) {
        // Row by row, each row reading the rows of B already replaced.
        multiplyRow(A.m11, A.m12, A.m13, A.m14, B);
        multiplyRow(A.m21, A.m22, A.m23, A.m24, B);
        multiplyRow(A.m31, A.m32, A.m33, A.m34, B);
        multiplyRow(A.m41, A.m42, A.m43, A.m44, B);
        return;
    }
    // Each entry depends only on its own row of A and on B, so the product
    // can be formed from the old entries and written at the end.
    const Lanes a12[4] = {{A.m11, A.m21}, {A.m12, A.m22}, {A.m13, A.m23}, {A.m14, A.m24}};
    const Lanes a34[4] = {{A.m31, A.m41}, {A.m32, A.m42}, {A.m33, A.m43}, {A.m34, A.m44}};
    const ProductColumn c1(a12, a34, B.m11, B.m21, B.m31, B.m41);
    const ProductColumn c2(a12, a34, B.m12, B.m22, B.m32, B.m42);
    const ProductColumn c3(a12, a34, B.m13, B.m23, B.m33, B.m43);
    const ProductColumn c4(a12, a34, B.m14, B.m24, B.m34, B.m44);
    // clang-format off
    A.Set(c1.rows12[0], c1.rows12[1], c1.rows34[0], c1.rows34[1],
          c2.rows12[0], c2.rows12[1], c2.rows34[0], c2.rows34[1],
          c3.rows12[0], c3.rows12[1], c3.rows34[0], c3.rows34[1],
          c4.rows12[0], c4.rows12[1], c4.rows34[0], c4.rows34[1]);
    // clang-format on
}

} // namespace

void linear_exact::compiledMultiplyInPlace(LinearMapR4& A, const LinearMapR4& B)
{
    multiplyInPlace(A, B);
}

LinearMapR4 linear_exact::compiledProduct(const LinearMapR4& A, const LinearMapR4& B)
{
    // The copy is another object than B, so the product is formed from the
    // old entries whatever A and B are.
    LinearMapR4 product(A);
    multiplyInPlace(product, B);
    return product;
}

LinearMapR4& LinearMapR4::operator+=(const LinearMapR4& B)
{
    // clang-format off
    m11 += B.m11; m21 += B.m21; m31 += B.m31; m41 += B.m41;
    m12 += B.m12; m22 += B.m22; m32 += B.m32; m42 += B.m42;
    m13 += B.m13; m23 += B.m23; m33 += B.m33; m43 += B.m43;
    m14 += B.m14; m24 += B.m24; m34 += B.m34; m44 += B.m44;
    // clang-format on
    return *this;
}

LinearMapR4& LinearMapR4::operator-=(const LinearMapR4& B)
{
    // clang-format off
    m11 -= B.m11; m21 -= B.m21; m31 -= B.m31; m41 -= B.m41;
    m12 -= B.m12; m22 -= B.m22; m32 -= B.m32; m42 -= B.m42;
    m13 -= B.m13; m23 -= B.m23; m33 -= B.m33; m43 -= B.m43;
    m14 -= B.m14; m24 -= B.m24; m34 -= B.m34; m44 -= B.m44;
    // clang-format on
    return *this;
}

namespace {

// Column j of M in lanes, read as the sixteen doubles lie in memory: lane i
// is entry (i, j).
inline void loadColumn(const Matrix4x4& M, int j, Lanes4& c)
{
    std::memcpy(&c, reinterpret_cast<const unsigned char*>(&M) + j * sizeof c, sizeof c);
}

// The inverse by cofactors: the adjugate times K = 1/det. The 3x3 minors are
// those that Determinant forms for row 1, one per lane. Mi deletes row i; M1
// and M2 are built on the 2x2 minors D34 of rows 3 and 4, M3 on D24 and M4 on
// D23, each 2x2 minor one product minus another.
LINEAR_LANE_CLONES LinearMapR4 inverseOf(const LinearMapR4& A)
{
    Lanes4 c1, c2, c3, c4;
    loadColumn(A, 0, c1);
    loadColumn(A, 1, c2);
    loadColumn(A, 2, c3);
    loadColumn(A, 3, c4);

    // Lane i of dJK is the 2x2 minor of columns J and K that Mi takes,
    // rJ·sK - rK·sJ with r and s its two rows: rJ = (m3J, m3J, m2J, m2J) and
    // sJ = (m4J, m4J, m4J, m3J).
    const Lanes4 r1 = __builtin_shufflevector(c1, c1, 2, 2, 1, 1);
    const Lanes4 r2 = __builtin_shufflevector(c2, c2, 2, 2, 1, 1);
    const Lanes4 r3 = __builtin_shufflevector(c3, c3, 2, 2, 1, 1);
    const Lanes4 r4 = __builtin_shufflevector(c4, c4, 2, 2, 1, 1);
    const Lanes4 s1 = __builtin_shufflevector(c1, c1, 3, 3, 3, 2);
    const Lanes4 s2 = __builtin_shufflevector(c2, c2, 3, 3, 3, 2);
    const Lanes4 s3 = __builtin_shufflevector(c3, c3, 3, 3, 3, 2);
    const Lanes4 s4 = __builtin_shufflevector(c4, c4, 3, 3, 3, 2);
    const Lanes4 d12 = r1 * s2 - r2 * s1;
    const Lanes4 d13 = r1 * s3 - r3 * s1;
    const Lanes4 d14 = r1 * s4 - r4 * s1;
    const Lanes4 d23 = r2 * s3 - r3 * s2;
    const Lanes4 d24 = r2 * s4 - r4 * s2;
    const Lanes4 d34 = r3 * s4 - r4 * s3;

    // Lane i of nJ is Mi.nJ, Mi without column J, expanded along its first
    // remaining row a: aJ = (m2J, m1J, m1J, m1J).
    const Lanes4 a1 = __builtin_shufflevector(c1, c1, 1, 0, 0, 0);
    const Lanes4 a2 = __builtin_shufflevector(c2, c2, 1, 0, 0, 0);
    const Lanes4 a3 = __builtin_shufflevector(c3, c3, 1, 0, 0, 0);
    const Lanes4 a4 = __builtin_shufflevector(c4, c4, 1, 0, 0, 0);
    const Lanes4 n1 = (a2 * d34 - a3 * d24) + a4 * d23;
    const Lanes4 n2 = (a1 * d34 - a3 * d14) + a4 * d13;
    const Lanes4 n3 = (a1 * d24 - a2 * d14) + a4 * d12;
    const Lanes4 n4 = (a1 * d23 - a2 * d13) + a3 * d12;

    // The determinant from M1, as Determinant forms it.
    const double K = 1.0 / (((A.m11 * n1[0] - A.m12 * n2[0]) + A.m13 * n3[0]) - A.m14 * n4[0]);

    // Entry (i, j) is the cofactor of (j, i) times K: lane j of nI, negated
    // where (-1)^(i+j) is -1, times K. So row i is nI with every other lane
    // taken from -nI, times K; the negated minor is what is multiplied, as
    // (-M)·K, so that a NaN K keeps its sign.
    const Lanes4 row1 = __builtin_shufflevector(n1, -n1, 0, 5, 2, 7) * K;
    const Lanes4 row2 = __builtin_shufflevector(n2, -n2, 4, 1, 6, 3) * K;
    const Lanes4 row3 = __builtin_shufflevector(n3, -n3, 0, 5, 2, 7) * K;
    const Lanes4 row4 = __builtin_shufflevector(n4, -n4, 4, 1, 6, 3) * K;
    return LinearMapR4(row1[0], row2[0], row3[0], row4[0], row1[1], row2[1], row3[1], row4[1],
                       row1[2], row2[2], row3[2], row4[2], row1[3], row2[3], row3[3], row4[3]);
}

} // namespace

LinearMapR4 linear_exact::compiledInverse(const LinearMapR4& A)
{
    return inverseOf(A);
}

LinearMapR4& LinearMapR4::Invert()
{
    *this = Inverse();
    return *this;
}

VectorR4 LinearMapR4::Solve(const VectorR4& v) const
{
    return Inverse() * v;
}

LinearMapR4 operator-(const LinearMapR4& A)
{
    return LinearMapR4(-A.m11, -A.m21, -A.m31, -A.m41, -A.m12, -A.m22, -A.m32, -A.m42, -A.m13,
                       -A.m23, -A.m33, -A.m43, -A.m14, -A.m24, -A.m34, -A.m44);
}

LinearMapR4 TensorProduct(const VectorR4& u, const VectorR4& v)
{
    LinearMapR4 result;
    TensorProduct(u, v, result);
    return result;
}

void TensorProduct(const VectorR4& u, const VectorR4& v, LinearMapR4& M)
{
    // clang-format off
    M.Set(v.x * u.x, v.x * u.y, v.x * u.z, v.x * u.w,
          v.y * u.x, v.y * u.y, v.y * u.z, v.y * u.w,
          v.z * u.x, v.z * u.y, v.z * u.z, v.z * u.w,
          v.w * u.x, v.w * u.y, v.w * u.z, v.w * u.w);
    // clang-format on
}

void TensorProduct(const VectorR4& u, LinearMapR4& M)
{
    const double xy = u.x * u.y;
    const double xz = u.x * u.z;
    const double xw = u.x * u.w;
    const double yz = u.y * u.z;
    const double yw = u.y * u.w;
    const double zw = u.z * u.w;
    // clang-format off
    M.Set(u.x * u.x, xy, xz, xw,
          xy, u.y * u.y, yz, yw,
          xz, yz, u.z * u.z, zw,
          xw, yw, zw, u.w * u.w);
    // clang-format on
}

RotationMapR4::RotationMapR4()
{
    SetIdentity();
}

void RotationMapR4::Set(const LinearMapR4& A)
{
    static_cast<Matrix4x4&>(*this) = A;
}

void NormalizeApprox(double& x, double& y, double& z, double& w)
{
    const double n = ((x * x + y * y) + z * z) + w * w;
    const double f = 1.0 - (n - 1.0) * 0.5;
    x *= f;
    y *= f;
    z *= f;
    w *= f;
}

namespace {

// One row (a1, a2, a3, a4) of the symmetric correction: each column loses half
// its components along each of the others, from the row's old entries.
void reNormalizeRow(double& a1, double& a2, double& a3, double& a4, double d12, double d13,
                    double d14, double d23, double d24, double d34)
{
    const double b1 = ((a1 - d12 * a2) - d13 * a3) - d14 * a4;
    const double b2 = ((a2 - d12 * a1) - d23 * a3) - d24 * a4;
    const double b3 = ((a3 - d13 * a1) - d23 * a2) - d34 * a4;
    const double b4 = a4 - ((d14 * a1 + d24 * a2) + d34 * a3);
    a1 = b1;
    a2 = b2;
    a3 = b3;
    a4 = b4;
}

} // namespace

RotationMapR4& RotationMapR4::ReNormalize()
{
    NormalizeApprox(m11, m21, m31, m41);
    NormalizeApprox(m12, m22, m32, m42);
    NormalizeApprox(m13, m23, m33, m43);
    NormalizeApprox(m14, m24, m34, m44);

    const VectorR4 c1 = Column1();
    const VectorR4 c2 = Column2();
    const VectorR4 c3 = Column3();
    const VectorR4 c4 = Column4();
    const double d12 = (c1 ^ c2) * 0.5;
    const double d13 = (c1 ^ c3) * 0.5;
    const double d14 = (c1 ^ c4) * 0.5;
    const double d23 = (c2 ^ c3) * 0.5;
    const double d24 = (c2 ^ c4) * 0.5;
    const double d34 = (c3 ^ c4) * 0.5;

    reNormalizeRow(m11, m12, m13, m14, d12, d13, d14, d23, d24, d34);
    reNormalizeRow(m21, m22, m23, m24, d12, d13, d14, d23, d24, d34);
    reNormalizeRow(m31, m32, m33, m34, d12, d13, d14, d23, d24, d34);
    reNormalizeRow(m41, m42, m43, m44, d12, d13, d14, d23, d24, d34);
    return *this;
}

void CompleteRotationColumns(int numGiven, RotationMapR4& rotmat)
{
    if (numGiven == 0) {
        rotmat.SetIdentity();
        return;
    }
    if (numGiven == 1) {
        // Orthogonal to column 1 and of the same length.
        rotmat.SetColumn2(-rotmat.m21, rotmat.m11, -rotmat.m41, rotmat.m31);
        numGiven = 2;
    }

    // clang-format off
    LINEARR4_ASSERT(rotmat.Column1().Norm() < 1.0001 && rotmat.Column1().Norm() > 0.9999 && rotmat.Column2().Norm() < 1.0001 && rotmat.Column2().Norm() > 0.9999 && (rotmat.Column1() ^ rotmat.Column2()) < 0.001 && (rotmat.Column1() ^ rotmat.Column2()) > -0.001, linear_report::kCompleteGivenColumns);
    // clang-format on

    const double x1 = rotmat.m11, y1 = rotmat.m21, z1 = rotmat.m31, w1 = rotmat.m41;
    const double x2 = rotmat.m12, y2 = rotmat.m22, z2 = rotmat.m32, w2 = rotmat.m42;

    // The coordinates of the plane spanned by columns 1 and 2.
    const double p12 = x1 * y2 - x2 * y1;
    const double p13 = x1 * z2 - x2 * z1;
    const double p14 = x1 * w2 - x2 * w1;
    const double p23 = y1 * z2 - y2 * z1;
    const double p24 = y1 * w2 - y2 * w1;
    const double p34 = z1 * w2 - z2 * w1;

    VectorR4 vec3;
    if (numGiven == 2) {
        // A perpendicular from the first coordinate subspace onto which the
        // plane projects large enough to keep the normalisation accurate.
        if (p12 > 0.4 || -0.4 > p12 || p13 > 0.4 || -0.4 > p13 || p23 > 0.4 || -0.4 > p23) {
            vec3.Set(p23, -p13, p12, 0.0);
        } else if (p24 > 0.4 || -0.4 > p24 || p14 > 0.4 || -0.4 > p14) {
            vec3.Set(p24, -p14, 0.0, p12);
        } else {
            vec3.Set(p34, 0.0, -p14, p13);
        }
        vec3.Normalize();
        rotmat.SetColumn3(vec3);
    }

    const double x3 = rotmat.m13, y3 = rotmat.m23, z3 = rotmat.m33, w3 = rotmat.m43;
    // The perpendicular to columns 1 to 3 that makes the determinant positive.
    // clang-format off
    rotmat.SetColumn4(((-y3) * p34 + z3 * p24) - w3 * p23,
                      (x3 * p34 - z3 * p14) + w3 * p13,
                      ((-x3) * p24 + y3 * p14) - w3 * p12,
                      (x3 * p23 - y3 * p13) + z3 * p12);
    // clang-format on

    // clang-format off
    LINEARR4_ASSERT(0.99 < (((LinearMapR4)rotmat)).Determinant() && (((LinearMapR4)rotmat)).Determinant() < 1.01, linear_report::kCompleteDeterminant);
    // clang-format on
}

void CompleteRotation(const VectorR4& u1, RotationMapR4& rotmat)
{
    rotmat.SetColumn1(u1);
    CompleteRotationColumns(1, rotmat);
}

void CompleteRotation(const VectorR4& u1, const VectorR4& u2, RotationMapR4& rotmat)
{
    rotmat.SetColumn1(u1);
    rotmat.SetColumn2(u2);
    CompleteRotationColumns(2, rotmat);
}

void CompleteRotation(const VectorR4& u1, const VectorR4& u2, const VectorR4& u3,
                      RotationMapR4& rotmat)
{
    rotmat.SetColumn1(u1);
    rotmat.SetColumn2(u2);
    rotmat.SetColumn3(u3);
    CompleteRotationColumns(3, rotmat);
}

RotationMapR4& RotationMapR4::SetRotate(double c, double s, double x, double y, double z)
{
    const double normSq = (x * x + y * y) + z * z;
    LINEARR4_ASSERT(normSq > 0.0, linear_report::kRotationR4NonZeroAxis);
    const double r = 1.0 / std::sqrt(normSq);
    x *= r;
    y *= r;
    z *= r;

    const double t = 1.0 - c;
    const double tx = t * x;
    const double ty = t * y;
    const double tz = t * z;

    m11 = tx * x + c;
    m21 = tx * y + s * z;
    m31 = tx * z - s * y;
    m12 = ty * x - s * z;
    m22 = ty * y + c;
    m32 = ty * z + s * x;
    m13 = tz * x + s * y;
    m23 = tz * y - s * x;
    m33 = tz * z + c;

    m41 = m42 = m43 = 0.0;
    m14 = m24 = m34 = 0.0;
    m44 = 1.0;
    return *this;
}

RotationMapR4 RotateToMap(const VectorR4& fromVec, const VectorR4& toVec)
{
    LinearMapR4 result;
    result.SetIdentity();
    LinearMapR4 temp;

    VectorR4 vPerp = ProjectPerpUnitDiff(toVec, fromVec);
    const double sinAngle = vPerp.Norm();
    const VectorR4 vProj = toVec - vPerp;
    const double cosAngle = vProj ^ fromVec;

    if (sinAngle != 0.0) {
        // result = I + (cos - 1)(f·fᵀ + p·pᵀ) + sin·(p·fᵀ - f·pᵀ), p the unit vPerp.
        vPerp /= sinAngle;
        TensorProduct(fromVec, temp);
        temp *= (cosAngle - 1.0);
        result += temp;
        TensorProduct(vPerp, temp);
        temp *= (cosAngle - 1.0);
        result += temp;
        TensorProduct(vPerp, fromVec, temp);
        temp *= sinAngle;
        result += temp;
        temp.Transpose();
        result -= temp;
    } else if (cosAngle < 0.0) {
        // Opposite vectors: the negated identity is a rotation in four dimensions.
        result = -result;
    }

    RotationMapR4 rotationResult;
    rotationResult.Set(result);
    return rotationResult;
}

} // namespace varnolo
