// Blocks laid out by hand to be checked line by line against their formulas
// (matrix entries in rows of their grid, one row or column of entries a
// line) are fenced off from the formatter, and so are the assertions, whose
// conditions are reported exactly as written.
#include "linearr3.h"

#include "assertions/linear_assert.h"
#include "constants/linear_constant.h"
#include "lanes/linear_lanes.h"
#include "libm/linear_libm.h"
#include "math_constants.h"

#include <cfloat>
#include <cmath>
#include <ostream>

// The assertion texts name these unqualified.
using std::fabs;

// The builders are thin layers over SetRotate and the vector operations:
// built as one body, nothing is stored twice and nothing passes through
// memory between the layers.
#if defined(__GNUC__)
#define LINEAR_FLATTEN __attribute__((flatten))
#else
#define LINEAR_FLATTEN
#endif

namespace varnolo {

namespace {

// The nine entries of a rotation, by name, so that the same arithmetic can be
// written to a column-stored or a row-stored map.
struct RotationEntries {
    double m11, m21, m31, m12, m22, m32, m13, m23, m33;
};

// R = cs·I + (1 - cs)·u·uᵀ + sn·[u]×, grouped as written: the rounding of
// the off-diagonal entries depends on (ux·t)·uy against (uy·uz)·t.
RotationEntries rotationEntries(const VectorR3& u, double sn, double cs)
{
    const double ux = u.x;
    const double uy = u.y;
    const double uz = u.z;
    const double t = 1.0 - cs;
    const double a = ux * t;
    const double b = a * uy;
    const double d = a * uz;
    const double e = (uy * uz) * t;
    const double f = ux * sn;
    const double g = uy * sn;
    const double h = uz * sn;
    RotationEntries r;
    r.m11 = (ux * ux) * t + cs;
    r.m21 = b + h;
    r.m31 = d - g;
    r.m12 = b - h;
    r.m22 = (uy * uy) * t + cs;
    r.m32 = e + f;
    r.m13 = d + g;
    r.m23 = e - f;
    r.m33 = (uz * uz) * t + cs;
    return r;
}

// Shared by RotationMapR3 and AffineMapR3, which name their entries alike.
template <class M> void reNormalizeEntries(M& m)
{
    const double q1 = (m.m11 * m.m11 + m.m21 * m.m21) + m.m31 * m.m31;
    const double q2 = (m.m12 * m.m12 + m.m22 * m.m22) + m.m32 * m.m32;
    const double q3 = (m.m13 * m.m13 + m.m23 * m.m23) + m.m33 * m.m33;
    // First-order approximations of 1/sqrt(qj).
    const double k1 = 1.0 - (q1 - 1.0) * 0.5;
    const double k2 = 1.0 - (q2 - 1.0) * 0.5;
    const double k3 = 1.0 - (q3 - 1.0) * 0.5;
    m.m11 *= k1;
    m.m21 *= k1;
    m.m31 *= k1;
    m.m12 *= k2;
    m.m22 *= k2;
    m.m32 *= k2;
    m.m13 *= k3;
    m.m23 *= k3;
    m.m33 *= k3;
    const double e12 = ((m.m11 * m.m12 + m.m21 * m.m22) + m.m31 * m.m32) * 0.5;
    const double e13 = ((m.m11 * m.m13 + m.m21 * m.m23) + m.m31 * m.m33) * 0.5;
    const double e23 = ((m.m12 * m.m13 + m.m22 * m.m23) + m.m32 * m.m33) * 0.5;

    double p = m.m11, q = m.m12, r = m.m13;
    m.m11 = (p - e12 * q) - e13 * r;
    m.m12 = (q - e12 * p) - e23 * r;
    m.m13 = r - (e13 * p + e23 * q);

    // clang-format off
    p = m.m21; q = m.m22; r = m.m23;
    // clang-format on
    m.m21 = (p - e12 * q) - e13 * r;
    m.m22 = (q - e12 * p) - e23 * r;
    m.m23 = r - (e13 * p + e23 * q);

    // clang-format off
    p = m.m31; q = m.m32; r = m.m33;
    // clang-format on
    m.m31 = (p - e12 * q) - e13 * r;
    m.m32 = (q - e12 * p) - e23 * r;
    m.m33 = r - (e13 * p + e23 * q);
}

// The axis of a half-turn R, read from (R + I)/2 = u·uᵀ: the column with the
// largest diagonal entry (the first on a tie), normalised. That column is
// u_k·u, so the axis comes out with its k-th component, the largest in
// magnitude, positive. R must be symmetric.
template <class M> VectorR3 halfTurnAxis(const M& m)
{
    const double d1 = (m.m11 + 1.0) * 0.5;
    const double d2 = (m.m22 + 1.0) * 0.5;
    const double d3 = (m.m33 + 1.0) * 0.5;
    VectorR3 u;
    if (d1 >= d2 && d1 >= d3) {
        u.Set(d1, m.m21 * 0.5, m.m31 * 0.5);
    } else if (d2 >= d3) {
        u.Set(m.m12 * 0.5, d2, m.m32 * 0.5);
    } else {
        u.Set(m.m13 * 0.5, m.m23 * 0.5, d3);
    }
    u.Normalize();
    return u;
}

// v times the power of two that brings its largest component into [1, 2).
// The scaling is exact, so directions and signs survive it bit for bit, and
// squared lengths neither overflow nor underflow afterwards. The zero vector
// (and one with a non-finite component) is returned as it is.
VectorR3 scaledNearUnit(const VectorR3& v)
{
    const double m = v.MaxAbs();
    if (m == 0.0 || !std::isfinite(m)) {
        return v;
    }
    const int e = std::ilogb(m);
    return VectorR3(std::ldexp(v.x, -e), std::ldexp(v.y, -e), std::ldexp(v.z, -e));
}

bool finiteNonZero(const VectorR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.MaxAbs() > 0.0;
}

// RotateToMapAnyLength of vectors that are parallel, or of a zero vector
// (whose dot product is zero, of either sign). Scaled first: the dot product
// of two tiny opposite vectors would underflow to zero, and normalising a tiny
// or huge toVec would divide by a zero or infinite length. For vectors of
// ordinary size the scaling changes no bit.
RotationMapR3 parallelTurn(const VectorR3& fromVec, const VectorR3& toVec)
{
    const VectorR3 fromScaled = scaledNearUnit(fromVec);
    VectorR3 toDir = scaledNearUnit(toVec);
    if ((fromScaled ^ toDir) < 0.0) {
        toDir.Normalize();
        VectorR3 axis;
        GetOrtho(toDir, axis);
        return RotationAxisCosSin(-1.0, 0.0, axis);
    }
    return RotationMapR3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
}

// RotateToMapAnyLength of finite non-zero vectors outside the plain range, as
// the header says: the formula on copies scaled to largest components in
// [1, 2), whose cross product is 2^-k times the plain one.
RotationMapR3 rotateToScaled(const VectorR3& fromVec, const VectorR3& toVec)
{
    const int k = std::ilogb(fromVec.MaxAbs()) + std::ilogb(toVec.MaxAbs());
    const VectorR3 from = scaledNearUnit(fromVec);
    const VectorR3 to = scaledNearUnit(toVec);
    VectorR3 crossVec = from;
    crossVec *= to;
    const double d = std::sqrt(from.NormSq() * to.NormSq());
    const double threshold = std::fmin(std::ldexp(1.0e-40, -k), 0x1p-54 * d);
    const double r = 1.0 / d;
    const double crossSq = crossVec.NormSq();
    if (crossSq > 0.0 && crossSq < DBL_MIN) {
        // Copies of nearly parallel or opposite vectors: the cross product's
        // square is subnormal, so Norm() would keep few digits and the axis
        // would not be of unit length. Its length is taken on a copy scaled
        // by 2^600, exactly, and the axis is that copy normalised.
        VectorR3 axis = 0x1p600 * crossVec;
        const double m = axis.Norm();
        const double n = std::ldexp(m, -600);
        if (n < threshold) {
            return parallelTurn(from, to);
        }
        axis /= m;
        return RotationAxisCosSin((from ^ to) * r, n * r, axis);
    }
    const double n = std::sqrt(crossSq);
    if (n == 0.0 || n < threshold) {
        return parallelTurn(from, to);
    }
    crossVec /= n;
    return RotationAxisCosSin((from ^ to) * r, n * r, crossVec);
}

// A·B: entry (i, j) = (A.m_i1·B.m_1j + A.m_i2·B.m_2j) + A.m_i3·B.m_3j, rows 1
// and 2 of each column in lanes. All nine are formed before the result is
// built, so either operand may receive it.
template <class Map> inline Map productOf(const Matrix3x3& A, const Matrix3x3& B)
{
    const Lanes a1{A.m11, A.m21};
    const Lanes a2{A.m12, A.m22};
    const Lanes a3{A.m13, A.m23};
    const Lanes c1 = (a1 * B.m11 + a2 * B.m21) + a3 * B.m31;
    const Lanes c2 = (a1 * B.m12 + a2 * B.m22) + a3 * B.m32;
    const Lanes c3 = (a1 * B.m13 + a2 * B.m23) + a3 * B.m33;
    // clang-format off
    return Map(c1[0], c1[1], (A.m31 * B.m11 + A.m32 * B.m21) + A.m33 * B.m31,
               c2[0], c2[1], (A.m31 * B.m12 + A.m32 * B.m22) + A.m33 * B.m32,
               c3[0], c3[1], (A.m31 * B.m13 + A.m32 * B.m23) + A.m33 * B.m33);
    // clang-format on
}

LINEAR_LANE_CLONES LinearMapR3 linearProduct(const LinearMapR3& A, const LinearMapR3& B)
{
    return productOf<LinearMapR3>(A, B);
}

LINEAR_LANE_CLONES RotationMapR3 rotationProduct(const RotationMapR3& A, const RotationMapR3& B)
{
    return productOf<RotationMapR3>(A, B);
}

// A∘B row by row, in lanes over the columns: (m_i1, m_i2) and (m_i3, m_i4) of
// the result, from the rows of B (stored by rows, so a row's entries sit side
// by side). Lane m_i4 then adds A.m_i4; its partner adds -0.0, which leaves
// every value as it is (a zero keeps its sign), so each lane rounds as the
// formula of its entry.
LINEAR_LANE_CLONES AffineMapR3 affineProduct(const AffineMapR3& A, const AffineMapR3& B)
{
    const Lanes b1{B.m11, B.m12}, b1t{B.m13, B.m14};
    const Lanes b2{B.m21, B.m22}, b2t{B.m23, B.m24};
    const Lanes b3{B.m31, B.m32}, b3t{B.m33, B.m34};
    const Lanes r1 = (A.m11 * b1 + A.m12 * b2) + A.m13 * b3;
    const Lanes r1t = ((A.m11 * b1t + A.m12 * b2t) + A.m13 * b3t) + Lanes{-0.0, A.m14};
    const Lanes r2 = (A.m21 * b1 + A.m22 * b2) + A.m23 * b3;
    const Lanes r2t = ((A.m21 * b1t + A.m22 * b2t) + A.m23 * b3t) + Lanes{-0.0, A.m24};
    const Lanes r3 = (A.m31 * b1 + A.m32 * b2) + A.m33 * b3;
    const Lanes r3t = ((A.m31 * b1t + A.m32 * b2t) + A.m33 * b3t) + Lanes{-0.0, A.m34};
    return AffineMapR3(r1[0], r2[0], r3[0], r1[1], r2[1], r3[1], r1t[0], r2t[0], r3t[0], r1t[1],
                       r2t[1], r3t[1]);
}

} // namespace

LINEAR_CONSTANT_INITIALIZED const VectorR3 VectorR3::Zero;

void linear_exact::vectorR3IndexOutOfRange()
{
    LINEAR_ASSERT_FAIL("i < 3", "linearr3.cpp", linear_report::kVectorR3Index);
}

double VectorR3::MaxAbs() const
{
    double m = x > 0.0 ? x : -x;
    if (y > m) {
        m = y;
    } else if (-y > m) {
        m = -y;
    }
    if (z > m) {
        m = z;
    } else if (-z > m) {
        m = -z;
    }
    return m;
}

VectorR3& VectorR3::Rotate(double theta, const VectorR3& u)
{
    const double ct = linear_libm::cos(theta);
    const double st = linear_libm::sin(theta);
    const double d = (x * u.x + y * u.y) + z * u.z;
    const double px = d * u.x;
    const double py = d * u.y;
    const double pz = d * u.z;
    const double wx = x - px;
    const double wy = y - py;
    const double wz = z - pz;
    const double qx = u.y * wz - u.z * wy;
    const double qy = u.z * wx - u.x * wz;
    const double qz = u.x * wy - u.y * wx;
    x = (ct * wx + px) + st * qx;
    y = (ct * wy + py) + st * qy;
    z = (ct * wz + pz) + st * qz;
    return *this;
}

VectorR3& VectorR3::RotateUnitInDirection(const VectorR3& dir)
{
    const double lengthSq = dir.NormSq();
    if (lengthSq == 0.0) {
        return *this;
    }
    const double theta = std::sqrt(lengthSq);
    const double ct = linear_libm::cos(theta);
    const double st = linear_libm::sin(theta);
    const double r = 1.0 / theta;
    const VectorR3 dirUnit(dir.x * r, dir.y * r, dir.z * r);
    const VectorR3 turned(ct * x + st * dirUnit.x, ct * y + st * dirUnit.y,
                          ct * z + st * dirUnit.z);
    *this = turned;
    return *this;
}

void GetOrtho(const VectorR3& u, VectorR3& v)
{
    // Either choice has length at least sqrt(0.5) for a unit u.
    if (u.x > 0.5 || u.x < -0.5 || u.y > 0.5 || u.y < -0.5) {
        v.Set(u.y, -u.x, 0.0);
    } else {
        v.Set(0.0, u.z, -u.y);
    }
    v.Normalize();
}

void GetOrtho(const VectorR3& u, VectorR3& v, VectorR3& w)
{
    GetOrtho(u, v);
    w.Set(u);
    w *= v;
    w.Normalize();
}

std::ostream& operator<<(std::ostream& os, const VectorR3& v)
{
    return os << "<" << v.x << "," << v.y << "," << v.z << ">";
}

void Matrix3x3::operator*=(const Matrix3x3& B)
{
    double a1 = m11, a2 = m12, a3 = m13;
    m11 = (a1 * B.m11 + a2 * B.m21) + a3 * B.m31;
    m12 = (a1 * B.m12 + a2 * B.m22) + a3 * B.m32;
    m13 = (a1 * B.m13 + a2 * B.m23) + a3 * B.m33;

    // clang-format off
    a1 = m21; a2 = m22; a3 = m23;
    // clang-format on
    m21 = (a1 * B.m11 + a2 * B.m21) + a3 * B.m31;
    m22 = (a1 * B.m12 + a2 * B.m22) + a3 * B.m32;
    m23 = (a1 * B.m13 + a2 * B.m23) + a3 * B.m33;

    // clang-format off
    a1 = m31; a2 = m32; a3 = m33;
    // clang-format on
    m31 = (a1 * B.m11 + a2 * B.m21) + a3 * B.m31;
    m32 = (a1 * B.m12 + a2 * B.m22) + a3 * B.m32;
    m33 = (a1 * B.m13 + a2 * B.m23) + a3 * B.m33;
}

void Matrix3x3::RightMultiplyTranspose(const Matrix3x3& B)
{
    double a1 = m11, a2 = m12, a3 = m13;
    m11 = (a1 * B.m11 + a2 * B.m12) + a3 * B.m13;
    m12 = (a1 * B.m21 + a2 * B.m22) + a3 * B.m23;
    m13 = (a1 * B.m31 + a2 * B.m32) + a3 * B.m33;

    // clang-format off
    a1 = m21; a2 = m22; a3 = m23;
    // clang-format on
    m21 = (a1 * B.m11 + a2 * B.m12) + a3 * B.m13;
    m22 = (a1 * B.m21 + a2 * B.m22) + a3 * B.m23;
    m23 = (a1 * B.m31 + a2 * B.m32) + a3 * B.m33;

    // clang-format off
    a1 = m31; a2 = m32; a3 = m33;
    // clang-format on
    m31 = (a1 * B.m11 + a2 * B.m12) + a3 * B.m13;
    m32 = (a1 * B.m21 + a2 * B.m22) + a3 * B.m23;
    m33 = (a1 * B.m31 + a2 * B.m32) + a3 * B.m33;
}

void Matrix3x3::LeftMultiply(const Matrix3x3& B)
{
    double c1 = m11, c2 = m21, c3 = m31;
    m11 = (B.m11 * c1 + B.m12 * c2) + B.m13 * c3;
    m21 = (B.m21 * c1 + B.m22 * c2) + B.m23 * c3;
    m31 = (B.m31 * c1 + B.m32 * c2) + B.m33 * c3;

    // clang-format off
    c1 = m12; c2 = m22; c3 = m32;
    // clang-format on
    m12 = (B.m11 * c1 + B.m12 * c2) + B.m13 * c3;
    m22 = (B.m21 * c1 + B.m22 * c2) + B.m23 * c3;
    m32 = (B.m31 * c1 + B.m32 * c2) + B.m33 * c3;

    // clang-format off
    c1 = m13; c2 = m23; c3 = m33;
    // clang-format on
    m13 = (B.m11 * c1 + B.m12 * c2) + B.m13 * c3;
    m23 = (B.m21 * c1 + B.m22 * c2) + B.m23 * c3;
    m33 = (B.m31 * c1 + B.m32 * c2) + B.m33 * c3;
}

void Matrix3x3::LeftMultiplyTranspose(const Matrix3x3& B)
{
    double c1 = m11, c2 = m21, c3 = m31;
    m11 = (B.m11 * c1 + B.m21 * c2) + B.m31 * c3;
    m21 = (B.m12 * c1 + B.m22 * c2) + B.m32 * c3;
    m31 = (B.m13 * c1 + B.m23 * c2) + B.m33 * c3;

    // clang-format off
    c1 = m12; c2 = m22; c3 = m32;
    // clang-format on
    m12 = (B.m11 * c1 + B.m21 * c2) + B.m31 * c3;
    m22 = (B.m12 * c1 + B.m22 * c2) + B.m32 * c3;
    m32 = (B.m13 * c1 + B.m23 * c2) + B.m33 * c3;

    // clang-format off
    c1 = m13; c2 = m23; c3 = m33;
    // clang-format on
    m13 = (B.m11 * c1 + B.m21 * c2) + B.m31 * c3;
    m23 = (B.m12 * c1 + B.m22 * c2) + B.m32 * c3;
    m33 = (B.m13 * c1 + B.m23 * c2) + B.m33 * c3;
}

void Matrix3x3::CopyToFloats(float* out) const
{
    out[0] = static_cast<float>(m11);
    out[1] = static_cast<float>(m21);
    out[2] = static_cast<float>(m31);
    out[3] = static_cast<float>(m12);
    out[4] = static_cast<float>(m22);
    out[5] = static_cast<float>(m32);
    out[6] = static_cast<float>(m13);
    out[7] = static_cast<float>(m23);
    out[8] = static_cast<float>(m33);
}

std::ostream& operator<<(std::ostream& os, const Matrix3x3& M)
{
    os << " <" << M.m11 << ", " << M.m12 << ", " << M.m13 << ">\n";
    os << " <" << M.m21 << ", " << M.m22 << ", " << M.m23 << ">\n";
    os << " <" << M.m31 << ", " << M.m32 << ", " << M.m33 << ">\n";
    return os;
}

void LinearMapR3::InverseSymmetric(LinearMapR3& out) const
{
    // All cofactors come from the lower triangle before out (which may be this
    // map) is written.
    const double c11 = m22 * m33 - m32 * m32;
    const double c21 = m31 * m32 - m21 * m33;
    const double c22 = m11 * m33 - m31 * m31;
    const double c31 = m21 * m32 - m31 * m22;
    const double c32 = m31 * m21 - m11 * m32;
    const double c33 = m11 * m22 - m21 * m21;
    const double r = 1.0 / ((m11 * c11 + m21 * c21) + m31 * c31);
    out.m11 = c11 * r;
    out.m21 = out.m12 = c21 * r;
    out.m31 = out.m13 = c31 * r;
    out.m22 = c22 * r;
    out.m32 = out.m23 = c32 * r;
    out.m33 = c33 * r;
}

LinearMapR3 LinearMapR3::InverseSymmetric() const
{
    LinearMapR3 ret;
    InverseSymmetric(ret);
    return ret;
}

LinearMapR3& LinearMapR3::InvertSymmetric()
{
    InverseSymmetric(*this);
    return *this;
}

// S = Uᵀ·D·U with U unit upper triangular (u12, u13, u23) and D the pivots
// with reciprocals r1, r2, r3; writes S⁻¹ = U⁻¹·D⁻¹·U⁻ᵀ into out, each new
// value read back from out as soon as it is stored.
static void writeEliminationInverse(LinearMapR3& out, double r1, double r2, double r3, double u12,
                                    double u13, double u23)
{
    out.m33 = r3;
    out.m23 = out.m32 = (-u23) * r3;
    out.m22 = r2 - u23 * out.m23;
    const double w = u12 * u23 - u13;
    out.m13 = out.m31 = w * r3;
    const double q = u12 * r2;
    out.m12 = out.m21 = (-u23) * out.m13 - q;
    out.m11 = (u12 * q + r1) + w * out.m13;
}

void LinearMapR3::InversePositiveDefinite(LinearMapR3& out) const
{
    // clang-format off
    LINEARR3_ASSERT(m11>0.0, linear_report::kDefinitePivot1);
    // clang-format on
    const double r1 = 1.0 / m11;
    const double u12 = m12 * r1;
    const double u13 = m13 * r1;
    const double u22star = m22 - m12 * u12;
    const double u23star = m23 - m13 * u12;
    const double u33star = m33 - m13 * u13;
    // clang-format off
    LINEARR3_ASSERT(u22star>0.0, linear_report::kDefinitePivot2);
    // clang-format on
    const double r2 = 1.0 / u22star;
    const double u23 = u23star * r2;
    const double u33starstar = u33star - u23star * u23;
    // clang-format off
    LINEARR3_ASSERT(u33starstar>0.0, linear_report::kDefinitePivot3);
    // clang-format on
    const double r3 = 1.0 / u33starstar;

    writeEliminationInverse(out, r1, r2, r3, u12, u13, u23);
}

LinearMapR3 LinearMapR3::InversePositiveDefinite() const
{
    LinearMapR3 ret;
    InversePositiveDefinite(ret);
    return ret;
}

LinearMapR3& LinearMapR3::InvertPositiveDefinite()
{
    // clang-format off
    LINEARR3_ASSERT(m11>0.0, linear_report::kDefiniteInPlacePivot1);
    // clang-format on
    const double r1 = 1.0 / m11;
    const double u12 = m12 * r1;
    const double u13 = m13 * r1;
    const double u22star = m22 - m12 * u12;
    const double u23star = m23 - m12 * u13;
    const double u33star = m33 - m13 * u13;
    // clang-format off
    LINEARR3_ASSERT(u22star>0.0, linear_report::kDefiniteInPlacePivot2);
    // clang-format on
    const double r2 = 1.0 / u22star;
    const double u23 = u23star * r2;
    const double u33starstar = u33star - u23star * u23;
    // clang-format off
    LINEARR3_ASSERT(u33starstar>0.0, linear_report::kDefiniteInPlacePivot3);
    // clang-format on
    const double r3 = 1.0 / u33starstar;

    writeEliminationInverse(*this, r1, r2, r3, u12, u13, u23);
    return *this;
}

LinearMapR3& LinearMapR3::InvertPositiveSemidefinite()
{
    const double trace = (m11 + m22) + m33;
    // clang-format off
    LINEARR3_ASSERT(trace>=0.0, linear_report::kSemidefiniteTrace);
    // clang-format on
    const double epsilon = 1e-5 * trace;

    LINEARR3_ASSERT(m11 > -epsilon, linear_report::kSemidefinitePivot1);
    m11 = Max(epsilon, m11);
    const double r1 = 1.0 / m11;
    const double u12 = m12 * r1;
    const double u13 = m13 * r1;
    double u22star = m22 - m12 * u12;
    const double u23star = m23 - m12 * u13;
    const double u33star = m33 - m13 * u13;

    LINEARR3_ASSERT(u22star > -epsilon, linear_report::kSemidefinitePivot2);
    u22star = Max(epsilon, u22star);
    const double r2 = 1.0 / u22star;
    const double u23 = u23star * r2;
    double u33starstar = u33star - u23star * u23;

    // clang-format off
    LINEARR3_ASSERT(u33starstar > - epsilon, linear_report::kSemidefinitePivot3);
    // clang-format on
    u33starstar = Max(epsilon, u33starstar);
    const double r3 = 1.0 / u33starstar;

    writeEliminationInverse(*this, r1, r2, r3, u12, u13, u23);
    return *this;
}

LinearMapR3 linear_exact::compiledProduct(const LinearMapR3& A, const LinearMapR3& B)
{
    return linearProduct(A, B);
}

RotationMapR3 linear_exact::compiledProduct(const RotationMapR3& A, const RotationMapR3& B)
{
    return rotationProduct(A, B);
}

LINEAR_CONSTANT_INITIALIZED const RotationMapR3 RotationMapR3::Identity;

RotationMapR3& RotationMapR3::SetRotate(const VectorR3& u, double theta)
{
    // clang-format off
    LINEARR3_ASSERT(fabs(u.NormSq()-1.0)<2.0e-6, linear_report::kRotationUnitAxis);
    // clang-format on
    const double cs = linear_libm::cos(theta);
    const double sn = linear_libm::sin(theta);
    const RotationEntries e = rotationEntries(u, sn, cs);
    Set(e.m11, e.m21, e.m31, e.m12, e.m22, e.m32, e.m13, e.m23, e.m33);
    return *this;
}

RotationMapR3& RotationMapR3::SetRotate(const VectorR3& u, double sn, double cs)
{
    // clang-format off
    LINEARR3_ASSERT(fabs(u.NormSq()-1.0)<2.0e-6, linear_report::kRotationSinCosAxis);
    // clang-format on
    const RotationEntries e = rotationEntries(u, sn, cs);
    Set(e.m11, e.m21, e.m31, e.m12, e.m22, e.m32, e.m13, e.m23, e.m33);
    return *this;
}

RotationMapR3& RotationMapR3::SetRotateYThenX(double a, double b)
{
    const double sa = linear_libm::sin(a);
    const double ca = linear_libm::cos(a);
    const double sb = linear_libm::sin(b);
    const double cb = linear_libm::cos(b);
    m11 = ca;
    m21 = sa * sb;
    m31 = (-sa) * cb;
    m12 = 0.0;
    m22 = cb;
    m32 = sb;
    m13 = sa;
    m23 = (-ca) * sb;
    m33 = ca * cb;
    return *this;
}

RotationMapR3& RotationMapR3::ReNormalize()
{
    reNormalizeEntries(*this);
    return *this;
}

double RotationMapR3::RotationAngle() const
{
    const double tr = ((m11 + m22) + m33) - 1.0;
    const double y = std::sqrt((Square(m32 - m23) + Square(m13 - m31)) + Square(m21 - m12));
    return linear_libm::atan2(y, tr);
}

bool RotationMapR3::RotationAxisAndAngle(VectorR3& u, double& theta) const
{
    const double tr = ((m11 + m22) + m33) - 1.0;
    const double y = std::sqrt((Square(m32 - m23) + Square(m13 - m31)) + Square(m21 - m12));
    if (y == 0.0) {
        // A symmetric rotation is the identity or a half-turn; only the
        // half-turn has an axis to read.
        if (tr < 0.0) {
            u = halfTurnAxis(*this);
            theta = Pi;
            return true;
        }
        if (std::isnan(tr)) {
            u.Set(tr, tr, tr);
            theta = tr;
            return false;
        }
        u.SetUnitY();
        theta = 0.0;
        return false;
    }
    u.Set(m32 - m23, m13 - m31, m21 - m12);
    u /= y;
    theta = linear_libm::atan2(y, tr);
    return true;
}

namespace {

// An axis of finite, non-zero components whose squared length n would
// overflow or fall below the normal range, scaled by a power of two that
// brings its largest component into [0.5, 1); any other axis as it is.
VectorR3 axisInRange(const VectorR3& a, double n)
{
    if (n >= DBL_MIN && n <= DBL_MAX) {
        return a;
    }
    const double m = std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)), std::fabs(a.z));
    if (!(m > 0.0 && m <= DBL_MAX) || std::isnan(n)) {
        return a;
    }
    int e = 0;
    std::frexp(m, &e);
    return VectorR3(std::ldexp(a.x, -e), std::ldexp(a.y, -e), std::ldexp(a.z, -e));
}

} // namespace

