#pragma once

// Three-dimensional linear algebra in double precision: vectors, 3x3 maps
// acting on column vectors, affine maps and rotations.
//
// Most operations that sum products live in linearr3.cpp, which is compiled
// without contraction of a*b+c, so their results are the same on every
// compiler and flag set. What is inline here forms every product through
// linear_exact::product, which no compiler can fuse into a sum: neither into
// a sum of the operation's own, nor, once inlined, into the program's sum
// that receives its result (a + s * b, Cross(u, v) - s * w); so it cannot
// change however the including program is compiled.

#include "linear_exact.h"

#include <cmath>
#include <cstring>
#include <iosfwd>
#include <type_traits>
#include <utility>

namespace varnolo {

class VectorR3;
class Matrix3x3;
class LinearMapR3;
class RotationMapR3;
class AffineMapR3;

namespace linear_exact {
/// Reports an index of a VectorR3 outside 0 to 2 as a failed check of the
/// library (report number 140) and aborts.
[[noreturn]] void vectorR3IndexOutOfRange();

/// i as an unsigned number, a negative i wrapping to one far above 2; the
/// report if it is not 0, 1 or 2.
template <class Index> inline unsigned long long checkedIndexR3(Index i)
{
    const unsigned long long k = static_cast<unsigned long long>(i);
    if (k > 2) {
        vectorR3IndexOutOfRange();
    }
    return k;
}
} // namespace linear_exact

/// A point or direction of space: exactly the three doubles x, y, z, in that
/// order. Setters and compound operators return the vector, so calls chain.
class VectorR3 {
public:
    /// The components.
    /// @{
    double x, y, z;
    /// @}

    /// (0, 0, 0).
    static const VectorR3 Zero;

    /// (0, 0, 0).
    constexpr VectorR3() : x(0.0), y(0.0), z(0.0) {}
    /// (xVal, yVal, zVal).
    constexpr VectorR3(double xVal, double yVal, double zVal) : x(xVal), y(yVal), z(zVal) {}

    /// Becomes (xVal, yVal, zVal); returns the vector.
    VectorR3& Set(double xVal, double yVal, double zVal)
    {
        x = xVal;
        y = yVal;
        z = zVal;
        return *this;
    }
    /// Becomes a copy of v; returns the vector.
    VectorR3& Set(const VectorR3& v)
    {
        x = v.x;
        y = v.y;
        z = v.z;
        return *this;
    }
    /// (0, 0, 0).
    VectorR3& SetZero()
    {
        x = 0.0;
        y = 0.0;
        z = 0.0;
        return *this;
    }
    /// (1, 0, 0).
    VectorR3& SetUnitX()
    {
        x = 1.0;
        y = 0.0;
        z = 0.0;
        return *this;
    }
    /// (0, 1, 0).
    VectorR3& SetUnitY()
    {
        x = 0.0;
        y = 1.0;
        z = 0.0;
        return *this;
    }
    /// (0, 0, 1).
    VectorR3& SetUnitZ()
    {
        x = 0.0;
        y = 0.0;
        z = 1.0;
        return *this;
    }

    /// x, y or z for i = 0, 1 or 2, of any integer type (so that neither an
    /// int nor a std::size_t index converts, and -Wconversion stays quiet).
    /// Any other i, negative ones included, fails the library's check "i < 3"
    /// (report number 140) and aborts, also under NDEBUG: an index past z
    /// would read or overwrite whatever lies beside the vector.
    /// @{
    template <class Index, class = typename std::enable_if<std::is_integral<Index>::value>::type>
    double& operator[](Index i)
    {
        const unsigned long long k = linear_exact::checkedIndexR3(i);
        return k == 0 ? x : (k == 1 ? y : z);
    }
    template <class Index, class = typename std::enable_if<std::is_integral<Index>::value>::type>
    const double& operator[](Index i) const
    {
        const unsigned long long k = linear_exact::checkedIndexR3(i);
        return k == 0 ? x : (k == 1 ? y : z);
    }
    /// @}

