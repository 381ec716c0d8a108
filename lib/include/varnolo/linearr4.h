#pragma once

// Four-dimensional linear algebra in double precision: vectors, 4x4 maps
// acting on column vectors (stored by columns) and rotations.
//
// Most operations that feed a product into a sum live in linearr4.cpp, which
// is compiled without contraction of a*b+c, so their results are the same on
// every compiler and flag set. What is inline here forms every product
// through linear_exact::product, which no compiler can fuse into a sum: not
// into one of the operation's own, nor, once inlined, into the program's sum
// that receives its result (p * s - q * t); so it cannot change however the
// including program is compiled. The perspective map's tangent, like every
// call of sin, cos or tan, is computed in the library.

#include "linear_exact.h"
#include "linearr3.h"

#include <cmath>
#include <cstring>
#include <iosfwd>
#include <type_traits>

namespace varnolo {

class VectorR3;
class VectorR4;
class Matrix4x4;
class LinearMapR4;
class RotationMapR4;

/// The depth range a projection maps the near and far planes to, after the
/// division by w: near to the first value, far to the second.
enum class ClipDepth {
    MinusOneToOne, // OpenGL's own range
    ZeroToOne,     // glClipControl(..., GL_ZERO_TO_ONE), Vulkan, Direct3D
    OneToZero,     // reversed depth: 0..1 with near at 1, for a GL_GREATER depth test
};

namespace linear_exact {
/// Reports an index of a VectorR4 outside 0 to 3 as a failed check of the
/// library (report number 150) and aborts.
[[noreturn]] void vectorR4IndexOutOfRange();

/// i as an unsigned number, a negative i wrapping to one far above 3; the
/// report if it is not 0 to 3.
template <class Index> inline unsigned long long checkedIndexR4(Index i)
{
    const unsigned long long k = static_cast<unsigned long long>(i);
    if (k > 3) {
        vectorR4IndexOutOfRange();
    }
    return k;
}
} // namespace linear_exact

/// A point or direction of four-space, a homogeneous point of three-space or a
/// column of a 4x4 map: exactly the four doubles x, y, z, w, in that order.
/// Setters and compound operators return the vector, so calls chain.
class VectorR4 {
public:
    /// The components.
    /// @{
    double x, y, z, w;
    /// @}

    /// (0, 0, 0, 0).
    static const VectorR4 Zero;

    /// (0, 0, 0, 0).
    constexpr VectorR4() : x(0.0), y(0.0), z(0.0), w(0.0) {}
    /// (xVal, yVal, zVal, wVal).
    constexpr VectorR4(double xVal, double yVal, double zVal, double wVal)
        : x(xVal), y(yVal), z(zVal), w(wVal)
    {
    }
    /// (v.x, v.y, v.z, wVal): the homogeneous point (v, 1) or direction (v, 0).
    constexpr VectorR4(const VectorR3& v, double wVal) : x(v.x), y(v.y), z(v.z), w(wVal) {}

    /// Becomes (xVal, yVal, zVal, wVal); returns the vector.
    VectorR4& Set(double xVal, double yVal, double zVal, double wVal)
    {
        x = xVal;
        y = yVal;
        z = zVal;
        w = wVal;
        return *this;
    }

    /// x, y, z or w for i = 0 to 3, of any integer type, as VectorR3's. Any
    /// other i, negative ones included, fails the library's check "i < 4"
    /// (report number 150) and aborts, also under NDEBUG: an index past w
    /// would read or overwrite whatever lies beside the vector.
    /// @{
    template <class Index, class = typename std::enable_if<std::is_integral<Index>::value>::type>
    double& operator[](Index i)
    {
        const unsigned long long k = linear_exact::checkedIndexR4(i);
        return k == 0 ? x : (k == 1 ? y : (k == 2 ? z : w));
    }
    template <class Index, class = typename std::enable_if<std::is_integral<Index>::value>::type>
    const double& operator[](Index i) const
    {
        const unsigned long long k = linear_exact::checkedIndexR4(i);
        return k == 0 ? x : (k == 1 ? y : (k == 2 ? z : w));
    }
    /// @}

    /// (x, y, z), w dropped.
    VectorR3 Xyz() const { return VectorR3(x, y, z); }
    /// The point of three-space this homogeneous point stands for: r = 1/w
    /// once, then (x·r, y·r, z·r), the bits of Xyz() / w (a reciprocal and
    /// products, as every division of a vector here). w = ±0, and a subnormal
    /// w of magnitude up to 2^-1024, give r = ±∞, so infinities of the signs
    /// of x·r, y·r, z·r and NaN for a zero component; |w| above 2^1022 has a
    /// subnormal r, which loses digits; w = ±∞ gives zeros, a NaN w NaNs.
    VectorR3 PerspectiveDivide() const
    {
        LINEAR_EXACT_SUMS
        using linear_exact::product;
        const double r = 1.0 / w;
        return VectorR3(product(x, r), product(y, r), product(z, r));
    }