linear_exact::CosSin linear_exact::compiledCosSin(double theta)
{
    return CosSin{linear_libm::cos(theta), linear_libm::sin(theta)};
}

RotationMapR3 linear_exact::compiledAxisRotation(const VectorR3& axis, double theta)
{
    const double c = linear_libm::cos(theta);
    const double s = linear_libm::sin(theta);
    const VectorR3 a = axisInRange(axis, (axis.x * axis.x + axis.y * axis.y) + axis.z * axis.z);
    const double r = 1.0 / std::sqrt((a.x * a.x + a.y * a.y) + a.z * a.z);
    const double x = a.x * r;
    const double y = a.y * r;
    const double z = a.z * r;
    const double t = 1.0 - c;
    const double tx = t * x;
    const double ty = t * y;
    const double tz = t * z;
    // clang-format off
    return RotationMapR3(tx * x + c,     tx * y + s * z, tx * z - s * y,
                         ty * x - s * z, ty * y + c,     ty * z + s * x,
                         tz * x + s * y, tz * y - s * x, tz * z + c);
    // clang-format on
}

LINEAR_FLATTEN RotationMapR3 RotationAxisAngle(double theta, const VectorR3& u)
{
    RotationMapR3 ret;
    ret.SetRotate(u, theta);
    return ret;
}