    /// Adds v component by component, each sum rounded once.
    VectorR3& operator+=(const VectorR3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    /// Subtracts v component by component, each difference rounded once.
    VectorR3& operator-=(const VectorR3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    /// Multiplies each component by s, each product rounded on its own.
    VectorR3& operator*=(double s)
    {
        using linear_exact::product;
        x = product(x, s);
        y = product(y, s);
        z = product(z, s);
        return *this;
    }
    /// Multiplies by the reciprocal 1/s, computed once; so the last bit may
    /// differ from dividing each component. s = 0 gives infinities or NaNs.
    VectorR3& operator/=(double s)
    {
        using linear_exact::product;
        const double r = 1.0 / s;
        x = product(x, r);
        y = product(y, r);
        z = product(z, r);
        return *this;
    }
    /// Becomes the cross product this × v. The components of v are read after
    /// this->x (and then this->y) have been replaced, so v *= v is not zero:
    /// (x, y, z) becomes (0, -x·z, -x·x·z). Cross(u, v) is the value form,
    /// which also takes equal operands.
    VectorR3& operator*=(const VectorR3& v)
    {
        LINEAR_EXACT_SUMS
        using linear_exact::product;
        const double oldX = x;
        const double oldY = y;
        x = product(y, v.z) - product(z, v.y);
        y = product(z, v.x) - product(oldX, v.z);
        z = product(oldX, v.y) - product(oldY, v.x);
        return *this;
    }

    /// Divides by Norm() as operator/= does, where NormSq() is a normal
    /// number. Otherwise the vector is first multiplied by 2^-600 (NormSq()
    /// above the largest double) or 2^600 (below the smallest normal one, or
    /// a NaN), exactly, and its NormSq() taken again: a finite non-zero vector
    /// then comes out of unit length, with the bits of the same direction at
    /// ordinary length where its components are of like magnitude. The zero vector
    /// becomes NaNs; a NaN or infinite component gives what dividing by
    /// Norm() gives.
    VectorR3& Normalize()
    {
        using linear_exact::product;
        double normSq = NormSq();
        if (!(normSq >= 0x1p-1022 && normSq <= 0x1.fffffffffffffp+1023)) {
            const double s = normSq > 1.0 ? 0x1p-600 : 0x1p600;
            x = product(x, s);
            y = product(y, s);
            z = product(z, s);
            normSq = NormSq();
        }
        return *this /= std::sqrt(normSq);
    }

    /// Squared length, (x·x + y·y) + z·z.
    double NormSq() const
    {
        LINEAR_EXACT_SUMS
        using linear_exact::product;
        return (product(x, x) + product(y, y)) + product(z, z);
    }
    /// Length: the square root of NormSq().
    double Norm() const { return std::sqrt(NormSq()); }
    /// The largest of |x|, |y|, |z|. A NaN x gives NaN; a NaN y or z is passed over.
    double MaxAbs() const;

    /// Turns the vector about the unit axis u through theta radians, right-handed
    /// (counter-clockwise seen from the tip of u); returns the vector. The axis is
    /// not checked: a zero axis scales the vector by cos theta.
    VectorR3& Rotate(double theta, const VectorR3& u);
    /// Moves a unit vector along the great circle leaving it towards dir, through
    /// the angle |dir| radians; returns the vector. dir = 0 leaves it untouched.
    /// dir is meant to be perpendicular to the vector; nothing checks that.
    VectorR3& RotateUnitInDirection(const VectorR3& dir);
};

/// Componentwise u + v.
inline VectorR3 operator+(const VectorR3& u, const VectorR3& v)
{
    return VectorR3(u.x + v.x, u.y + v.y, u.z + v.z);
}

/// Componentwise u - v.
inline VectorR3 operator-(const VectorR3& u, const VectorR3& v)
{
    return VectorR3(u.x - v.x, u.y - v.y, u.z - v.z);
}

/// Every component negated, so zero components become -0.
inline VectorR3 operator-(const VectorR3& v)
{
    return VectorR3(-v.x, -v.y, -v.z);
}

/// Each component of v times s.
inline VectorR3 operator*(double s, const VectorR3& v)
{
    using linear_exact::product;
    return VectorR3(product(s, v.x), product(s, v.y), product(s, v.z));
}

/// The same bits as s * v.
inline VectorR3 operator*(const VectorR3& v, double s)
{
    return s * v;
}

/// u times the reciprocal 1/s, computed once.
inline VectorR3 operator/(const VectorR3& u, double s)
{
    using linear_exact::product;
    const double r = 1.0 / s;
    return VectorR3(product(u.x, r), product(u.y, r), product(u.z, r));
}

/// The dot product, (u.x·v.x + u.y·v.y) + u.z·v.z.
inline double operator^(const VectorR3& u, const VectorR3& v)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    return (product(u.x, v.x) + product(u.y, v.y)) + product(u.z, v.z);
}

/// The dot product under a name, the same bits as u ^ v (whose precedence is
/// below that of the comparisons: u ^ v > 0 does not compile).
inline double Dot(const VectorR3& u, const VectorR3& v)
{
    return u ^ v;
}

/// The cross product u × v: (u.y·v.z - u.z·v.y, u.z·v.x - u.x·v.z,
/// u.x·v.y - u.y·v.x), each difference of two products rounded on their own.
/// The same bits as u *= v for distinct operands; Cross(v, v) is zero unless
/// a product overflows (infinities and NaNs follow the ordinary rules).
inline VectorR3 Cross(const VectorR3& u, const VectorR3& v)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    return VectorR3(product(u.y, v.z) - product(u.z, v.y), product(u.z, v.x) - product(u.x, v.z),
                    product(u.x, v.y) - product(u.y, v.x));
}

/// Component by component, u.x < v.x ? u.x : v.x and so on: on a tie or a
/// NaN the component of v, so Min((+0, 1, NaN), (-0, NaN, 1)) is (-0, NaN, 1).
/// glm::min(v, u) gives the same bits (GLM returns its first operand there).
inline VectorR3 Min(const VectorR3& u, const VectorR3& v)
{
    return VectorR3(u.x < v.x ? u.x : v.x, u.y < v.y ? u.y : v.y, u.z < v.z ? u.z : v.z);
}

/// Component by component, u.x > v.x ? u.x : v.x and so on, the scalar Max of
/// math_constants.h: on a tie or a NaN the component of v, so
/// Max((-0, 1, NaN), (+0, NaN, 1)) is (+0, NaN, 1). glm::max(v, u) gives the
/// same bits.
inline VectorR3 Max(const VectorR3& u, const VectorR3& v)
{
    return VectorR3(u.x > v.x ? u.x : v.x, u.y > v.y ? u.y : v.y, u.z > v.z ? u.z : v.z);
}

namespace linear_exact {
/// The comparisons of Min and Max: a < b ? a : b and a > b ? a : b, so that
/// a tie or a NaN gives b.
/// @{
inline double lesser(double a, double b)
{
    return a < b ? a : b;
}
inline double greater(double a, double b)
{
    return a > b ? a : b;
}
/// @}
/// f of each pair of components. Clamp applies the comparisons through it:
/// g++ 12 vectorises a loop of Clamp so written (as it does GLM's), and not
/// one of the same comparisons written out.
inline VectorR3 componentwise(double (*f)(double, double), const VectorR3& u, const VectorR3& v)
{
    return VectorR3(f(u.x, v.x), f(u.y, v.y), f(u.z, v.z));
}
} // namespace linear_exact

/// Min(hi, Max(lo, v)): each component m = lo > v ? lo : v, then
/// hi < m ? hi : m. A NaN component of v stays NaN; a NaN bound is passed
/// over (it leaves v's component, or Max(lo, v)'s); lo above hi gives hi. The
/// same bits as glm::clamp(v, lo, hi), NaNs and signed zeros included.
inline VectorR3 Clamp(const VectorR3& v, const VectorR3& lo, const VectorR3& hi)
{
    using linear_exact::componentwise;
    return componentwise(linear_exact::lesser, hi, componentwise(linear_exact::greater, lo, v));
}

/// (1 - t)·a + t·b component by component: s = 1 - t once, then s·a.x + t·b.x,
/// each product rounded on its own (glm::mix's arithmetic). t = 0 gives a and
/// t = 1 gives b exactly where the other endpoint is finite, but for the sign
/// of a zero component (+0 where the two zeros differ in sign). An infinite
/// component gives NaN where its weight is 0 (a's at t = 1, b's at t = 0), a
/// NaN component NaN at every t. t outside [0, 1] extrapolates.
inline VectorR3 Lerp(const VectorR3& a, const VectorR3& b, double t)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const double s = 1.0 - t;
    return VectorR3(product(s, a.x) + product(t, b.x), product(s, a.y) + product(t, b.y),
                    product(s, a.z) + product(t, b.z));
}