    /// Adds v component by component, each sum rounded once.
    VectorR4& operator+=(const VectorR4& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    /// Subtracts v component by component, each difference rounded once.
    VectorR4& operator-=(const VectorR4& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    /// Multiplies each component by s, each product rounded on its own.
    VectorR4& operator*=(double s)
    {
        using linear_exact::product;
        x = product(x, s);
        y = product(y, s);
        z = product(z, s);
        w = product(w, s);
        return *this;
    }
    /// Multiplies by the reciprocal 1/s, computed once, so the last bit may
    /// differ from dividing each component. s = 0 gives infinities or NaNs.
    VectorR4& operator/=(double s)
    {
        using linear_exact::product;
        const double r = 1.0 / s;
        x = product(x, r);
        y = product(y, r);
        z = product(z, r);
        w = product(w, r);
        return *this;
    }
    /// Divides by Norm() as operator/= does, where NormSq() is a normal
    /// number. Otherwise the vector is first multiplied by 2^-600 (NormSq()
    /// above the largest double) or 2^600 (below the smallest normal one, or
    /// a NaN), exactly, and its NormSq() taken again: a finite non-zero vector
    /// then comes out of unit length, with the bits of the same direction at
    /// ordinary length where its components are of like magnitude. The zero vector
    /// becomes four NaNs; a NaN or infinite component gives what dividing by
    /// Norm() gives.
    VectorR4& Normalize()
    {
        using linear_exact::product;
        double normSq = NormSq();
        if (!(normSq >= 0x1p-1022 && normSq <= 0x1.fffffffffffffp+1023)) {
            const double s = normSq > 1.0 ? 0x1p-600 : 0x1p600;
            x = product(x, s);
            y = product(y, s);
            z = product(z, s);
            w = product(w, s);
            normSq = NormSq();
        }
        return *this /= std::sqrt(normSq);
    }

    /// Squared length, ((x·x + y·y) + z·z) + w·w.
    double NormSq() const
    {
        LINEAR_EXACT_SUMS
        using linear_exact::product;
        return ((product(x, x) + product(y, y)) + product(z, z)) + product(w, w);
    }
    /// Length: the square root of NormSq().
    double Norm() const { return std::sqrt(NormSq()); }

    /// For a unit vector and a direction dir perpendicular to it: moves the
    /// vector along the great circle leaving it towards dir, through the angle
    /// |dir| radians; returns the vector. dir = 0 leaves it untouched. Asserts
    /// that the vector has length within 1e-4 of 1 and that dir is
    /// perpendicular to it within 1e-4 (report number 461).
    VectorR4& RotateUnitInDirection(const VectorR4& dir);
};

/// Componentwise u + v.
inline VectorR4 operator+(const VectorR4& u, const VectorR4& v)
{
    return VectorR4(u.x + v.x, u.y + v.y, u.z + v.z, u.w + v.w);
}

/// Componentwise u - v.
inline VectorR4 operator-(const VectorR4& u, const VectorR4& v)
{
    return VectorR4(u.x - v.x, u.y - v.y, u.z - v.z, u.w - v.w);
}

/// Every component negated, so zero components become -0.
inline VectorR4 operator-(const VectorR4& v)
{
    return VectorR4(-v.x, -v.y, -v.z, -v.w);
}

/// Each component of v times s.
inline VectorR4 operator*(double s, const VectorR4& v)
{
    using linear_exact::product;
    return VectorR4(product(s, v.x), product(s, v.y), product(s, v.z), product(s, v.w));
}

/// The same bits as s * v.
inline VectorR4 operator*(const VectorR4& v, double s)
{
    return s * v;
}

/// u times the reciprocal 1/s, computed once.
VectorR4 operator/(const VectorR4& u, double s);

/// The dot product, ((u.x·v.x + u.y·v.y) + u.z·v.z) + u.w·v.w.
inline double operator^(const VectorR4& u, const VectorR4& v)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    return ((product(u.x, v.x) + product(u.y, v.y)) + product(u.z, v.z)) + product(u.w, v.w);
}

/// The dot product under a name, the same bits as u ^ v (whose precedence is
/// below that of the comparisons: u ^ v > 0 does not compile).
inline double Dot(const VectorR4& u, const VectorR4& v)
{
    return u ^ v;
}

/// Component by component, u.x < v.x ? u.x : v.x and so on: on a tie or a
/// NaN the component of v, as Min of two VectorR3. glm::min(v, u) gives the
/// same bits.
inline VectorR4 Min(const VectorR4& u, const VectorR4& v)
{
    return VectorR4(u.x < v.x ? u.x : v.x, u.y < v.y ? u.y : v.y, u.z < v.z ? u.z : v.z,
                    u.w < v.w ? u.w : v.w);
}

/// Component by component, u.x > v.x ? u.x : v.x and so on: on a tie or a
/// NaN the component of v, as Max of two VectorR3. glm::max(v, u) gives the
/// same bits.
inline VectorR4 Max(const VectorR4& u, const VectorR4& v)
{
    return VectorR4(u.x > v.x ? u.x : v.x, u.y > v.y ? u.y : v.y, u.z > v.z ? u.z : v.z,
                    u.w > v.w ? u.w : v.w);
}

namespace linear_exact {
/// f of each pair of components, as for VectorR3.
inline VectorR4 componentwise(double (*f)(double, double), const VectorR4& u, const VectorR4& v)
{
    return VectorR4(f(u.x, v.x), f(u.y, v.y), f(u.z, v.z), f(u.w, v.w));
}
} // namespace linear_exact

/// Min(hi, Max(lo, v)), as Clamp of three VectorR3: a NaN component of v stays
/// NaN, a NaN bound is passed over, lo above hi gives hi. The same bits as
/// glm::clamp(v, lo, hi).
inline VectorR4 Clamp(const VectorR4& v, const VectorR4& lo, const VectorR4& hi)
{
    using linear_exact::componentwise;
    return componentwise(linear_exact::lesser, hi, componentwise(linear_exact::greater, lo, v));
}

/// (1 - t)·a + t·b component by component, as Lerp of two VectorR3: s = 1 - t
/// once, then s·a.x + t·b.x with each product rounded on its own. t = 0 gives
/// a and t = 1 gives b exactly where the other endpoint is finite, but for the
/// sign of a zero component; an infinite component gives NaN where its weight
/// is 0, a NaN component NaN at every t.
inline VectorR4 Lerp(const VectorR4& a, const VectorR4& b, double t)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const double s = 1.0 - t;
    return VectorR4(product(s, a.x) + product(t, b.x), product(s, a.y) + product(t, b.y),
                    product(s, a.z) + product(t, b.z), product(s, a.w) + product(t, b.w));
}

/// Component by component: -0 equals 0, and a vector with a NaN component
/// equals nothing, itself included.
inline bool operator==(const VectorR4& u, const VectorR4& v)
{
    return u.x == v.x && u.y == v.y && u.z == v.z && u.w == v.w;
}

/// The negation of ==.
inline bool operator!=(const VectorR4& u, const VectorR4& v)
{
    return !(u == v);
}

/// For a unit v: the part of u perpendicular to v, u - (u·v)v, computed through
/// the difference u - v, which keeps it accurate when u is close to v (u = v
/// gives exactly zero). Nothing checks that v is a unit vector.
VectorR4 ProjectPerpUnitDiff(const VectorR4& u, const VectorR4& v);

/// "<x,y,z,w>" with no spaces and no line end, each component in the stream's
/// own precision and format.
std::ostream& operator<<(std::ostream& os, const VectorR4& v);

/// Storage shared by every 4x4 map: sixteen doubles by columns, entry mij in
/// row i and column j. Nothing else is stored, so the address of m11 is the
/// address of sixteen doubles in column order. The setters, the column setters
/// and Transpose return nothing.
class Matrix4x4 {
public:
    /// The entries, column by column: mij is in row i and column j.
    /// @{
    double m11, m21, m31, m41;
    double m12, m22, m32, m42;
    double m13, m23, m33, m43;
    double m14, m24, m34, m44;
    /// @}