LINEAR_FLATTEN RotationMapR3 RotationAxisCosSin(double cs, double sn, const VectorR3& u)
{
    RotationMapR3 ret;
    ret.SetRotate(u, sn, cs);
    return ret;
}

LINEAR_FLATTEN RotationMapR3 linear_exact::compiledRotateToMap(const VectorR3& fromVec,
                                                               const VectorR3& toVec)
{
    VectorR3 crossVec = fromVec;
    crossVec *= toVec;
    const double n = crossVec.Norm();
    const double dot = fromVec ^ toVec;
    // Written so that a NaN n takes the main path (and fails in SetRotate).
    if (n <= 1.0e-40) {
        if (dot > 0.0) {
            return RotationMapR3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
        }
        GetOrtho(toVec, crossVec);
        return RotationAxisCosSin(dot, n, crossVec);
    }
    crossVec /= n;
    return RotationAxisCosSin(dot, n, crossVec);
}

LINEAR_FLATTEN RotationMapR3 linear_exact::compiledRotateToMapAnyLength(const VectorR3& fromVec,
                                                                        const VectorR3& toVec)
{
    const double fromSq = fromVec.NormSq();
    const double toSq = toVec.NormSq();
    if (!(withinRotateToRange(fromSq) && withinRotateToRange(toSq)) && finiteNonZero(fromVec) &&
        finiteNonZero(toVec)) {
        return rotateToScaled(fromVec, toVec);
    }
    VectorR3 crossVec = fromVec;
    crossVec *= toVec;
    const double n = crossVec.Norm();
    if (n < 1.0e-40) {
        return parallelTurn(fromVec, toVec);
    }
    crossVec /= n;
    const double d = std::sqrt(fromSq * toSq);
    const double r = 1.0 / d;
    const double sn = n * r;
    const double cs = (fromVec ^ toVec) * r;
    return RotationAxisCosSin(cs, sn, crossVec);
}