/// Component by component: -0 equals 0, and a vector with a NaN component
/// equals nothing, itself included.
inline bool operator==(const VectorR3& u, const VectorR3& v)
{
    return u.x == v.x && u.y == v.y && u.z == v.z;
}

/// The negation of ==.
inline bool operator!=(const VectorR3& u, const VectorR3& v)
{
    return !(u == v);
}

/// Writes into v a unit vector perpendicular to u. The zero vector gives NaNs.
void GetOrtho(const VectorR3& u, VectorR3& v);
/// For a unit u, writes into v and w the unit vectors that make (u, v, w) a
/// right-handed orthonormal frame (v as the two-argument form, w = u × v).
void GetOrtho(const VectorR3& u, VectorR3& v, VectorR3& w);

/// "<x,y,z>" with no spaces and no line end, each component in the stream's
/// own precision and format.
std::ostream& operator<<(std::ostream& os, const VectorR3& v);

/// Storage shared by the 3x3 maps: exactly nine doubles by columns, entry mij
/// in row i and column j, so &m11 is the address of nine doubles in column
/// order. Setters and in-place products return nothing.
class Matrix3x3 {
public:
    /// The entries, column by column: mij is in row i and column j.
    /// @{
    double m11, m21, m31;
    double m12, m22, m32;
    double m13, m23, m33;
    /// @}

    /// Leaves the entries unset.
    Matrix3x3() = default;
    /// The entries in column order: a1..a3 are column 1, a4..a6 column 2, a7..a9 column 3.
    constexpr Matrix3x3(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                        double a8, double a9)
        : m11(a1), m21(a2), m31(a3), m12(a4), m22(a5), m32(a6), m13(a7), m23(a8), m33(a9)
    {
    }

    /// The same as the nine-entry constructor.
    void Set(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
             double a9)
    {
        m11 = a1;
        m21 = a2;
        m31 = a3;
        m12 = a4;
        m22 = a5;
        m32 = a6;
        m13 = a7;
        m23 = a8;
        m33 = a9;
    }
    /// Every entry 0.
    void SetZero() { Set(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0); }
    /// The diagonal 1, every other entry 0.
    void SetIdentity() { Set(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0); }

    /// Writes the nine entries to out[0..8] in column order, rounded to float:
    /// the layout glUniformMatrix3fv takes with transpose false. Values beyond
    /// the range of float become infinities.
    void CopyToFloats(float* out) const;

    /// Expanded along row 1 from the three minors of rows 2 and 3.
    double Determinant() const
    {
        LINEAR_EXACT_SUMS
        using linear_exact::product;
        const double c1 = product(m22, m33) - product(m23, m32);
        const double c2 = product(m21, m33) - product(m31, m23);
        const double c3 = product(m21, m32) - product(m31, m22);
        return (product(c1, m11) - product(c2, m12)) + product(c3, m13);
    }

    /// The in-place products work through the map a row or a column at a time,
    /// so B must be another object: this *= *this does not give the square.
    /// The map becomes this·B (B applied first).
    void operator*=(const Matrix3x3& B);
    /// The map becomes B·this.
    void LeftMultiply(const Matrix3x3& B);
    /// The map becomes Bᵀ·this.
    void LeftMultiplyTranspose(const Matrix3x3& B);
    /// The map becomes this·Bᵀ.
    void RightMultiplyTranspose(const Matrix3x3& B);

    /// Transposes in place: swaps m21 with m12, m31 with m13, m32 with m23.
    void Transpose()
    {
        std::swap(m21, m12);
        std::swap(m31, m13);
        std::swap(m32, m23);
    }
};