    /// The identity map.
    static const Matrix4x4 Identity;

    /// Leaves the entries unset.
    Matrix4x4() = default;
    /// The sixteen entries in column order: a1..a4 are column 1, a13..a16 column 4.
    constexpr Matrix4x4(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                        double a8, double a9, double a10, double a11, double a12, double a13,
                        double a14, double a15, double a16)
        : m11(a1), m21(a2), m31(a3), m41(a4), m12(a5), m22(a6), m32(a7), m42(a8), m13(a9), m23(a10),
          m33(a11), m43(a12), m14(a13), m24(a14), m34(a15), m44(a16)
    {
    }

    /// The same as the sixteen-entry constructor.
    void Set(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
             double a9, double a10, double a11, double a12, double a13, double a14, double a15,
             double a16);
    /// Every entry 0.
    void SetZero();
    /// The diagonal 1, every other entry 0.
    void SetIdentity();

    /// Column j as a vector: (m1j, m2j, m3j, m4j).
    /// @{
    VectorR4 Column1() const { return VectorR4(m11, m21, m31, m41); }
    VectorR4 Column2() const { return VectorR4(m12, m22, m32, m42); }
    VectorR4 Column3() const { return VectorR4(m13, m23, m33, m43); }
    VectorR4 Column4() const { return VectorR4(m14, m24, m34, m44); }
    /// @}