AffineMapR3::AffineMapR3(double a1, double a2, double a3, double a4, double a5, double a6,
                         double a7, double a8, double a9, double a10, double a11, double a12)
{
    // clang-format off
    m11 = a1; m21 = a2; m31 = a3;
    m12 = a4; m22 = a5; m32 = a6;
    m13 = a7; m23 = a8; m33 = a9;
    m14 = a10; m24 = a11; m34 = a12;
    // clang-format on
}

AffineMapR3& AffineMapR3::SetIdentity()
{
    // clang-format off
    m11 = 1.0; m12 = 0.0; m13 = 0.0;
    m21 = 0.0; m22 = 1.0; m23 = 0.0;
    m31 = 0.0; m32 = 0.0; m33 = 1.0;
    m14 = 0.0; m24 = 0.0; m34 = 0.0;
    // clang-format on
    return *this;
}

AffineMapR3& AffineMapR3::SetTranslation(const VectorR3& t)
{
    m14 = t.x;
    m24 = t.y;
    m34 = t.z;
    return *this;
}

void AffineMapR3::CopyLinearPartToFloats(float* out) const
{
    LinearMapR3(m11, m21, m31, m12, m22, m32, m13, m23, m33).CopyToFloats(out);
}

void AffineMapR3::SetLinearPart(double a1, double a2, double a3, double a4, double a5, double a6,
                                double a7, double a8, double a9)
{
    // clang-format off
    m11 = a1; m21 = a2; m31 = a3;
    m12 = a4; m22 = a5; m32 = a6;
    m13 = a7; m23 = a8; m33 = a9;
    // clang-format on
}