/// The vector A·v, for every 3x3 map (LinearMapR3, RotationMapR3): component
/// i is (m_i1·v.x + m_i2·v.y) + m_i3·v.z, each product rounded on its own.
/// Infinities and NaNs follow the ordinary rules (0·∞ is a NaN).
inline VectorR3 operator*(const Matrix3x3& A, const VectorR3& v)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    return VectorR3((product(A.m11, v.x) + product(A.m12, v.y)) + product(A.m13, v.z),
                    (product(A.m21, v.x) + product(A.m22, v.y)) + product(A.m23, v.z),
                    (product(A.m31, v.x) + product(A.m32, v.y)) + product(A.m33, v.z));
}

/// The vector Aᵀ·v without forming the transpose; for a rotation, the inverse
/// rotation applied to v. Component j is (m_1j·v.x + m_2j·v.y) + m_3j·v.z, each
/// product rounded on its own; special values as for A * v.
inline VectorR3 TransposeTimes(const Matrix3x3& A, const VectorR3& v);

/// Three lines " <m11, m12, m13>\n", " <m21, m22, m23>\n", " <m31, m32, m33>\n",
/// each entry in the stream's own precision and format.
std::ostream& operator<<(std::ostream& os, const Matrix3x3& M);

/// The general 3x3 map. Default-constructed it is the zero map.
class LinearMapR3 : public Matrix3x3 {
public:
    /// The zero map.
    LinearMapR3() : Matrix3x3(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0) {}
    /// The entries in column order, as Matrix3x3's constructor takes them.
    LinearMapR3(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                double a8, double a9)
        : Matrix3x3(a1, a2, a3, a4, a5, a6, a7, a8, a9)
    {
    }
    /// Copies the nine entries of any 3x3 map, for instance to invert a rotation
    /// map with the general arithmetic. Explicit, so that a rotation map never
    /// silently becomes a general one in a product.
    explicit LinearMapR3(const Matrix3x3& A) : Matrix3x3(A) {}

    /// Becomes the scaling diag(s, s, s), or diag(sx, sy, sz), whatever it held
    /// before: the entries are copied, the six others are 0. Returns the map
    /// (unlike Set, SetZero and SetIdentity).
    /// @{
    LinearMapR3& SetScaling(double s) { return SetScaling(s, s, s); }
    LinearMapR3& SetScaling(double sx, double sy, double sz)
    {
        Set(sx, 0.0, 0.0, 0.0, sy, 0.0, 0.0, 0.0, sz);
        return *this;
    }
    /// @}

    // None of the inverses tests for a singular map: it gives infinite or NaN entries.

    /// The inverse by cofactors: C11 = m22·m33 - m23·m32, C12 = m31·m23 - m21·m33,
    /// C13 = m21·m32 - m31·m22, det = (m11·C11 + m12·C12) + m13·C13, r = 1/det,
    /// and every entry its cofactor of the transpose times r.
    LinearMapR3 Inverse() const;
    /// Becomes Inverse(); returns the map.
    LinearMapR3& Invert();

    /// The inverses of a symmetric map read from its lower triangle (m11, m21,
    /// m31, m22, m32, m33); the upper triangle is ignored and the result is
    /// symmetric. The out form writes all nine entries of out.
    /// @{
    void InverseSymmetric(LinearMapR3& out) const;
    LinearMapR3 InverseSymmetric() const;
    LinearMapR3& InvertSymmetric();
    /// @}

    /// The inverses of a symmetric positive-definite map read from its upper
    /// triangle (m11, m12, m13, m22, m23, m33), by elimination without square
    /// roots; the lower triangle is ignored and the result is symmetric. Each
    /// pivot must be positive, or the program stops with an assertion naming
    /// the pivot (report numbers 520, 527, 531 for the out and value forms,
    /// 556, 563, 567 in place). The in-place form may differ from the others in
    /// the last bit.
    /// @{
    void InversePositiveDefinite(LinearMapR3& out) const;
    LinearMapR3 InversePositiveDefinite() const;
    LinearMapR3& InvertPositiveDefinite();
    /// @}

    /// In place, the inverse of a symmetric positive-semidefinite map read from
    /// its upper triangle: pivots below 1e-5 times the trace are raised to that
    /// floor, so a singular map gets a large but finite inverse. Asserts a
    /// non-negative trace (report number 595) and each pivot above minus the
    /// floor (601, 609, 614). Returns the map.
    LinearMapR3& InvertPositiveSemidefinite();

    /// The x with this·x = v, by the adjugate and one reciprocal of the
    /// determinant; the map and v are unchanged. A singular map gives
    /// infinite or NaN components.
    VectorR3 Solve(const VectorR3& v) const;
};

/// A·B (B applied first): entry (i, j) is (a_i1·b_1j + a_i2·b_2j) + a_i3·b_3j.
/// A = A * A and A = A * B are the products.
inline LinearMapR3 operator*(const LinearMapR3& A, const LinearMapR3& B);

inline LinearMapR3& LinearMapR3::Invert()
{
    // Every value is computed from the old entries before any is written.
    *this = Inverse();
    return *this;
}