    /// Column j becomes u, or (x, y, z, w); the other columns are kept.
    /// @{
    void SetColumn1(const VectorR4& u) { SetColumn1(u.x, u.y, u.z, u.w); }
    void SetColumn2(const VectorR4& u) { SetColumn2(u.x, u.y, u.z, u.w); }
    void SetColumn3(const VectorR4& u) { SetColumn3(u.x, u.y, u.z, u.w); }
    void SetColumn4(const VectorR4& u) { SetColumn4(u.x, u.y, u.z, u.w); }
    void SetColumn1(double x, double y, double z, double w)
    {
        m11 = x;
        m21 = y;
        m31 = z;
        m41 = w;
    }
    void SetColumn2(double x, double y, double z, double w)
    {
        m12 = x;
        m22 = y;
        m32 = z;
        m42 = w;
    }
    void SetColumn3(double x, double y, double z, double w)
    {
        m13 = x;
        m23 = y;
        m33 = z;
        m43 = w;
    }
    void SetColumn4(double x, double y, double z, double w)
    {
        m14 = x;
        m24 = y;
        m34 = z;
        m44 = w;
    }
    /// @}

    /// Transposes in place.
    void Transpose();

    /// Writes the sixteen entries to out[0..15] in column order, rounded to float:
    /// the layout glUniformMatrix4fv takes with transpose false.
    void CopyToFloats(float* out) const;
};

/// The general 4x4 map, on which all the arithmetic is defined.
/// Default-constructed it is the zero map.
class LinearMapR4 : public Matrix4x4 {
public:
    /// The zero map.
    constexpr LinearMapR4()
        : Matrix4x4(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0)
    {
    }
    /// The entries in column order, as Matrix4x4's constructor takes them.
    constexpr LinearMapR4(double a1, double a2, double a3, double a4, double a5, double a6,
                          double a7, double a8, double a9, double a10, double a11, double a12,
                          double a13, double a14, double a15, double a16)
        : Matrix4x4(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16)
    {
    }
    /// Copies the entries of any 4x4 map, for instance to treat a rotation map
    /// as a general one.
    constexpr LinearMapR4(const Matrix4x4& A) : Matrix4x4(A) {}

    /// Becomes the translation by (x, y, z), whatever it held before; returns the map.
    LinearMapR4& SetTranslation(double x, double y, double z);
    /// Becomes the scaling diag(s, s, s, 1), or diag(sx, sy, sz, 1), whatever
    /// it held before; returns the map.
    /// @{
    LinearMapR4& SetScaling(double s) { return SetScaling(s, s, s); }
    LinearMapR4& SetScaling(double sx, double sy, double sz);
    /// @}
    /// Becomes the homogeneous rotation about axis through theta radians,
    /// right-handed, whatever it held before: the upper-left 3x3 block is
    /// linear_exact::compiledAxisRotation(axis, theta), row 4 and column 4 are
    /// those of the identity. The axis is normalised here (any non-zero
    /// length), unlike RotationMapR3::SetRotate, which asserts a unit axis;
    /// for a non-zero axis the bits are those of RotationMapR4::SetRotate(
    /// cos theta, sin theta, axis.x, axis.y, axis.z). A zero axis gives a
    /// block of nine NaNs, unchecked. Returns the map.
    LinearMapR4& SetRotate(const VectorR3& axis, double theta);

    /// Composition in place, as GLM's translate(m, v), scale(m, v) and
    /// rotate(m, angle, axis) compose: the map becomes this·T, T the
    /// translation, scaling or rotation given, so that T acts first and then
    /// the old map. Each returns the map. What T leaves alone is kept as it
    /// was: for finite entries the results have the bits of this * T with T
    /// built by SetTranslation, SetScaling or SetRotate, but for the sign of a
    /// zero (that product also adds the products of T's zeros, which make an
    /// infinite entry a NaN and can turn -0 into +0).
    ///
    /// Translate(t): column 4 becomes this·(t, 1), entry i
    /// ((m_i1·t.x + m_i2·t.y) + m_i3·t.z) + m_i4, the bits of
    /// *this * VectorR4(t.x, t.y, t.z, 1); columns 1 to 3 are kept.
    LinearMapR4& Translate(const VectorR3& t);
    /// Scale(sx, sy, sz): columns 1, 2, 3 times sx, sy, sz, each entry rounded
    /// once; column 4 is kept. A zero scale makes its column zero (a NaN where
    /// the entry was infinite or NaN). Scale(s) is Scale(s, s, s).
    /// @{
    LinearMapR4& Scale(double s) { return Scale(s, s, s); }
    LinearMapR4& Scale(double sx, double sy, double sz);
    /// @}
    /// Rotate(axis, theta): columns 1 to 3 become this·R, R the block of
    /// SetRotate(axis, theta) (axis normalised; a zero axis makes the three
    /// columns NaNs): entry (i, j) is (m_i1·R_1j + m_i2·R_2j) + m_i3·R_3j;
    /// column 4 is kept.
    LinearMapR4& Rotate(const VectorR3& axis, double theta);