namespace linear_exact {

void compiledMultiplyInPlace(AffineMapR3& A, const AffineMapR3& B)
{
    const double a11 = A.m11, a12 = A.m12, a13 = A.m13;
    const double a21 = A.m21, a22 = A.m22, a23 = A.m23;
    const double a31 = A.m31, a32 = A.m32, a33 = A.m33;

    A.m14 = ((a11 * B.m14 + a12 * B.m24) + a13 * B.m34) + A.m14;
    A.m24 = ((a21 * B.m14 + a22 * B.m24) + a23 * B.m34) + A.m24;
    A.m34 = ((a31 * B.m14 + a32 * B.m24) + a33 * B.m34) + A.m34;

    A.m13 = (a11 * B.m13 + a12 * B.m23) + a13 * B.m33;
    A.m11 = (a11 * B.m11 + a12 * B.m21) + a13 * B.m31;
    A.m12 = (a11 * B.m12 + a12 * B.m22) + a13 * B.m32;

    A.m23 = (a21 * B.m13 + a22 * B.m23) + a23 * B.m33;
    A.m21 = (a21 * B.m11 + a22 * B.m21) + a23 * B.m31;
    A.m22 = (a21 * B.m12 + a22 * B.m22) + a23 * B.m32;

    A.m33 = (a31 * B.m13 + a32 * B.m23) + a33 * B.m33;
    A.m31 = (a31 * B.m11 + a32 * B.m21) + a33 * B.m31;
    A.m32 = (a31 * B.m12 + a32 * B.m22) + a33 * B.m32;
}

} // namespace linear_exact