/// The adjugate a_ij (the cofactors of the transpose), det = (m11·a11 +
/// m12·a21) + m13·a31, r = 1/det; component i is ((v.x·a_i1 + v.y·a_i2) +
/// v.z·a_i3)·r.
inline VectorR3 LinearMapR3::Solve(const VectorR3& v) const
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const double a11 = product(m22, m33) - product(m23, m32);
    const double a12 = product(m32, m13) - product(m12, m33);
    const double a13 = product(m12, m23) - product(m22, m13);
    const double a21 = product(m31, m23) - product(m21, m33);
    const double a22 = product(m11, m33) - product(m31, m13);
    const double a23 = product(m21, m13) - product(m11, m23);
    const double a31 = product(m21, m32) - product(m31, m22);
    const double a32 = product(m31, m12) - product(m11, m32);
    const double a33 = product(m11, m22) - product(m21, m12);
    const double det = (product(m11, a11) + product(m12, a21)) + product(m13, a31);
    const double r = 1.0 / det;
    return VectorR3(product((product(v.x, a11) + product(v.y, a12)) + product(v.z, a13), r),
                    product((product(v.x, a21) + product(v.y, a22)) + product(v.z, a23), r),
                    product((product(v.x, a31) + product(v.y, a32)) + product(v.z, a33), r));
}

/// A 3x3 map meant to hold a rotation (orthonormal columns, determinant +1).
/// Default-constructed it is the identity. Nothing enforces the invariant.
class RotationMapR3 : public Matrix3x3 {
public:
    /// The identity map.
    static const RotationMapR3 Identity;

    /// The identity map.
    constexpr RotationMapR3() : Matrix3x3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0) {}
    /// The entries in column order, as Matrix3x3's constructor takes them;
    /// taken as given, orthonormal or not.
    constexpr RotationMapR3(double a1, double a2, double a3, double a4, double a5, double a6,
                            double a7, double a8, double a9)
        : Matrix3x3(a1, a2, a3, a4, a5, a6, a7, a8, a9)
    {
    }

    /// Becomes the rotation about the unit axis u through theta radians,
    /// right-handed; returns the map. Asserts that u is a unit vector,
    /// |u.NormSq() - 1| < 2e-6 (report number 775).
    RotationMapR3& SetRotate(const VectorR3& u, double theta);
    /// The same with the sine and the cosine of the angle (sine first), used as
    /// given: sn = cs = 0 gives the singular u·uᵀ. Asserts that u is a unit
    /// vector as above (report number 795).
    RotationMapR3& SetRotate(const VectorR3& u, double sn, double cs);
    /// Becomes the rotation through a about the y-axis followed by the rotation
    /// through b about the x-axis; returns the map.
    RotationMapR3& SetRotateYThenX(double a, double b);
    /// One first-order step that makes the columns orthonormal again: an error
    /// of ε comes out about ε². For matrices near a rotation only (2·I becomes
    /// -I, and a determinant of -1 stays); returns the map.
    RotationMapR3& ReNormalize();

    /// The rotation angle, in [0, π].
    double RotationAngle() const;
    /// Writes the unit axis to u and the angle, in [0, π], to theta; the axis
    /// goes with the angle, so a rotation through -0.5 about z reads back as 0.5
    /// about -z. An exact half-turn (antisymmetric part exactly zero, trace
    /// below 1) gives true, π and the axis read from (R + I)/2, signed so that
    /// its component of largest magnitude is positive (the first one on a
    /// tie). When the antisymmetric part is exactly zero otherwise (the
    /// identity) it returns false with u = (0, 1, 0) and theta = 0. A NaN
    /// entry gives NaNs in u and theta, as in RotationAngle: true when it
    /// lies off the diagonal, false on it (the antisymmetric part is then
    /// still exactly zero).
    /// Near a half-turn the axis loses accuracy; quaternion.h says how much, and
    /// how Quaternion(R).AxisAndAngle keeps it.
    bool RotationAxisAndAngle(VectorR3& u, double& theta) const;

    /// The inverse of a rotation: its transpose, entries copied, so exact. For
    /// a map that is not a rotation it is still the transpose, not the inverse.
    RotationMapR3 Inverse() const
    {
        return RotationMapR3(m11, m12, m13, m21, m22, m23, m31, m32, m33);
    }
};

/// A·B, as for the general maps.
inline RotationMapR3 operator*(const RotationMapR3& A, const RotationMapR3& B);

/// The mixed products of the two kinds of 3x3 map: A·B as a general map,
/// with the bits of LinearMapR3(A) * B and A * LinearMapR3(B), the operand
/// that is a rotation map copied into a general one. Either operand may
/// receive the result.
/// @{
inline LinearMapR3 operator*(const RotationMapR3& A, const LinearMapR3& B);
inline LinearMapR3 operator*(const LinearMapR3& A, const RotationMapR3& B);
/// @}