    /// Becomes the orthographic projection of the box, whatever it held before:
    /// x = left goes to -1 and right to +1, y = bottom to -1 and top to +1,
    /// z = near to +1 and z = far to -1 (near and far are z coordinates).
    /// Returns the map. Equal bounds give infinite or NaN entries.
    /// glOrtho's near and far are instead distances in front of an eye looking
    /// down -z, with the near plane going to -1: its map for (n, f) is
    /// SetOrthographic(left, right, bottom, top, -f, -n). Passing glOrtho's
    /// (0.1, 100) here keeps 0.1 <= z <= 100, behind such an eye, and clips
    /// everything in front of it.
    LinearMapR4& SetOrthographic(double left, double right, double bottom, double top, double near,
                                 double far);

    // The perspective projections below are those of OpenGL: the eye at the
    // origin looking down -z with y up, zNear and zFar positive distances in
    // front of it, and the clip w = -z (m43 = -1, m44 = 0). depth picks where
    // the near and far planes land; the default is OpenGL's -1 and +1. Each
    // overwrites all sixteen entries and returns the map. Nothing is checked:
    // zNear = zFar gives infinite or NaN depth entries, and an infinite zFar
    // gives NaNs (no limit is taken). With one depth reciprocal
    //   MinusOneToOne: q = 1/(zNear - zFar), m33 = (zFar + zNear)·q,
    //                  m34 = ((2·zFar)·zNear)·q;
    //   ZeroToOne:     q = 1/(zNear - zFar), m33 = zFar·q, m34 = (zFar·zNear)·q;
    //   OneToZero:     q = 1/(zFar - zNear), m33 = zNear·q, m34 = (zFar·zNear)·q.

    /// The symmetric frustum of vertical field of view fovy radians and width
    /// over height aspect: t = tan(fovy·0.5), m22 = 1/t, m11 = 1/(aspect·t), two
    /// divisions; then the depth entries above. fovy = 0 or aspect = 0 gives
    /// infinite entries.
    LinearMapR4& SetPerspective(double fovy, double aspect, double zNear, double zFar,
                                ClipDepth depth = ClipDepth::MinusOneToOne);
    /// The frustum whose near face spans left..right and bottom..top (at
    /// distance zNear): with sx = 1/(right - left) and sy = 1/(top - bottom),
    /// m11 = (2·zNear)·sx, m13 = (right + left)·sx, m22 = (2·zNear)·sy,
    /// m23 = (top + bottom)·sy; then the depth entries above. Equal bounds give
    /// infinite or NaN entries.
    LinearMapR4& SetFrustum(double left, double right, double bottom, double top, double zNear,
                            double zFar, ClipDepth depth = ClipDepth::MinusOneToOne);
    /// The view map of an eye at eye looking at center with up pointing up on
    /// the screen: the eye goes to the origin, the view direction to -z, up
    /// into the y-z plane. With VectorR3's own operations: f = center - eye,
    /// normalised; s = f × up, normalised; u = s × f (not normalised); rows 1
    /// to 3 of the linear part are s, u and -f, and m14 = -(s·eye),
    /// m24 = -(u·eye), m34 = f·eye; row 4 is (0, 0, 0, 1). eye = center, or up
    /// parallel to the view direction, gives NaN entries.
    LinearMapR4& SetLookAt(const VectorR3& eye, const VectorR3& center, const VectorR3& up);

    /// The orthographic projection of glOrtho and glm::ortho with a depth
    /// range. Unlike the six-argument SetOrthographic above, zNear and zFar
    /// are distances in front of an eye looking down -z, as in SetPerspective:
    /// the plane z = -zNear goes to the first value of depth, z = -zFar to the
    /// second. With sx = 1/(right - left), sy = 1/(top - bottom) and
    /// sz = 1/(zFar - zNear): m11 = 2·sx, m22 = 2·sy, m14 = -((right + left)·sx),
    /// m24 = -((top + bottom)·sy), m44 = 1 and the other entries 0 but
    ///   MinusOneToOne: m33 = -2·sz, m34 = -((zFar + zNear)·sz);
    ///   ZeroToOne:     m33 = -sz,   m34 = -(zNear·sz);
    ///   OneToZero:     m33 = sz,    m34 = zFar·sz.
    /// Overwrites all sixteen entries; returns the map. Equal bounds give
    /// infinite or NaN entries.
    LinearMapR4& SetOrthographic(double left, double right, double bottom, double top, double zNear,
                                 double zFar, ClipDepth depth);

    /// SetPerspective with the far plane at infinity: the limits of its depth
    /// entries as zFar grows without bound, the rest as SetPerspective
    /// computes it (t = tan(fovy·0.5), m11 = 1/(aspect·t), m22 = 1/t, m43 = -1):
    ///   MinusOneToOne: m33 = -1, m34 = -2·zNear; clip z/w is -1 at the near
    ///                  plane and tends to 1 at infinity;
    ///   ZeroToOne:     m33 = -1, m34 = -zNear; z/w is 0 at the near plane and
    ///                  tends to 1;
    ///   OneToZero:     m33 = 0,  m34 = zNear; z/w is 1 at the near plane and
    ///                  tends to 0 (reversed depth, the most even precision
    ///                  over distance with a floating-point depth buffer).
    /// Overwrites all sixteen entries; returns the map. Its MinusOneToOne map
    /// is glm::infinitePerspective's. fovy = 0 or aspect = 0 gives infinite
    /// entries.
    LinearMapR4& SetPerspectiveInfinite(double fovy, double aspect, double zNear,
                                        ClipDepth depth = ClipDepth::MinusOneToOne);