AffineMapR3 AffineMapR3::Inverse() const
{
    AffineMapR3 ret(*this);
    ret.Invert();
    return ret;
}

AffineMapR3& AffineMapR3::Invert()
{
    const double C11 = m22 * m33 - m23 * m32;
    const double C12 = m31 * m23 - m21 * m33;
    const double C13 = m21 * m32 - m31 * m22;
    const double det = (m11 * C11 + m12 * C12) + m13 * C13;
    const double r = 1.0 / det;
    const double n11 = C11 * r;
    const double n12 = (m32 * m13 - m12 * m33) * r;
    const double n13 = (m12 * m23 - m22 * m13) * r;
    const double n21 = C12 * r;
    const double n22 = (m11 * m33 - m31 * m13) * r;
    const double n23 = (m21 * m13 - m11 * m23) * r;
    const double n31 = C13 * r;
    const double n32 = (m31 * m12 - m11 * m32) * r;
    const double n33 = (m11 * m22 - m21 * m12) * r;
    const double t1 = m14, t2 = m24, t3 = m34;
    // clang-format off
    m11 = n11; m12 = n12; m13 = n13;
    m21 = n21; m22 = n22; m23 = n23;
    m31 = n31; m32 = n32; m33 = n33;
    // clang-format on
    m14 = -((n11 * t1 + n12 * t2) + n13 * t3);
    m24 = -((n21 * t1 + n22 * t2) + n23 * t3);
    m34 = -((n31 * t1 + n32 * t2) + n33 * t3);
    return *this;
}