namespace linear_exact {

/// The rotation the transform builders take (LinearMapR4::SetRotate and the
/// Rotate members of LinearMapR4 and AffineMapR3, through axisRotation
/// below): about the axis (x, y, z), of any non-zero length, through theta
/// radians, right-handed. Compiled in the library, with its cos and sin:
/// c = cos theta, then s = sin theta;
/// n = (x·x + y·y) + z·z, r = 1/√n and the unit axis (x·r, y·r, z·r); then
/// t = 1 - c, tx = t·x, ty = t·y, tz = t·z and the columns
///   (tx·x + c, tx·y + s·z, tx·z - s·y),
///   (ty·x - s·z, ty·y + c, ty·z + s·x),
///   (tz·x + s·y, tz·y - s·x, tz·z + c).
/// Wherever n is a normal double these are the bits of
/// RotationMapR4::SetRotate(c, s, x, y, z), without its check; so the default
/// and the portable library differ only where their cos and sin do.
/// (RotationMapR3::SetRotate groups its products otherwise: for a unit axis
/// the two agree to rounding, not to the bit.) An axis of finite components
/// whose n would overflow or fall below the normal range is first scaled by
/// a power of two (its largest component into [0.5, 1)), which keeps the
/// unit axis accurate. A zero axis gives nine NaNs (r is infinite, and 0·∞ is
/// a NaN), and so does a NaN component (r is a NaN); an infinite component
/// makes r zero and itself a NaN, which reaches every entry but the diagonal
/// ones of the other two axes; an infinite or NaN theta makes c and s NaNs,
/// and so all nine.
RotationMapR3 compiledAxisRotation(const VectorR3& axis, double theta);

/// cos theta and sin theta as the library's compiled code takes them (the C
/// library's, or in the portable library its own), computed together.
struct CosSin {
    /// cos theta and sin theta.
    /// @{
    double c, s;
    /// @}
};
/// cos theta and sin theta from the compiled library.
CosSin compiledCosSin(double theta);

/// compiledAxisRotation inline, for the axes whose squared length n is a
/// normal double: the same arithmetic in the same order, each product
/// through product, so the same bits; other axes (zero, non-finite, or
/// beyond the normal range) go to the compiled form. Always inline: clang
/// would otherwise call a copy of it from every loop.
LINEAR_EXACT_ALWAYS_INLINE
inline RotationMapR3 axisRotation(const VectorR3& axis, double theta)
{
    LINEAR_EXACT_SUMS
    const double n = axis.NormSq();
    if (!(n >= 0x1.0p-1022 && n <= 0x1.fffffffffffffp+1023)) {
        return compiledAxisRotation(axis, theta);
    }
    const CosSin cs = compiledCosSin(theta);
    const double c = cs.c;
    const double s = cs.s;
    const double r = 1.0 / std::sqrt(n);
    const double x = product(axis.x, r);
    const double y = product(axis.y, r);
    const double z = product(axis.z, r);
    const double t = 1.0 - c;
    const double tx = product(t, x);
    const double ty = product(t, y);
    const double tz = product(t, z);
    return RotationMapR3(
        product(tx, x) + c, product(tx, y) + product(s, z), product(tx, z) - product(s, y),
        product(ty, x) - product(s, z), product(ty, y) + c, product(ty, z) + product(s, x),
        product(tz, x) + product(s, y), product(tz, y) - product(s, x), product(tz, z) + c);
}

} // namespace linear_exact

/// The rotation about the unit axis u through theta.
RotationMapR3 RotationAxisAngle(double theta, const VectorR3& u);
/// The rotation about the unit axis u whose angle has cosine cs and sine sn
/// (cosine first here, unlike SetRotate); cs and sn are used as given.
RotationMapR3 RotationAxisCosSin(double cs, double sn, const VectorR3& u);

/// For unit vectors: the rotation about their common perpendicular that turns
/// fromVec into toVec. Opposite vectors give the half-turn about the
/// perpendicular GetOrtho gives for toVec. Lengths are not checked: other
/// inputs give maps that are not rotations. A zero toVec (with any fromVec,
/// two zero vectors included), a NaN or an infinite component stop the program
/// in the assertion of SetRotate (report number 795): the axis then comes
/// out with NaNs.
/// c = Cross(fromVec, toVec), n = c.Norm(), cs = fromVec ^ toVec. For
/// n > 1e-40, u = c times the reciprocal 1/n and the map is
/// RotationAxisCosSin(cs, n, u). Otherwise (a NaN n too) the compiled form
/// decides: the identity for cs > 0, else RotationAxisCosSin(cs, n, u) with
/// u from GetOrtho(toVec, u).
/// Always inline: clang would otherwise call a copy of it from every loop,
/// slower than the compiled form.
LINEAR_EXACT_ALWAYS_INLINE
inline RotationMapR3 RotateToMap(const VectorR3& fromVec, const VectorR3& toVec);

/// For vectors of any length: the rotation about their common perpendicular
/// that turns the direction of fromVec into the direction of toVec. Vectors of
/// the same direction, and a zero vector, give the identity; opposite
/// directions (cross product shorter than 1e-40, negative dot product) give the
/// half-turn about the perpendicular GetOrtho gives for toVec's direction, also
/// for vectors so short or so long that their dot product or toVec's squared
/// length would underflow or overflow (both are taken of copies rescaled by
/// powers of two). The threshold is absolute: nearly opposite vectors whose
/// rounded cross product is longer take the ordinary path, where that cross
/// product, mostly rounding, is the axis (as in RotateToMap).
/// c = Cross(fromVec, toVec), n = c.Norm(). When both squared lengths are
/// within linear_exact::withinRotateToRange and n >= 1e-40, u = c times the
/// reciprocal 1/n, r = 1/√(fromVec.NormSq()·toVec.NormSq()) and the map is
/// RotationAxisCosSin((fromVec ^ toVec)·r, n·r, u). Otherwise (a NaN n too)
/// the compiled form decides: within the range, as above. Outside it, two
/// finite non-zero vectors are first scaled by powers of two (exact) to
/// largest components in [1, 2), which makes c, n and the squared lengths
/// 2^-k times the plain ones; the same formula on the copies then gives the
/// plain formula's bits wherever that formula neither overflowed nor
/// underflowed. The copies count as parallel when their n is 0 or below the
/// smaller of 1e-40·2^-k (the plain threshold) and 2^-54 times the product of
/// their lengths, so that tiny vectors at a visible angle are not called
/// parallel. Perpendicular vectors of any finite non-zero lengths thus give
/// the quarter turn. A NaN or infinite component makes the assertion of
/// SetRotate fail (report number 795).
LINEAR_EXACT_ALWAYS_INLINE
inline RotationMapR3 RotateToMapAnyLength(const VectorR3& fromVec, const VectorR3& toVec);