    /// Left-handed forms, as GLM's ...LH functions: the eye looks down +z, so
    /// zNear and zFar (and the near face of SetFrustumLH) lie at z = +zNear and
    /// z = +zFar and clip w = +z. Each is the map of its right-handed form
    /// above with column 3 negated, the map that form gives a point
    /// (x, y, -z): m13, m23, m33 and m43 change sign exactly, but a zero entry
    /// stays as the right-handed form has it (so no -0 appears where GLM has
    /// 0); every other entry and every rounding is the right-handed form's.
    /// (GLM's frustumLH keeps the right-handed m13 and m23, which mirrors an
    /// off-centre near face; SetFrustumLH negates them, so that the face
    /// spans left..right and bottom..top.)
    /// @{
    LinearMapR4& SetPerspectiveLH(double fovy, double aspect, double zNear, double zFar,
                                  ClipDepth depth = ClipDepth::MinusOneToOne);
    LinearMapR4& SetPerspectiveInfiniteLH(double fovy, double aspect, double zNear,
                                          ClipDepth depth = ClipDepth::MinusOneToOne);
    LinearMapR4& SetFrustumLH(double left, double right, double bottom, double top, double zNear,
                              double zFar, ClipDepth depth = ClipDepth::MinusOneToOne);
    LinearMapR4& SetOrthographicLH(double left, double right, double bottom, double top,
                                   double zNear, double zFar,
                                   ClipDepth depth = ClipDepth::MinusOneToOne);
    /// @}
    /// The left-handed view map, glm::lookAtLH: the eye goes to the origin,
    /// the view direction to +z, up into the y-z plane. f = center - eye,
    /// normalised; s = up × f, normalised; u = f × s (not normalised); rows 1
    /// to 3 of the linear part are s, u and f, m14 = -(s·eye), m24 = -(u·eye),
    /// m34 = -(f·eye), row 4 (0, 0, 0, 1). eye = center, or up parallel to the
    /// view direction, gives NaN entries.
    LinearMapR4& SetLookAtLH(const VectorR3& eye, const VectorR3& center, const VectorR3& up);

    /// Every entry times s; returns the map.
    LinearMapR4& operator*=(double s);
    /// The map becomes this·B (B applied first). Returns nothing, unlike the
    /// other compound operators. The product is formed in place a row at a
    /// time, so B must be another object: A *= A reads the rows of A already
    /// replaced as rows of B, and does not give A·A. Where B is another
    /// object the bits are those of A * B.
    void operator*=(const LinearMapR4& B);
    /// Entrywise sum; returns the map.
    LinearMapR4& operator+=(const LinearMapR4& B);
    /// Entrywise difference; returns the map.
    LinearMapR4& operator-=(const LinearMapR4& B);

    // None of the following tests for a singular map: a zero determinant
    // gives infinite or NaN entries.