AffineMapR3& AffineMapR3::SetRotate(const VectorR3& u, double theta)
{
    // clang-format off
    LINEARR3_ASSERT(fabs(u.NormSq()-1.0)<2.0e-6, linear_report::kAffineUnitAxis);
    // clang-format on
    const double cs = linear_libm::cos(theta);
    const double sn = linear_libm::sin(theta);
    const RotationEntries e = rotationEntries(u, sn, cs);
    SetLinearPart(e.m11, e.m21, e.m31, e.m12, e.m22, e.m32, e.m13, e.m23, e.m33);
    return *this;
}

AffineMapR3& AffineMapR3::SetRotate(const VectorR3& u, double sn, double cs)
{
    // clang-format off
    LINEARR3_ASSERT(fabs(u.NormSq()-1.0)<2.0e-6, linear_report::kAffineSinCosAxis);
    // clang-format on
    const RotationEntries e = rotationEntries(u, sn, cs);
    SetLinearPart(e.m11, e.m21, e.m31, e.m12, e.m22, e.m32, e.m13, e.m23, e.m33);
    return *this;
}

AffineMapR3& AffineMapR3::ReNormalize()
{
    reNormalizeEntries(*this);
    return *this;
}

bool AffineMapR3::GetScrewMotion(VectorR3& point, VectorR3& direction, double& slide,
                                 double& angle) const
{
    const double a = ((m11 + m22) + m33) - 1.0; // 2·cos θ
    const double dx = m32 - m23;
    const double dy = m13 - m31;
    const double dz = m21 - m12;
    const double b = std::sqrt((Square(dx) + Square(dy)) + Square(dz)); // 2·sin θ

    if (b == 0.0 && a < 0.0) {
        // A half-turn: the linear part is symmetric and carries its axis in
        // (L + I)/2. cot(π/2) = 0, so the point is half the translation's
        // part perpendicular to the axis.
        direction = halfTurnAxis(*this);
        angle = Pi;
        point.Set(m14, m24, m34);
        slide = point ^ direction;
        VectorR3 temp = direction;
        temp *= slide;
        point -= temp;
        point *= 0.5;
        return true;
    }

    if (b == 0.0) {
        const double s = (m14 * m14 + m24 * m24) + m34 * m34;
        if (s > 0.0) {
            const double n = std::sqrt(s);
            direction.Set(m14, m24, m34);
            direction /= n;
            slide = n;
        } else {
            direction.Set(1.0, 0.0, 0.0);
            slide = 0.0;
        }
        point.SetZero();
        angle = 0.0;
        return false;
    }

    direction.Set(m32 - m23, m13 - m31, m21 - m12);
    direction /= b;
    angle = linear_libm::atan2(b, a);
    point.Set(m14, m24, m34);
    slide = point ^ direction;
    VectorR3 temp = direction;
    temp *= slide;
    point -= temp; // the part of t perpendicular to the axis
    temp.Set(direction);
    temp *= point; // direction × point
    temp /= linear_libm::tan(angle / 2.0);
    point += temp;
    point *= 0.5;
    return true;
}