/// The affine map x ↦ L·x + t. Storage: the linear part by ROWS (m11, m12, m13,
/// m21, ..., m33), then the translation m14, m24, m34: twelve doubles and
/// nothing else. Arguments are still taken column by column.
class AffineMapR3 {
public:
    /// The linear part by rows (mij in row i and column j), then the
    /// translation (m14, m24, m34).
    /// @{
    double m11, m12, m13;
    double m21, m22, m23;
    double m31, m32, m33;
    double m14, m24, m34;
    /// @}

    /// The identity: L = I, t = 0.
    AffineMapR3()
        : m11(1.0), m12(0.0), m13(0.0), m21(0.0), m22(1.0), m23(0.0), m31(0.0), m32(0.0), m33(1.0),
          m14(0.0), m24(0.0), m34(0.0)
    {
    }
    /// The entries by columns of the 3x4 matrix: a1..a3 = m11, m21, m31; a4..a6 =
    /// m12, m22, m32; a7..a9 = m13, m23, m33; a10..a12 = m14, m24, m34.
    AffineMapR3(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                double a8, double a9, double a10, double a11, double a12);
    /// The map x ↦ L·x + t, from a 3x3 map of either kind and a translation:
    /// the twelve entries copied by name.
    AffineMapR3(const Matrix3x3& L, const VectorR3& t)
        : m11(L.m11), m12(L.m12), m13(L.m13), m21(L.m21), m22(L.m22), m23(L.m23), m31(L.m31),
          m32(L.m32), m33(L.m33), m14(t.x), m24(t.y), m34(t.z)
    {
    }

    /// Becomes the identity, whatever it held before; returns the map.
    AffineMapR3& SetIdentity();
    /// Only the translation becomes t; the linear part is kept. (Unlike
    /// LinearMapR4::SetTranslation, which makes the whole map a translation.)
    /// Returns the map.
    AffineMapR3& SetTranslation(const VectorR3& t);

    /// Becomes the scaling x ↦ diag(s, s, s)·x, or diag(sx, sy, sz)·x, with a
    /// zero translation, whatever it held before; returns the map.
    /// @{
    AffineMapR3& SetScaling(double s) { return SetScaling(s, s, s); }
    AffineMapR3& SetScaling(double sx, double sy, double sz)
    {
        // clang-format off
        m11 = sx;  m12 = 0.0; m13 = 0.0;
        m21 = 0.0; m22 = sy;  m23 = 0.0;
        m31 = 0.0; m32 = 0.0; m33 = sz;
        m14 = 0.0; m24 = 0.0; m34 = 0.0;
        // clang-format on
        return *this;
    }
    /// @}

    /// Composition in place, as a transform stack composes: the map becomes
    /// this∘T, T the translation, scaling or rotation given, so that T acts
    /// first and then the old map. Each returns the map. What T leaves alone
    /// is kept as it was: for finite entries the results have the bits of the
    /// composition with T written out as a map, but for the sign of a zero
    /// (that composition also adds the products of T's zeros, which make an
    /// infinite entry a NaN and can turn -0 into +0); Rotate has its bits.
    ///
    /// Translate(t): the translation becomes the point this·t, with the bits
    /// of *this * t (component i is ((m_i1·t.x + m_i2·t.y) + m_i3·t.z) + m_i4);
    /// the linear part is kept.
    AffineMapR3& Translate(const VectorR3& t);
    /// Scale(sx, sy, sz): column j of the linear part times s_j (m_i1·sx,
    /// m_i2·sy, m_i3·sz, each rounded once); the translation is kept. A zero
    /// scale makes its column zero (a NaN where the entry was infinite or NaN).
    /// Scale(s) is Scale(s, s, s).
    /// @{
    AffineMapR3& Scale(double s) { return Scale(s, s, s); }
    AffineMapR3& Scale(double sx, double sy, double sz);
    /// @}
    /// Rotate(axis, theta): the linear part becomes L·R, R the rotation
    /// linear_exact::compiledAxisRotation(axis, theta) (the axis is normalised
    /// here, unlike in SetRotate: any non-zero length; a zero axis makes the
    /// linear part nine NaNs). Entry (i, j) is (m_i1·R_1j + m_i2·R_2j) +
    /// m_i3·R_3j, the bits of *this * LinearMapR3(R); the translation is kept.
    AffineMapR3& Rotate(const VectorR3& axis, double theta);

    /// The nine linear entries in column order; the translation is untouched.
    void SetLinearPart(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                       double a8, double a9);

    /// The linear part alone applied to the direction d, L·d (the translation
    /// is not added): component i is (m_i1·d.x + m_i2·d.y) + m_i3·d.z, each
    /// product rounded on its own, as Matrix3x3 * VectorR3 forms it.
    VectorR3 TransformDirection(const VectorR3& d) const
    {
        LINEAR_EXACT_SUMS
        using linear_exact::product;
        return VectorR3((product(m11, d.x) + product(m12, d.y)) + product(m13, d.z),
                        (product(m21, d.x) + product(m22, d.y)) + product(m23, d.z),
                        (product(m31, d.x) + product(m32, d.y)) + product(m33, d.z));
    }

    /// The map becomes this∘B (B applied first); B must be another object,
    /// and then the bits are those of the value form A * B.
    void operator*=(const AffineMapR3& B);