    double Determinant() const;
    /// The inverse: the adjugate times the single reciprocal of Determinant().
    LinearMapR4 Inverse() const;
    /// Becomes Inverse(), bit for bit; returns the map.
    LinearMapR4& Invert();
    /// The x with this·x = v, as Inverse()·v; the map and v are unchanged.
    VectorR4 Solve(const VectorR4& v) const;
};

namespace linear_exact {

/// tan(x) as the library's compiled code takes it: the C library's, or in the
/// portable library its own.
double compiledTan(double x);

/// Rows 3 and 4 of a perspective projection, as the header comment of
/// SetPerspective states them: clip w = -z, and the depth row that sends
/// z = -zNear and z = -zFar to the ends of the chosen range.
inline void perspectiveDepth(LinearMapR4& m, double zNear, double zFar, ClipDepth depth)
{
    switch (depth) {
    case ClipDepth::ZeroToOne: {
        const double q = 1.0 / (zNear - zFar);
        m.m33 = product(zFar, q);
        m.m34 = product(product(zFar, zNear), q);
        break;
    }
    case ClipDepth::OneToZero: {
        const double q = 1.0 / (zFar - zNear);
        m.m33 = product(zNear, q);
        m.m34 = product(product(zFar, zNear), q);
        break;
    }
    case ClipDepth::MinusOneToOne:
    default: {
        const double q = 1.0 / (zNear - zFar);
        m.m33 = product(zFar + zNear, q);
        m.m34 = product(product(product(2.0, zFar), zNear), q);
        break;
    }
    }
    m.m31 = m.m32 = 0.0;
    m.m41 = m.m42 = 0.0;
    m.m43 = -1.0;
    m.m44 = 0.0;
}

} // namespace linear_exact

/// Inline but for the tangent, so that a loop making many sees all but that
/// call; its products go through linear_exact::product like every other.
inline LinearMapR4& LinearMapR4::SetPerspective(double fovy, double aspect, double zNear,
                                                double zFar, ClipDepth depth)
{
    using linear_exact::product;
    const double t = linear_exact::compiledTan(product(fovy, 0.5));
    // clang-format off
    m11 = 1.0 / product(aspect, t); m12 = 0.0;     m13 = 0.0; m14 = 0.0;
    m21 = 0.0;                      m22 = 1.0 / t; m23 = 0.0; m24 = 0.0;
    // clang-format on
    linear_exact::perspectiveDepth(*this, zNear, zFar, depth);
    return *this;
}

inline LinearMapR4& LinearMapR4::SetScaling(double sx, double sy, double sz)
{
    // clang-format off
    m11 = sx;  m12 = 0.0; m13 = 0.0; m14 = 0.0;
    m21 = 0.0; m22 = sy;  m23 = 0.0; m24 = 0.0;
    m31 = 0.0; m32 = 0.0; m33 = sz;  m34 = 0.0;
    m41 = 0.0; m42 = 0.0; m43 = 0.0; m44 = 1.0;
    // clang-format on
    return *this;
}

inline LinearMapR4& LinearMapR4::SetRotate(const VectorR3& axis, double theta)
{
    const RotationMapR3 r = linear_exact::axisRotation(axis, theta);
    // clang-format off
    m11 = r.m11; m12 = r.m12; m13 = r.m13; m14 = 0.0;
    m21 = r.m21; m22 = r.m22; m23 = r.m23; m24 = 0.0;
    m31 = r.m31; m32 = r.m32; m33 = r.m33; m34 = 0.0;
    m41 = 0.0;   m42 = 0.0;   m43 = 0.0;   m44 = 1.0;
    // clang-format on
    return *this;
}

inline LinearMapR4& LinearMapR4::Scale(double sx, double sy, double sz)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    // clang-format off
    m11 = product(m11, sx); m12 = product(m12, sy); m13 = product(m13, sz);
    m21 = product(m21, sx); m22 = product(m22, sy); m23 = product(m23, sz);
    m31 = product(m31, sx); m32 = product(m32, sy); m33 = product(m33, sz);
    m41 = product(m41, sx); m42 = product(m42, sy); m43 = product(m43, sz);
    // clang-format on
    return *this;
}

inline LinearMapR4& LinearMapR4::SetLookAt(const VectorR3& eye, const VectorR3& center,
                                           const VectorR3& up)
{
    VectorR3 f = center;
    f -= eye;
    f.Normalize();
    VectorR3 s = f;
    s *= up;
    s.Normalize();
    VectorR3 u = s;
    u *= f;
    // clang-format off
    m11 = s.x;  m12 = s.y;  m13 = s.z;  m14 = -(s ^ eye);
    m21 = u.x;  m22 = u.y;  m23 = u.z;  m24 = -(u ^ eye);
    m31 = -f.x; m32 = -f.y; m33 = -f.z; m34 = f ^ eye;
    m41 = 0.0;  m42 = 0.0;  m43 = 0.0;  m44 = 1.0;
    // clang-format on
    return *this;
}

/// Along row 1, through the 3x3 minors of rows 2 to 4, each expanded along row
/// 2 with the 2x2 minors dij of rows 3 and 4. Always inline: g++ would
/// otherwise judge it too large and call a copy.
LINEAR_EXACT_ALWAYS_INLINE
inline double LinearMapR4::Determinant() const
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    const double d12 = product(m31, m42) - product(m32, m41);
    const double d13 = product(m31, m43) - product(m33, m41);
    const double d14 = product(m31, m44) - product(m34, m41);
    const double d23 = product(m32, m43) - product(m33, m42);
    const double d24 = product(m32, m44) - product(m34, m42);
    const double d34 = product(m33, m44) - product(m34, m43);
    const double n1 = (product(m22, d34) - product(m23, d24)) + product(m24, d23);
    const double n2 = (product(m21, d34) - product(m23, d14)) + product(m24, d13);
    const double n3 = (product(m21, d24) - product(m22, d14)) + product(m24, d12);
    const double n4 = (product(m21, d23) - product(m22, d13)) + product(m23, d12);
    return ((product(m11, n1) - product(m12, n2)) + product(m13, n3)) - product(m14, n4);
}

/// The vector A·v: component i is ((m_i1·x + m_i2·y) + m_i3·z) + m_i4·w.
inline VectorR4 operator*(const LinearMapR4& A, const VectorR4& v)
{
    LINEAR_EXACT_SUMS
    using linear_exact::product;
    return VectorR4(
        ((product(A.m11, v.x) + product(A.m12, v.y)) + product(A.m13, v.z)) + product(A.m14, v.w),
        ((product(A.m21, v.x) + product(A.m22, v.y)) + product(A.m23, v.z)) + product(A.m24, v.w),
        ((product(A.m31, v.x) + product(A.m32, v.y)) + product(A.m33, v.z)) + product(A.m34, v.w),
        ((product(A.m41, v.x) + product(A.m42, v.y)) + product(A.m43, v.z)) + product(A.m44, v.w));
}