AffineMapR3 linear_exact::compiledProduct(const AffineMapR3& A, const AffineMapR3& B)
{
    return affineProduct(A, B);
}

AffineMapR3 operator*(const AffineMapR3& A, const LinearMapR3& M)
{
    const double p11 = (A.m11 * M.m11 + A.m12 * M.m21) + A.m13 * M.m31;
    const double p21 = (A.m21 * M.m11 + A.m22 * M.m21) + A.m23 * M.m31;
    const double p31 = (A.m31 * M.m11 + A.m32 * M.m21) + A.m33 * M.m31;
    const double p12 = (A.m11 * M.m12 + A.m12 * M.m22) + A.m13 * M.m32;
    const double p22 = (A.m21 * M.m12 + A.m22 * M.m22) + A.m23 * M.m32;
    const double p32 = (A.m31 * M.m12 + A.m32 * M.m22) + A.m33 * M.m32;
    const double p13 = (A.m11 * M.m13 + A.m12 * M.m23) + A.m13 * M.m33;
    const double p23 = (A.m21 * M.m13 + A.m22 * M.m23) + A.m23 * M.m33;
    const double p33 = (A.m31 * M.m13 + A.m32 * M.m23) + A.m33 * M.m33;
    return AffineMapR3(p11, p21, p31, p12, p22, p32, p13, p23, p33, A.m14, A.m24, A.m34);
}

AffineMapR3 operator*(const LinearMapR3& M, const AffineMapR3& B)
{
    const double p11 = (M.m11 * B.m11 + M.m12 * B.m21) + M.m13 * B.m31;
    const double p21 = (M.m21 * B.m11 + M.m22 * B.m21) + M.m23 * B.m31;
    const double p31 = (M.m31 * B.m11 + M.m32 * B.m21) + M.m33 * B.m31;
    const double p12 = (M.m11 * B.m12 + M.m12 * B.m22) + M.m13 * B.m32;
    const double p22 = (M.m21 * B.m12 + M.m22 * B.m22) + M.m23 * B.m32;
    const double p32 = (M.m31 * B.m12 + M.m32 * B.m22) + M.m33 * B.m32;
    const double p13 = (M.m11 * B.m13 + M.m12 * B.m23) + M.m13 * B.m33;
    const double p23 = (M.m21 * B.m13 + M.m22 * B.m23) + M.m23 * B.m33;
    const double p33 = (M.m31 * B.m13 + M.m32 * B.m23) + M.m33 * B.m33;
    const double p14 = (M.m11 * B.m14 + M.m12 * B.m24) + M.m13 * B.m34;
    const double p24 = (M.m21 * B.m14 + M.m22 * B.m24) + M.m23 * B.m34;
    const double p34 = (M.m31 * B.m14 + M.m32 * B.m24) + M.m33 * B.m34;
    return AffineMapR3(p11, p21, p31, p12, p22, p32, p13, p23, p33, p14, p24, p34);
}

std::ostream& operator<<(std::ostream& os, const AffineMapR3& A)
{
    os << " <" << A.m11 << ", " << A.m12 << ", " << A.m13 << "; " << A.m14 << ">\n";
    os << " <" << A.m21 << ", " << A.m22 << ", " << A.m23 << "; " << A.m24 << ">\n";
    os << " <" << A.m31 << ", " << A.m32 << ", " << A.m33 << "; " << A.m34 << ">\n";
    return os;
}

} // namespace varnolo