    /// The inverse map; a singular linear part gives infinite or NaN entries.
    AffineMapR3 Inverse() const;
    /// Becomes Inverse(); returns the map.
    AffineMapR3& Invert();

    /// The normal matrix (L⁻¹)ᵀ, which carries the normals of surfaces mapped
    /// by L: the cofactors of L times one reciprocal of its determinant, the
    /// bits of LinearMapR3's Inverse() of the linear part, transposed. For a
    /// rotation it is the rotation up to rounding. A singular linear part
    /// gives infinite or NaN entries.
    LinearMapR3 NormalMatrix() const;
    /// Writes the linear part to out[0..8] in column order (m11, m21, m31,
    /// m12, ...), rounded to float, as Matrix3x3::CopyToFloats does: for
    /// glUniformMatrix3fv with transpose false. The translation is not written.
    void CopyLinearPartToFloats(float* out) const;

    /// The linear part becomes the rotation RotationMapR3::SetRotate would give,
    /// the translation is untouched; returns the map. Both assert
    /// that u is a unit vector, |u.NormSq() - 1| < 2e-6 (report number 937 for
    /// the angle form, 957 for the sine-cosine form).
    /// @{
    AffineMapR3& SetRotate(const VectorR3& u, double theta);
    AffineMapR3& SetRotate(const VectorR3& u, double sn, double cs);
    /// @}
    /// RotationMapR3::ReNormalize on the linear part; returns the map.
    AffineMapR3& ReNormalize();

    /// For a linear part that is a rotation: the screw form
    ///   L·x + t = Rot(direction, angle)·(x - point) + point + slide·direction,
    /// with direction a unit vector, angle in [0, π] and point the point of the
    /// axis nearest the origin. Returns true when a rotation was found. A linear
    /// part with antisymmetric part exactly zero is a pure translation when
    /// its trace is at least 1: false, angle 0, point 0, direction along t (or
    /// (1, 0, 0) when t = 0) and slide |t|. Below that it is a half-turn: true,
    /// angle π, direction read from (L + I)/2 and signed so that its component
    /// of largest magnitude is positive (the first one on a tie). All four
    /// outputs are written on every call. Nothing checks that L is a rotation.
    bool GetScrewMotion(VectorR3& point, VectorR3& direction, double& slide, double& angle) const;
};

/// The point A·p = L·p + t: component i is ((m_i1·p.x + m_i2·p.y) + m_i3·p.z)
/// + m_i4, so it has the bits of A.TransformDirection(p) + t. Infinities and
/// NaNs follow the ordinary rules.
inline VectorR3 operator*(const AffineMapR3& A, const VectorR3& p)
{
    const VectorR3 l = A.TransformDirection(p);
    return VectorR3(l.x + A.m14, l.y + A.m24, l.z + A.m34);
}

inline AffineMapR3& AffineMapR3::Scale(double sx, double sy, double sz)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    // clang-format off
    m11 = product(m11, sx); m12 = product(m12, sy); m13 = product(m13, sz);
    m21 = product(m21, sx); m22 = product(m22, sy); m23 = product(m23, sz);
    m31 = product(m31, sx); m32 = product(m32, sy); m33 = product(m33, sz);
    // clang-format on
    return *this;
}

inline AffineMapR3& AffineMapR3::Rotate(const VectorR3& axis, double theta)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const RotationMapR3 R = linear_exact::axisRotation(axis, theta);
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
    return *this;
}

/// A∘B: linear part L_A·L_B, translation L_A·t_B + t_A. Entry (i, j) is
/// (a_i1·b_1j + a_i2·b_2j) + a_i3·b_3j, translation i is
/// ((a_i1·b_14 + a_i2·b_24) + a_i3·b_34) + a_i4; every entry is formed from
/// the old ones, so either operand may receive the result. Infinities and
/// NaNs follow the ordinary rules.
inline AffineMapR3 operator*(const AffineMapR3& A, const AffineMapR3& B);

namespace linear_exact {

/// A *= B formed in place, compiled in the library; the form A *= A takes.
void compiledMultiplyInPlace(AffineMapR3& A, const AffineMapR3& B);

} // namespace linear_exact

/// Another object B gives the value form's bits, so that is what it takes.
inline void AffineMapR3::operator*=(const AffineMapR3& B)
{
    if (&B != this) {
        *this = *this * B;
        return;
    }
    linear_exact::compiledMultiplyInPlace(*this, B);
}
/// A∘M: linear part L_A·M, translation t_A.
AffineMapR3 operator*(const AffineMapR3& A, const LinearMapR3& M);
/// M∘B: linear part M·L_B, translation M·t_B.
AffineMapR3 operator*(const LinearMapR3& M, const AffineMapR3& B);

/// Three lines " <m11, m12, m13; m14>\n" and likewise for rows 2 and 3, each
/// entry in the stream's own precision and format.
std::ostream& operator<<(std::ostream& os, const AffineMapR3& A);

static_assert(sizeof(VectorR3) == 3 * sizeof(double), "a vector is its three components");
static_assert(sizeof(Matrix3x3) == 9 * sizeof(double), "a map is its nine entries");
static_assert(sizeof(LinearMapR3) == sizeof(Matrix3x3), "no data beyond the entries");
static_assert(sizeof(RotationMapR3) == sizeof(Matrix3x3), "no data beyond the entries");
static_assert(sizeof(AffineMapR3) == 12 * sizeof(double), "a map is its twelve entries");

} // namespace varnolo

#include "detail/linearr3_forms.h"

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