/// The map A·B (B applied first): entry (i, j) is
/// ((a_i1·b_1j + a_i2·b_2j) + a_i3·b_3j) + a_i4·b_4j, the sums of A *= B, so
/// C = A * B has the bits of C = A; C *= B when B is another object. Every
/// entry is formed before the result is written, so A = A * A and A = A * B
/// are the products. Infinities and NaNs follow the ordinary rules.
inline LinearMapR4 operator*(const LinearMapR4& A, const LinearMapR4& B);

/// Every entry negated, so zero entries become -0.
LinearMapR4 operator-(const LinearMapR4& A);

/// The outer product u·vᵀ: entry (i, j) is v_j·u_i.
LinearMapR4 TensorProduct(const VectorR4& u, const VectorR4& v);
/// Writes u·vᵀ into M.
void TensorProduct(const VectorR4& u, const VectorR4& v, LinearMapR4& M);
/// Writes u·uᵀ into M, exactly symmetric: each product u_i·u_j is formed once.
void TensorProduct(const VectorR4& u, LinearMapR4& M);

/// A 4x4 map meant to hold a rotation (orthonormal columns, determinant +1).
/// It is not a LinearMapR4: for general arithmetic, copy it into one through
/// LinearMapR4's converting constructor. Default-constructed it is the
/// identity. Nothing but CompleteRotationColumns checks the invariant.
class RotationMapR4 : public Matrix4x4 {
public:
    RotationMapR4();

    using Matrix4x4::Set;
    /// Copies the entries of A without any test.
    void Set(const LinearMapR4& A);

    /// Becomes the rotation of three-space about the axis (x, y, z), any
    /// non-zero length, by the angle whose cosine is c and sine is s,
    /// right-handed; the fourth coordinate is left alone. c and s are used as
    /// given. Asserts a non-zero axis (report number 323). Returns the map.
    RotationMapR4& SetRotate(double c, double s, double x, double y, double z);

    /// One first-order step that makes the columns orthonormal again: an error
    /// of ε comes out about ε². For maps near a rotation only; nothing is
    /// checked. Returns the map.
    RotationMapR4& ReNormalize();
};

/// Scales (x, y, z, w) by 1 - (n - 1)/2, n its squared length: the first-order
/// approximation of 1/√n, so a length near 1 moves closer to 1.
void NormalizeApprox(double& x, double& y, double& z, double& w);

/// Keeps the first numGiven columns of rotmat, which must be orthonormal, and
/// fills the others so that rotmat becomes a rotation. numGiven 0 gives the
/// identity at once; any value above 2 (or below 0) keeps three columns. Asserts
/// that columns 1 and 2 are unit within 1e-4 and perpendicular within 1e-3
/// (report number 410), and at the end that the determinant lies in
/// (0.99, 1.01) (report number 446), which catches a given column 3 that does
/// not fit.
void CompleteRotationColumns(int numGiven, RotationMapR4& rotmat);
/// rotmat gets the given unit, mutually perpendicular columns and is then
/// completed by CompleteRotationColumns.
/// @{
void CompleteRotation(const VectorR4& u1, RotationMapR4& rotmat);
void CompleteRotation(const VectorR4& u1, const VectorR4& u2, RotationMapR4& rotmat);
void CompleteRotation(const VectorR4& u1, const VectorR4& u2, const VectorR4& u3,
                      RotationMapR4& rotmat);
/// @}

/// For unit vectors: the rotation in the plane they span that turns fromVec
/// into toVec, the identity on the perpendicular complement. Opposite vectors
/// give the negated identity when fromVec's squared length is exactly 1;
/// otherwise the plane is taken from rounding noise, and opposite or nearly
/// opposite vectors can give a map that is not a rotation. Lengths are not
/// checked: other inputs give maps that are not rotations.
RotationMapR4 RotateToMap(const VectorR4& fromVec, const VectorR4& toVec);

static_assert(sizeof(VectorR4) == 4 * sizeof(double), "a vector is its four components");
static_assert(sizeof(Matrix4x4) == 16 * sizeof(double), "a map is its sixteen entries");
static_assert(sizeof(LinearMapR4) == sizeof(Matrix4x4), "no data beyond the entries");
static_assert(sizeof(RotationMapR4) == sizeof(Matrix4x4), "no data beyond the entries");

} // namespace varnolo

#include "detail/linearr4_forms.h"

// The names in the global namespace as well, unless VARNOLO_NO_GLOBAL_NAMES is
// defined before the first include.
#if !defined(VARNOLO_NO_GLOBAL_NAMES)
using namespace varnolo;
#endif
