// The three implementations of every row must compute the same mathematical
// result: a peer version that mixed up storage order, a sign convention or an
// operand order would otherwise be timed against the wrong operation.

#include "bench_results.h"
#include "linear_geometry.h"
#include "linear_homogeneous.h"
#include "linear_projection.h"
#include "math_constants.h"
#include "quaternion.h"

#include <gtest/gtest.h>

// g++ 12 reports uninitialised lanes inside Eigen's AVX-512 code under
// -march=native, as in bench_eigen.cpp.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_projection.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
// intersectRayPlane is among GLM's extensions.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/intersect.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace {

// The libraries round in different orders (and GLM and Eigen build rotations
// through quaternions), so agreement is to a few thousand units in the last
// place of the largest entry, far below any real mistake.
void expectSameResults(const bench::Results& expected, const bench::Results& actual,
                       const char* library)
{
    // Unequal lengths stop the comparison here, so the loops below can index both vectors by the
    // same k. An ASSERT returns from this helper only: the test that called it carries on, so a
    // mismatch with GLM does not hide the comparison with Eigen.
    ASSERT_EQ(expected.size(), actual.size()) << library;
    // The scale starts at 1, so the tolerance is at least 1e-12 in absolute terms and grows with
    // the largest expected entry. If that entry is 250, each value may differ by 2.5e-10; if all
    // entries are below 1, a small one is not held to its own relative precision.
    double scale = 1.0;
    for (double e : expected) {
        scale = std::max(scale, std::fabs(e));
    }
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_NEAR(expected[k], actual[k], 1e-12 * scale) << library << " differs at value " << k;
    }
}

// The parameter is a row name from bench::rows(), handed unchanged to the three result functions,
// which must know the row by the same string.
class BenchAgreement : public ::testing::TestWithParam<std::string> {};

// The library's own results are the reference, and each peer is compared with them rather than
// with the other peer. They are checked for being present and finite first, because the comparison
// takes its tolerance from them.
TEST_P(BenchAgreement, PeersAgree)
{
    const bench::Results varnolo = bench::varnoloResults(GetParam());
    // An empty vector means that the library does not implement the row. Without this check a row
    // missing everywhere would pass, since two empty vectors have equal sizes and nothing to
    // compare.
    ASSERT_FALSE(varnolo.empty());
    for (double v : varnolo) {
        // An infinite entry would make the scale in expectSameResults infinite and the tolerance
        // with it, so that any finite disagreement elsewhere in the row would be accepted.
        ASSERT_TRUE(std::isfinite(v)) << "the inputs must keep every result finite";
    }
    // A peer that returns an empty vector fails on the size check, so a row of the table must be
    // implemented in all three libraries. The cases further down, by contrast, may leave a peer
    // out.
    expectSameResults(varnolo, bench::glmResults(GetParam()), "GLM");
    expectSameResults(varnolo, bench::eigenResults(GetParam()), "Eigen");
}

INSTANTIATE_TEST_SUITE_P(Row, BenchAgreement, ::testing::ValuesIn(bench::rows()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The row's name becomes the last part of the test's name. GoogleTest
                             // accepts letters, digits and underscores there and wants the names
                             // within one instantiation to be distinct.
                             return info.param;
                         });

} // namespace

// The operations that have no benchmark row, each computed by the library and
// by the peers that have it, on the same seeded inputs: the library's 3x3 and
// 4x4 maps applied to vectors, the 4x4 value product, the vector operators,
// the affine map's identity, translation, homogeneous form, float copies and
// normal matrix. Inputs given to a peer are the library's own entries, so
// only the operation itself is compared.
namespace {

using bench::kPoolSize;
using bench::Results;

// Shorthand for the shared input pool. The lambdas of the tables call it when a test runs, not
// when the tables are built, and the library and its peers read the same numbers through it.
const bench::Inputs& in()
{
    return bench::inputs();
}

// Entry i of a flat array with three doubles to a vector: i = 2 reads elements 6, 7 and 8. The
// array is a parameter because several pool arrays share this layout.
VectorR3 vec3(const std::vector<double>& d, std::size_t i)
{
    return VectorR3(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
}

VectorR4 vec4(std::size_t i)
{
    // Callers take the second operand of a pair from i + kPoolSize, so this array has to hold at
    // least two pools of vectors, eight doubles for each pool index.
    const std::vector<double>& d = in().vec4;
    return VectorR4(d[4 * i], d[4 * i + 1], d[4 * i + 2], d[4 * i + 3]);
}

LinearMapR3 mat3(const std::vector<double>& d, std::size_t i)
{
    // The peers get their matrix from the object built here, through toGlm and toEigen, and not
    // from the pool array. The order of the constructor's arguments therefore cannot cause a
    // disagreement in the cases that use this helper.
    const double* e = &d[9 * i];
    return LinearMapR3(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]);
}

LinearMapR4 mat4(const std::vector<double>& d, std::size_t i)
{
    const double* e = &d[16 * i];
    return LinearMapR4(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11],
                       e[12], e[13], e[14], e[15]);
}

AffineMapR3 affine(std::size_t i)
{
    // The stride is twelve and not sixteen, since the bottom row of an affine map is fixed and not
    // stored in the pool. The case affine_homogeneous_form reads the same twelve doubles as a
    // column-major 3x4 matrix, which ties down the argument order used here.
    const double* e = &in().affineA[12 * i];
    return AffineMapR3(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11]);
}

RotationMapR3 rotation(std::size_t i)
{
    return RotationAxisAngle(in().angle[i], vec3(in().axis, i));
}

// The second operand of a pair of equality tests: the vector itself, another
// one, the vector with a zero of the other sign, or with a NaN.
VectorR3 equalityPartner(std::size_t i, VectorR3 u)
{
    // The index modulo 4 picks the kind of pair, so a run over the pool mixes them all. Index 4
    // gives equal vectors, 5 two different pool vectors, 6 zeros of opposite sign, which must
    // compare equal, and 7 a NaN, for which == must be false and != true.
    switch (i % 4) {
    case 0:
        return u;
    case 1:
        return vec3(in().vec3B, i);
    case 2:
        u.y = 0.0;
        return u;
    default:
        u.z = std::numeric_limits<double>::quiet_NaN();
        return u;
    }
}

VectorR3 equalityFirst(std::size_t i)
{
    // Must be used together with equalityPartner for the same i. Where i % 4 is 2 the y here
    // becomes -0.0 while the partner's y becomes +0.0 and x and z stay the same, so the outcome of
    // the comparison depends on the signed zero alone.
    VectorR3 u = vec3(in().vec3A, i);
    if (i % 4 == 2) {
        u.y = -0.0;
    }
    return u;
}

VectorR4 equalityPartner4(std::size_t i, VectorR4 u)
{
    // The same four kinds of pair as for three components, except that case 2 flips the sign of w.
    // With a w other than zero the vectors then differ in the last component alone, which a
    // comparison that stopped after x, y and z would miss. The NaN goes into the first component
    // instead.
    switch (i % 4) {
    case 0:
        return u;
    case 1:
        return vec4(i + kPoolSize);
    case 2:
        u.w = -u.w;
        return u;
    default:
        u.x = std::numeric_limits<double>::quiet_NaN();
        return u;
    }
}

// The append overloads flatten any library's result to doubles in one common order, so that value
// k means the same component for all of them. Overload resolution picks the right one, which lets
// the three lambdas of a case look alike.
void append(Results& r, const VectorR3& v)
{
    r.insert(r.end(), {v.x, v.y, v.z});
}
void append(Results& r, const VectorR4& v)
{
    r.insert(r.end(), {v.x, v.y, v.z, v.w});
}
void append(Results& r, const Matrix3x3& m)
{
    // Relies on the nine entries lying one after the other from m11 on, stored by columns. The
    // order matches the column-by-column loops of the GLM and Eigen overloads below.
    r.insert(r.end(), &m.m11, &m.m11 + 9);
}
void append(Results& r, const Matrix4x4& m)
{
    r.insert(r.end(), &m.m11, &m.m11 + 16);
}
// The twelve entries of the 3x4 matrix, column by column.
void append(Results& r, const AffineMapR3& a)
{
    // The entries are named one by one, so the order of the result does not depend on how the
    // class lays them out in memory. It is the order in which GLM's dmat4x3 and Eigen's 3x4 matrix
    // are flattened.
    r.insert(r.end(),
             {a.m11, a.m21, a.m31, a.m12, a.m22, a.m32, a.m13, a.m23, a.m33, a.m14, a.m24, a.m34});
}

// GLM puts the number of columns first and indexes by column, then row, so the outer loop has to
// run over columns. A dmat4x3, four columns of three rows, gives twelve values and lines up with
// the overload for AffineMapR3.
template <int C, int R> void append(Results& r, const glm::mat<C, R, double>& m)
{
    for (int column = 0; column < C; ++column) {
        for (int row = 0; row < R; ++row) {
            r.push_back(m[column][row]);
        }
    }
}
template <int N> void append(Results& r, const glm::vec<N, double>& v)
{
    for (int k = 0; k < N; ++k) {
        r.push_back(v[k]);
    }
}
// Takes any dense Eigen expression, not just a finished matrix. Such an expression may refer to
// temporaries, and those live until the end of the statement that calls append, so the lambdas
// pass expressions directly and do not keep them in an auto variable.
template <class Derived> void append(Results& r, const Eigen::MatrixBase<Derived>& m)
{
    for (Eigen::Index column = 0; column < m.cols(); ++column) {
        for (Eigen::Index row = 0; row < m.rows(); ++row) {
            r.push_back(m(row, column));
        }
    }
}
void append(Results& r, double x)
{
    r.push_back(x);
}
void append(Results& r, const float* f, int n)
{
    // Widening a float to double is exact, so any difference found later comes from the conversion
    // under test and not from this step.
    r.insert(r.end(), f, f + n);
}

glm::dvec3 toGlm(const VectorR3& v)
{
    return glm::dvec3(v.x, v.y, v.z);
}
glm::dvec4 toGlm(const VectorR4& v)
{
    return glm::dvec4(v.x, v.y, v.z, v.w);
}
glm::dmat3 toGlm(const Matrix3x3& m)
{
    // make_mat3 reads nine doubles column by column, which is how the library stores them, so no
    // transpose is needed.
    return glm::make_mat3(&m.m11);
}
glm::dmat4 toGlm(const Matrix4x4& m)
{
    return glm::make_mat4(&m.m11);
}
// The affine map as the homogeneous 4x4 map, GLM's only form of it.
glm::dmat4 toGlm(const AffineMapR3& a)
{
    // The peer's map is built with the library's own ToLinearMapR4. That is acceptable for testing
    // other operations, but a test of ToLinearMapR4 itself must not start from here, or it would
    // compare the function with itself.
    const LinearMapR4 m = ToLinearMapR4(a);
    return glm::make_mat4(&m.m11);
}

Eigen::Vector3d toEigen(const VectorR3& v)
{
    return Eigen::Vector3d(v.x, v.y, v.z);
}
Eigen::Vector4d toEigen(const VectorR4& v)
{
    return Eigen::Vector4d(v.x, v.y, v.z, v.w);
}
Eigen::Matrix3d toEigen(const Matrix3x3& m)
{
    return Eigen::Map<const Eigen::Matrix3d>(&m.m11);
}
Eigen::Matrix4d toEigen(const Matrix4x4& m)
{
    return Eigen::Map<const Eigen::Matrix4d>(&m.m11);
}
Eigen::Affine3d toEigen(const AffineMapR3& a)
{
    // Goes through the same homogeneous form as the GLM version, so both peers start from
    // identical entries, including the bottom row that Eigen's transform stores as part of its 4x4
    // matrix.
    const LinearMapR4 m = ToLinearMapR4(a);
    return Eigen::Affine3d(Eigen::Map<const Eigen::Matrix4d>(&m.m11));
}

// The results of f(i) for every input of the pool.
Results overPool(const std::function<void(Results&, std::size_t)>& f)
{
    // The inputs are visited in increasing order and the results joined end to end. The function
    // may append any number of values for an input, but all libraries must append the same number
    // in the same order, or the values no longer line up.
    Results r;
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        f(r, i);
    }
    return r;
}

// One operation with its three versions. The members are filled by position, so a lambda put in
// the wrong slot would be reported under the wrong library's name. Both nullptr and {} leave a
// peer's slot empty; the first slot must be filled, because the test calls it without looking.
struct PeerCase {
    const char* name;
    std::function<void(Results&, std::size_t)> varnolo, glm, eigen; // empty: the peer lacks it
};

// The camera operations draw their own inputs, a generator seeded by the
// pool index: std::mt19937_64 is fully specified, the mapping to [lo, hi) is
// ours.
class Seeded {
public:
    explicit Seeded(std::uint64_t seed) : gen_(seed) {}
    double uniform(double lo, double hi)
    {
        // Dropping 11 of the 64 bits leaves 53, as many as a double's significand holds, so the
        // conversion is exact and the factor lies in [0, 1). A draw of 2^63 becomes 2^52, then
        // 0.5, and with lo = -10 and hi = 10 the result is 0.
        return lo + (hi - lo) * (static_cast<double>(gen_() >> 11) * 0x1.0p-53);
    }
    VectorR3 vector(double lo, double hi)
    {
        // Three separate statements fix the order of the draws. The order in which function
        // arguments are evaluated is unspecified in C++, so drawing inside the constructor call
        // could give x, y and z in a different order with another compiler.
        const double x = uniform(lo, hi);
        const double y = uniform(lo, hi);
        const double z = uniform(lo, hi);
        return VectorR3(x, y, z);
    }

private:
    // The state moves on with each draw. Adding, removing or reordering draws in one of the
    // helpers below therefore changes the inputs that follow from the same generator, though not
    // those of the other helpers, which construct their own.
    std::mt19937_64 gen_;
};

struct Perspective {
    double fovy, aspect, zNear, zFar;
};

Perspective perspective(std::size_t i)
{
    // A fresh generator for each call makes the result a function of i alone, so the library's
    // lambda and the peer's can each call perspective(i) and work on the same numbers. The offset
    // 1000 separates these inputs from those of box, view and the others.
    Seeded random(1000 + i);
    Perspective p;
    p.fovy = random.uniform(0.2, 2.5);
    p.aspect = random.uniform(0.3, 3);
    p.zNear = random.uniform(0.01, 10);
    // The far distance is a multiple of the near one, at least twice as large, so the two planes
    // cannot coincide and their ratio stays below 1e4. A near distance of 0.5 and a factor of 100
    // give 50.
    p.zFar = p.zNear * random.uniform(2, 1e4);
    return p;
}

struct Box {
    double left, right, bottom, top, zNear, zFar;
};

Box box(std::size_t i)
{
    Seeded random(2000 + i);
    Box b;
    b.left = random.uniform(-5, 1);
    // The width is drawn and added to the left edge, which keeps it at 0.1 or more and away from a
    // division by zero. The box is in general off centre, so the entries that shift a frustum
    // sideways are tested with values other than zero.
    b.right = b.left + random.uniform(0.1, 6);
    b.bottom = random.uniform(-5, 1);
    b.top = b.bottom + random.uniform(0.1, 6);
    b.zNear = random.uniform(0.01, 10);
    b.zFar = b.zNear * random.uniform(2, 1e4);
    return b;
}

// An orthographic box with glOrtho's near and far, of either sign.
Box orthoBox(std::size_t i)
{
    // Keeps the four sides of box(i) and replaces the two depths. They may be negative or have
    // opposite signs here, which a perspective map could not take but an orthographic one can,
    // since it does not divide by depth.
    Box b = box(i);
    Seeded random(3000 + i);
    b.zNear = random.uniform(-10, 10);
    b.zFar = b.zNear + random.uniform(0.1, 100);
    return b;
}

struct View {
    VectorR3 eye, center, up;
};

// Well conditioned: the eye away from the centre, up away from the view.
View view(std::size_t i)
{
    Seeded random(4000 + i);
    // Draws until a view passes the test. The generator is not reset between attempts, so each one
    // sees new numbers, and the accepted view still depends on i alone.
    for (;;) {
        View v;
        v.eye = random.vector(-10, 10);
        v.center = random.vector(-10, 10);
        v.up = random.vector(-1, 1);
        const VectorR3 f = v.center - v.eye;
        // The second condition says that the sine of the angle between the view direction and up
        // exceeds 0.2, an angle of about 11.5 degrees. Both comparisons are strict, so a zero up
        // vector gives 0 > 0 and is rejected as well.
        if (f.Norm() > 0.5 && Cross(f, v.up).Norm() > 0.2 * f.Norm() * v.up.Norm()) {
            return v;
        }
    }
}

// Reversed depth is 1 minus the 0..1 depth: row 3 becomes row 4 minus row 3.
glm::dmat4 reversedDepth(glm::dmat4 m)
{
    for (int column = 0; column < 4; ++column) {
        // GLM indexes by column and then row, so m[column][2] is an entry of row 3. After the
        // divide by w the depth z/w becomes 1 - z/w: a point at 0.25 moves to 0.75. Row 4 is only
        // read, which leaves x, y and w as they were.
        m[column][2] = m[column][3] - m[column][2];
    }
    return m;
}

LinearMapR4 perspectiveMap(std::size_t i, ClipDepth depth)
{
    // Calls perspective(i) just as the peer's lambda does, so both build the map from the same
    // four numbers and the clip convention is the one thing a case chooses. The map is returned by
    // value, so nothing refers to the local m afterwards.
    const Perspective p = perspective(i);
    LinearMapR4 m;
    return m.SetPerspective(p.fovy, p.aspect, p.zNear, p.zFar, depth);
}

LinearMapR4 frustumMap(std::size_t i, ClipDepth depth)
{
    const Box b = box(i);
    LinearMapR4 m;
    return m.SetFrustum(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar, depth);
}

// Unit quaternions from the pool's axes and angles; the second of a pair
// from the next entry's.
Quaternion quaternion(std::size_t i)
{
    Quaternion q;
    return q.SetRotate(vec3(in().axis, i), in().angle[i]);
}

Quaternion otherQuaternion(std::size_t i)
{
    // The modulo pairs the last entry with the first, so the index stays inside the pool.
    return quaternion((i + 1) % kPoolSize);
}

// A quaternion of any length, for normalising.
Quaternion scaledQuaternion(std::size_t i)
{
    const Quaternion q = quaternion(i);
    // With angles in (-3, 3) the factor lies in (-2.75, 3.25): an angle of 1.75 gives 2. It may be
    // negative, so normalising has to keep the sign. The inverse test needs a length other than 1
    // too, because for a unit quaternion the inverse equals the conjugate and a missing division
    // by the squared length would not show.
    const double s = 0.25 + in().angle[(i + 7) % kPoolSize];
    return Quaternion(s * q.w, s * q.x, s * q.y, s * q.z);
}

// In [0, 1).
double slerpT(std::size_t i)
{
    // Dividing an angle from (-3, 3) by 6 gives a value between -0.5 and 0.5, so an angle of -1.5
    // becomes t = 0.25. The offset of 3 takes t from another entry than the two quaternions it
    // interpolates.
    return 0.5 + in().angle[(i + 3) % kPoolSize] / 6;
}

glm::dquat toGlm(const Quaternion& q)
{
    // The components are passed by name with w first, as this constructor takes them. Reading the
    // quaternion through a pointer would depend on the order in which GLM stores it.
    return glm::dquat(q.w, q.x, q.y, q.z);
}

Eigen::Quaterniond toEigen(const Quaternion& q)
{
    // Eigen's constructor takes w first although its coefficient array keeps w last. For the same
    // reason the append overload for this type calls the accessors and does not read the
    // coefficients in order.
    return Eigen::Quaterniond(q.w, q.x, q.y, q.z);
}

// w first; q and -q are the same rotation, so a peer's quaternion of a map
// is compared with w made non-negative, as Set(R) gives it.
void append(Results& r, const Quaternion& q)
{
    r.insert(r.end(), {q.w, q.x, q.y, q.z});
}
void append(Results& r, const glm::dquat& q)
{
    r.insert(r.end(), {q.w, q.x, q.y, q.z});
}
void append(Results& r, const Eigen::Quaterniond& q)
{
    r.insert(r.end(), {q.w(), q.x(), q.y(), q.z()});
}
template <class Q> Q withNonNegativeW(const Q& q)
{
    // A w of zero would leave the sign open, as both q and -q pass. That needs a half turn, and
    // with angles inside (-3, 3) w = cos(angle / 2) stays above cos(1.5), about 0.07, so the
    // choice of sign is settled for the pool's rotations.
    return q.w < 0 ? Q(-q.w, -q.x, -q.y, -q.z) : q;
}
// Eigen's components are accessor functions and not data members, so the template above would not
// compile for this type. Being a non-template, this overload is preferred for an equally good
// match.
Eigen::Quaterniond withNonNegativeW(const Eigen::Quaterniond& q)
{
    return q.w() < 0 ? Eigen::Quaterniond(-q.w(), -q.x(), -q.y(), -q.z()) : q;
}

VectorR3 vec3A(std::size_t i)
{
    return vec3(in().vec3A, i);
}

VectorR3 vec3B(std::size_t i)
{
    return vec3(in().vec3B, i);
}

// Bounds of a clamp, lo below hi in each component; a third vector lies
// inside, below or above them.
VectorR3 lo3(std::size_t i)
{
    // The bounds are made from the two pool vectors by taking the smaller and the larger
    // component, so lo3 does not exceed hi3 for the same i. With bounds the wrong way round the
    // result of a clamp would depend on which bound is applied first.
    return Min(vec3A(i), vec3B(i));
}

VectorR3 hi3(std::size_t i)
{
    return Max(vec3A(i), vec3B(i));
}

VectorR4 lo4(std::size_t i)
{
    // Same scheme as lo3, with the partner taken from the second half of the vec4 array.
    return Min(vec4(i), vec4(i + kPoolSize));
}

VectorR4 hi4(std::size_t i)
{
    return Max(vec4(i), vec4(i + kPoolSize));
}

// w in (0.5, 2.5), away from the zero of the divide.
VectorR4 homogeneousPoint(std::size_t i)
{
    return VectorR4(vec3A(i), 1.5 + in().angle[i] / 3);
}

// Pitch and roll in (-3, 3), yaw in (-1.5, 1.5): away from gimbal lock.
VectorR3 eulerAngles(std::size_t i)
{
    return VectorR3(in().angle[i], in().angle[(i + 5) % kPoolSize] / 2,
                    in().angle[(i + 11) % kPoolSize]);
}

// One test is made from each entry, and the name must be unique within the table since it becomes
// the test's name. To add an operation, write the lambdas so that they append the same number of
// values in the same order; the comparison knows nothing else about the operation.
const PeerCase kPeerCases[] = {
    {"vec3_difference",
     [](Results& r, std::size_t i) { append(r, vec3(in().vec3A, i) - vec3(in().vec3B, i)); },
     [](Results& r, std::size_t i) {
         append(r, toGlm(vec3(in().vec3A, i)) - toGlm(vec3(in().vec3B, i)));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(vec3(in().vec3A, i)) - toEigen(vec3(in().vec3B, i)));
     }},
    {"vec3_negation", [](Results& r, std::size_t i) { append(r, -vec3(in().vec3A, i)); },
     [](Results& r, std::size_t i) { append(r, -toGlm(vec3(in().vec3A, i))); },
     [](Results& r, std::size_t i) { append(r, -toEigen(vec3(in().vec3A, i))); }},
    {"vec3_times_scalar",
     [](Results& r, std::size_t i) { append(r, vec3(in().vec3A, i) * in().angle[i]); },
     [](Results& r, std::size_t i) { append(r, toGlm(vec3(in().vec3A, i)) * in().angle[i]); },
     [](Results& r, std::size_t i) { append(r, toEigen(vec3(in().vec3A, i)) * in().angle[i]); }},
    {"vec3_dot",
     [](Results& r, std::size_t i) { append(r, Dot(vec3(in().vec3A, i), vec3(in().vec3B, i))); },
     [](Results& r, std::size_t i) {
         append(r, glm::dot(toGlm(vec3(in().vec3A, i)), toGlm(vec3(in().vec3B, i))));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(vec3(in().vec3A, i)).dot(toEigen(vec3(in().vec3B, i))));
     }},
    {"vec3_cross",
     [](Results& r, std::size_t i) { append(r, Cross(vec3(in().vec3A, i), vec3(in().vec3B, i))); },
     [](Results& r, std::size_t i) {
         append(r, glm::cross(toGlm(vec3(in().vec3A, i)), toGlm(vec3(in().vec3B, i))));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(vec3(in().vec3A, i)).cross(toEigen(vec3(in().vec3B, i))));
     }},
    {"vec3_equality",
     [](Results& r, std::size_t i) {
         // The partner is built from the plain pool vector and not from u, so in the signed-zero
         // case the two sides hold zeros of opposite sign. Both operators are recorded as 1 or 0,
         // which catches a != that is not the opposite of == when a NaN is present.
         const VectorR3 u = equalityFirst(i);
         const VectorR3 v = equalityPartner(i, vec3(in().vec3A, i));
         r.insert(r.end(), {u == v ? 1.0 : 0.0, u != v ? 1.0 : 0.0});
     },
     [](Results& r, std::size_t i) {
         const glm::dvec3 u = toGlm(equalityFirst(i));
         const glm::dvec3 v = toGlm(equalityPartner(i, vec3(in().vec3A, i)));
         r.insert(r.end(), {u == v ? 1.0 : 0.0, u != v ? 1.0 : 0.0});
     },
     [](Results& r, std::size_t i) {
         const Eigen::Vector3d u = toEigen(equalityFirst(i));
         const Eigen::Vector3d v = toEigen(equalityPartner(i, vec3(in().vec3A, i)));
         r.insert(r.end(), {u == v ? 1.0 : 0.0, u != v ? 1.0 : 0.0});
     }},
    {"vec4_sum_in_place",
     [](Results& r, std::size_t i) {
         VectorR4 u = vec4(i);
         u += vec4(i + kPoolSize);
         append(r, u);
     },
     [](Results& r, std::size_t i) {
         glm::dvec4 u = toGlm(vec4(i));
         u += toGlm(vec4(i + kPoolSize));
         append(r, u);
     },
     [](Results& r, std::size_t i) {
         Eigen::Vector4d u = toEigen(vec4(i));
         u += toEigen(vec4(i + kPoolSize));
         append(r, u);
     }},
    {"vec4_negation", [](Results& r, std::size_t i) { append(r, -vec4(i)); },
     [](Results& r, std::size_t i) { append(r, -toGlm(vec4(i))); },
     [](Results& r, std::size_t i) { append(r, -toEigen(vec4(i))); }},
    {"vec4_times_scalar",
     [](Results& r, std::size_t i) {
         // Tests the operator that returns a new vector and the one that changes its operand. Each
         // input gives eight values, and the peers below must append the two results in this
         // order.
         append(r, vec4(i) * in().angle[i]);
         VectorR4 u = vec4(i);
         u *= in().angle[i];
         append(r, u);
     },
     [](Results& r, std::size_t i) {
         append(r, toGlm(vec4(i)) * in().angle[i]);
         glm::dvec4 u = toGlm(vec4(i));
         u *= in().angle[i];
         append(r, u);
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(vec4(i)) * in().angle[i]);
         Eigen::Vector4d u = toEigen(vec4(i));
         u *= in().angle[i];
         append(r, u);
     }},
    {"vec4_dot", [](Results& r, std::size_t i) { append(r, Dot(vec4(i), vec4(i + kPoolSize))); },
     [](Results& r, std::size_t i) {
         append(r, glm::dot(toGlm(vec4(i)), toGlm(vec4(i + kPoolSize))));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(vec4(i)).dot(toEigen(vec4(i + kPoolSize))));
     }},
    {"vec4_equality",
     [](Results& r, std::size_t i) {
         const VectorR4 u = vec4(i);
         // Index 2 gives (x, y, z, -w), so the two flags are 0 and 1 as long as w is not zero.
         const VectorR4 v = equalityPartner4(i, u);
         r.insert(r.end(), {u == v ? 1.0 : 0.0, u != v ? 1.0 : 0.0});
     },
     [](Results& r, std::size_t i) {
         const glm::dvec4 u = toGlm(vec4(i));
         const glm::dvec4 v = toGlm(equalityPartner4(i, vec4(i)));
         r.insert(r.end(), {u == v ? 1.0 : 0.0, u != v ? 1.0 : 0.0});
     },
     [](Results& r, std::size_t i) {
         const Eigen::Vector4d u = toEigen(vec4(i));
         const Eigen::Vector4d v = toEigen(equalityPartner4(i, vec4(i)));
         r.insert(r.end(), {u == v ? 1.0 : 0.0, u != v ? 1.0 : 0.0});
     }},
    {"mat3_times_vec3",
     [](Results& r, std::size_t i) { append(r, mat3(in().mat3A, i) * vec3(in().rhs3, i)); },
     [](Results& r, std::size_t i) {
         append(r, toGlm(mat3(in().mat3A, i)) * toGlm(vec3(in().rhs3, i)));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(mat3(in().mat3A, i)) * toEigen(vec3(in().rhs3, i)));
     }},
    {"rotation_times_vec3",
     [](Results& r, std::size_t i) { append(r, rotation(i) * vec3(in().rhs3, i)); },
     [](Results& r, std::size_t i) { append(r, toGlm(rotation(i)) * toGlm(vec3(in().rhs3, i))); },
     [](Results& r, std::size_t i) {
         append(r, toEigen(rotation(i)) * toEigen(vec3(in().rhs3, i)));
     }},
    {"transpose_times_vec3",
     [](Results& r, std::size_t i) {
         // Compares the product with the transpose, computed in one call, with peers that form the
         // transpose first and then multiply. The general map and the rotation are both tried,
         // since they are different types.
         append(r, TransposeTimes(mat3(in().mat3A, i), vec3(in().rhs3, i)));
         append(r, TransposeTimes(rotation(i), vec3(in().rhs3, i)));
     },
     [](Results& r, std::size_t i) {
         append(r, glm::transpose(toGlm(mat3(in().mat3A, i))) * toGlm(vec3(in().rhs3, i)));
         append(r, glm::transpose(toGlm(rotation(i))) * toGlm(vec3(in().rhs3, i)));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(mat3(in().mat3A, i)).transpose() * toEigen(vec3(in().rhs3, i)));
         append(r, toEigen(rotation(i)).transpose() * toEigen(vec3(in().rhs3, i)));
     }},
    {"affine_times_point",
     [](Results& r, std::size_t i) {
         append(r, affine(i) * vec3(in().vec3A, i));
         // The library returns three components, while GLM's 4x4 product returns four. The
         // homogeneous coordinate of a transformed point is 1, because the bottom row is 0 0 0 1,
         // so it is added by hand to make the lengths match.
         r.push_back(1.0);
     },
     [](Results& r, std::size_t i) {
         append(r, toGlm(affine(i)) * glm::dvec4(toGlm(vec3(in().vec3A, i)), 1.0));
     },
     [](Results& r, std::size_t i) {
         // Eigen treats a 3-vector multiplied by a transform as a point, so the translation is
         // included. The direction case below takes the linear part instead to leave it out.
         const Eigen::Vector3d p = toEigen(affine(i)) * toEigen(vec3(in().vec3A, i));
         append(r, Eigen::Vector4d(p.x(), p.y(), p.z(), 1.0));
     }},
    {"affine_times_direction",
     [](Results& r, std::size_t i) {
         append(r, affine(i).TransformDirection(vec3(in().vec3A, i)));
     },
     [](Results& r, std::size_t i) {
         // Converting the 4x4 matrix to a dmat3 keeps its upper left 3x3 block. A direction must
         // not be moved by the translation, and this drops it before the product.
         append(r, glm::dmat3(toGlm(affine(i))) * toGlm(vec3(in().vec3A, i)));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(affine(i)).linear() * toEigen(vec3(in().vec3A, i)));
     }},
    {"mat4_product",
     [](Results& r, std::size_t i) {
         const LinearMapR4 a = mat4(in().mat4A, i);
         append(r, a * mat4(in().mat4B, i));
         LinearMapR4 square = a;
         // The destination is also both operands. The peers compute a * a into a separate result,
         // so this shows up an assignment that overwrites entries the product still has to read.
         square = square * square;
         append(r, square);
     },
     [](Results& r, std::size_t i) {
         const glm::dmat4 a = toGlm(mat4(in().mat4A, i));
         append(r, a * toGlm(mat4(in().mat4B, i)));
         append(r, a * a);
     },
     [](Results& r, std::size_t i) {
         const Eigen::Matrix4d a = toEigen(mat4(in().mat4A, i));
         // Evaluates the product once into a matrix. append then reads finished coefficients
         // instead of an expression.
         append(r, Eigen::Matrix4d(a * toEigen(mat4(in().mat4B, i))));
         append(r, Eigen::Matrix4d(a * a));
     }},
    {"affine_identity", [](Results& r, std::size_t) { append(r, ToLinearMapR4(AffineMapR3())); },
     [](Results& r, std::size_t) { append(r, glm::dmat4(1.0)); },
     [](Results& r, std::size_t) { append(r, Eigen::Affine3d::Identity().matrix()); }},
    {"affine_set_translation",
     [](Results& r, std::size_t i) {
         AffineMapR3 a = affine(i);
         // The new translation replaces the old one and is not added to it, and the nine entries
         // of the linear part must stay untouched. All twelve entries are compared for that
         // reason.
         a.SetTranslation(vec3(in().rhs3, i));
         append(r, a);
     },
     nullptr,
     [](Results& r, std::size_t i) {
         Eigen::Affine3d a = toEigen(affine(i));
         a.translation() = toEigen(vec3(in().rhs3, i));
         // Cuts the bottom row from Eigen's 4x4 storage, so that twelve values remain, as many as
         // the library's affine map gives.
         append(r, Eigen::Matrix<double, 3, 4>(a.matrix().topRows<3>()));
     }},
    {"affine_homogeneous_form",
     [](Results& r, std::size_t i) {
         // Sixteen values of the homogeneous form are followed by twelve of the map converted
         // back, so a mistake in either direction is seen.
         append(r, ToLinearMapR4(affine(i)));
         append(r, ToAffineMapR3(ToLinearMapR4(affine(i))));
     },
     nullptr,
     [](Results& r, std::size_t i) {
         // Reads the pool's doubles directly and does not call toEigen, because toEigen uses
         // ToLinearMapR4, the very function under test here.
         const double* e = &in().affineA[12 * i];
         Eigen::Affine3d a = Eigen::Affine3d::Identity();
         a.matrix().topRows<3>() = Eigen::Map<const Eigen::Matrix<double, 3, 4>>(e);
         append(r, a.matrix());
         const Eigen::Affine3d back(a.matrix());
         append(r, Eigen::Matrix<double, 3, 4>(back.matrix().topRows<3>()));
     }},
    {"mat3_copy_to_floats",
     [](Results& r, std::size_t i) {
         // After widening, a float that was rounded to a neighbouring value would be off by
         // roughly 1e-7 of itself. For entries near the largest one that is far beyond the 1e-12
         // allowed, so they must match the peers' floats exactly.
         float f[9];
         mat3(in().mat3A, i).CopyToFloats(f);
         append(r, f, 9);
         // Overwrites the same buffer. The first nine floats have been copied into the results by
         // then, so the order of copy and append matters.
         affine(i).CopyLinearPartToFloats(f);
         append(r, f, 9);
     },
     [](Results& r, std::size_t i) {
         const glm::mat3 m(toGlm(mat3(in().mat3A, i)));
         append(r, glm::value_ptr(m), 9);
         const glm::mat3 l(glm::dmat3(toGlm(affine(i))));
         append(r, glm::value_ptr(l), 9);
     },
     [](Results& r, std::size_t i) {
         const Eigen::Matrix3f m = toEigen(mat3(in().mat3A, i)).cast<float>();
         append(r, m.data(), 9);
         const Eigen::Matrix3f l = toEigen(affine(i)).linear().cast<float>();
         append(r, l.data(), 9);
     }},
    {"normal_matrix", [](Results& r, std::size_t i) { append(r, affine(i).NormalMatrix()); },
     [](Results& r, std::size_t i) {
         append(r, glm::inverseTranspose(glm::dmat3(toGlm(affine(i)))));
     },
     [](Results& r, std::size_t i) {
         // The inverse and the transpose apply to the linear part alone, and the result is stored
         // in a matrix before it is read. The pool's affine maps must have an invertible linear
         // part for this case to mean anything.
         append(r, Eigen::Matrix3d(toEigen(affine(i)).linear().inverse().transpose()));
     }},
    // GLM's projections and look-at (Eigen has none). Reversed depth against
    // GLM's 0..1 map with its depth row turned round.
    {"perspective",
     [](Results& r, std::size_t i) { append(r, perspectiveMap(i, ClipDepth::MinusOneToOne)); },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         // The suffix RH_NO names the right-handed map with depth from -1 to 1, so the result does
         // not change with GLM's compile-time settings, as that of plain glm::perspective would.
         // ZO in the later cases stands for depth from 0 to 1.
         append(r, glm::perspectiveRH_NO(p.fovy, p.aspect, p.zNear, p.zFar));
     },
     {}},
    {"perspective_zero_to_one",
     [](Results& r, std::size_t i) { append(r, perspectiveMap(i, ClipDepth::ZeroToOne)); },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         append(r, glm::perspectiveRH_ZO(p.fovy, p.aspect, p.zNear, p.zFar));
     },
     {}},
    {"perspective_reversed",
     [](Results& r, std::size_t i) { append(r, perspectiveMap(i, ClipDepth::OneToZero)); },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         append(r, reversedDepth(glm::perspectiveRH_ZO(p.fovy, p.aspect, p.zNear, p.zFar)));
     },
     {}},
    {"frustum",
     [](Results& r, std::size_t i) { append(r, frustumMap(i, ClipDepth::MinusOneToOne)); },
     [](Results& r, std::size_t i) {
         const Box b = box(i);
         append(r, glm::frustumRH_NO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     {}},
    {"frustum_zero_to_one",
     [](Results& r, std::size_t i) { append(r, frustumMap(i, ClipDepth::ZeroToOne)); },
     [](Results& r, std::size_t i) {
         const Box b = box(i);
         append(r, glm::frustumRH_ZO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     {}},
    {"frustum_reversed",
     [](Results& r, std::size_t i) { append(r, frustumMap(i, ClipDepth::OneToZero)); },
     [](Results& r, std::size_t i) {
         const Box b = box(i);
         append(r, reversedDepth(
                       glm::frustumRH_ZO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar)));
     },
     {}},
    // glOrtho's distances n and f are SetOrthographic's z coordinates -f and -n.
    {"orthographic_as_gl_ortho",
     [](Results& r, std::size_t i) {
         const Box b = orthoBox(i);
         LinearMapR4 m;
         // The two depths are negated and also swapped, to keep the lower coordinate first.
         // Distances 2 and 10 are passed as -10 and -2.
         append(r, m.SetOrthographic(b.left, b.right, b.bottom, b.top, -b.zFar, -b.zNear));
     },
     [](Results& r, std::size_t i) {
         const Box b = orthoBox(i);
         append(r, glm::orthoRH_NO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     {}},
    {"look_at",
     [](Results& r, std::size_t i) {
         const View v = view(i);
         LinearMapR4 m;
         append(r, m.SetLookAt(v.eye, v.center, v.up));
     },
     [](Results& r, std::size_t i) {
         const View v = view(i);
         append(r, glm::lookAtRH(toGlm(v.eye), toGlm(v.center), toGlm(v.up)));
     },
     {}},
    // Quaternions. Slerp's peers take the shorter arc as well; Nlerp has no peer.
    {"quaternion_from_axis_angle", [](Results& r, std::size_t i) { append(r, quaternion(i)); },
     [](Results& r, std::size_t i) {
         append(r, glm::angleAxis(in().angle[i], toGlm(vec3(in().axis, i))));
     },
     [](Results& r, std::size_t i) {
         append(r,
                Eigen::Quaterniond(Eigen::AngleAxisd(in().angle[i], toEigen(vec3(in().axis, i)))));
     }},
    {"quaternion_from_map", [](Results& r, std::size_t i) { append(r, Quaternion(rotation(i))); },
     [](Results& r, std::size_t i) {
         // A rotation matrix determines its quaternion only up to sign, and which sign a
         // conversion returns depends on the branch it takes. Choosing w non-negative makes the
         // four components comparable.
         append(r, withNonNegativeW(glm::quat_cast(toGlm(rotation(i)))));
     },
     [](Results& r, std::size_t i) {
         append(r, withNonNegativeW(Eigen::Quaterniond(toEigen(rotation(i)))));
     }},
    {"quaternion_to_map",
     [](Results& r, std::size_t i) { append(r, quaternion(i).ToRotationMap()); },
     [](Results& r, std::size_t i) { append(r, glm::mat3_cast(toGlm(quaternion(i)))); },
     [](Results& r, std::size_t i) { append(r, toEigen(quaternion(i)).toRotationMatrix()); }},
    {"quaternion_product",
     [](Results& r, std::size_t i) { append(r, quaternion(i) * otherQuaternion(i)); },
     [](Results& r, std::size_t i) { append(r, toGlm(quaternion(i)) * toGlm(otherQuaternion(i))); },
     [](Results& r, std::size_t i) {
         append(r, Eigen::Quaterniond(toEigen(quaternion(i)) * toEigen(otherQuaternion(i))));
     }},
    {"quaternion_conjugate",
     [](Results& r, std::size_t i) { append(r, quaternion(i).Conjugate()); },
     [](Results& r, std::size_t i) { append(r, glm::conjugate(toGlm(quaternion(i)))); },
     [](Results& r, std::size_t i) { append(r, toEigen(quaternion(i)).conjugate()); }},
    {"quaternion_normalize",
     [](Results& r, std::size_t i) {
         // A local copy is needed because Normalize changes the object it is called on, whereas
         // the peers' functions leave theirs alone and return a new quaternion.
         Quaternion q = scaledQuaternion(i);
         append(r, q.Normalize());
     },
     [](Results& r, std::size_t i) { append(r, glm::normalize(toGlm(scaledQuaternion(i)))); },
     [](Results& r, std::size_t i) { append(r, toEigen(scaledQuaternion(i)).normalized()); }},
    {"quaternion_rotate_vector",
     [](Results& r, std::size_t i) { append(r, quaternion(i) * vec3(in().vec3A, i)); },
     [](Results& r, std::size_t i) {
         append(r, toGlm(quaternion(i)) * toGlm(vec3(in().vec3A, i)));
     },
     [](Results& r, std::size_t i) {
         append(r, Eigen::Vector3d(toEigen(quaternion(i)) * toEigen(vec3(in().vec3A, i))));
     }},
    // The pool's angles lie in (-3, 3), so w > 0 and GLM's angle is in [0, π] too.
    {"quaternion_axis_angle",
     [](Results& r, std::size_t i) {
         VectorR3 u;
         double theta = 0;
         // The axis and the angle come back through the two reference arguments. An input angle of
         // -2 about an axis u must be reported as the angle 2 about -u, since the same quaternion
         // is read as a rotation by a non-negative angle.
         quaternion(i).AxisAndAngle(u, theta);
         append(r, u);
         append(r, theta);
     },
     [](Results& r, std::size_t i) {
         const glm::dquat q = toGlm(quaternion(i));
         append(r, glm::axis(q));
         append(r, glm::angle(q));
     },
     [](Results& r, std::size_t i) {
         const Eigen::AngleAxisd a(toEigen(quaternion(i)));
         append(r, Eigen::Vector3d(a.axis()));
         append(r, a.angle());
     }},
    {"slerp",
     [](Results& r, std::size_t i) {
         append(r, Slerp(quaternion(i), otherQuaternion(i), slerpT(i)));
     },
     [](Results& r, std::size_t i) {
         // The order of arguments differs between the peers: GLM takes both ends and then t, while
         // Eigen calls slerp on the first end with t before the second.
         append(r, glm::slerp(toGlm(quaternion(i)), toGlm(otherQuaternion(i)), slerpT(i)));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(quaternion(i)).slerp(slerpT(i), toEigen(otherQuaternion(i))));
     }},
    // The scalar and vector helpers.
    {"radians", [](Results& r, std::size_t i) { append(r, Radians(60 * in().angle[i])); },
     [](Results& r, std::size_t i) { append(r, glm::radians(60 * in().angle[i])); }, nullptr},
    {"degrees", [](Results& r, std::size_t i) { append(r, Degrees(in().angle[i])); },
     [](Results& r, std::size_t i) { append(r, glm::degrees(in().angle[i])); }, nullptr},
    {"vec3_min", [](Results& r, std::size_t i) { append(r, Min(vec3A(i), vec3B(i))); },
     [](Results& r, std::size_t i) { append(r, glm::min(toGlm(vec3A(i)), toGlm(vec3B(i)))); },
     [](Results& r, std::size_t i) { append(r, toEigen(vec3A(i)).cwiseMin(toEigen(vec3B(i)))); }},
    {"vec3_max", [](Results& r, std::size_t i) { append(r, Max(vec3A(i), vec3B(i))); },
     [](Results& r, std::size_t i) { append(r, glm::max(toGlm(vec3A(i)), toGlm(vec3B(i)))); },
     [](Results& r, std::size_t i) { append(r, toEigen(vec3A(i)).cwiseMax(toEigen(vec3B(i)))); }},
    {"vec3_clamp",
     [](Results& r, std::size_t i) { append(r, Clamp(vec3(in().vec3A, i + 7), lo3(i), hi3(i))); },
     [](Results& r, std::size_t i) {
         append(r, glm::clamp(toGlm(vec3(in().vec3A, i + 7)), toGlm(lo3(i)), toGlm(hi3(i))));
     },
     [](Results& r, std::size_t i) {
         // Clamping is written as the maximum with the lower bound followed by the minimum with
         // the upper one. Since lo3 does not exceed hi3, the other order would give the same
         // result.
         append(
             r,
             toEigen(vec3(in().vec3A, i + 7)).cwiseMax(toEigen(lo3(i))).cwiseMin(toEigen(hi3(i))));
     }},
    {"vec3_mix", [](Results& r, std::size_t i) { append(r, Lerp(vec3A(i), vec3B(i), slerpT(i))); },
     [](Results& r, std::size_t i) {
         append(r, glm::mix(toGlm(vec3A(i)), toGlm(vec3B(i)), slerpT(i)));
     },
     nullptr},
    {"vec4_min", [](Results& r, std::size_t i) { append(r, Min(vec4(i), vec4(i + kPoolSize))); },
     [](Results& r, std::size_t i) {
         append(r, glm::min(toGlm(vec4(i)), toGlm(vec4(i + kPoolSize))));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(vec4(i)).cwiseMin(toEigen(vec4(i + kPoolSize))));
     }},
    {"vec4_max", [](Results& r, std::size_t i) { append(r, Max(vec4(i), vec4(i + kPoolSize))); },
     [](Results& r, std::size_t i) {
         append(r, glm::max(toGlm(vec4(i)), toGlm(vec4(i + kPoolSize))));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(vec4(i)).cwiseMax(toEigen(vec4(i + kPoolSize))));
     }},
    {"vec4_clamp", [](Results& r, std::size_t i) { append(r, Clamp(vec4(i + 3), lo4(i), hi4(i))); },
     [](Results& r, std::size_t i) {
         append(r, glm::clamp(toGlm(vec4(i + 3)), toGlm(lo4(i)), toGlm(hi4(i))));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(vec4(i + 3)).cwiseMax(toEigen(lo4(i))).cwiseMin(toEigen(hi4(i))));
     }},
    {"vec4_mix",
     [](Results& r, std::size_t i) { append(r, Lerp(vec4(i), vec4(i + kPoolSize), slerpT(i))); },
     [](Results& r, std::size_t i) {
         append(r, glm::mix(toGlm(vec4(i)), toGlm(vec4(i + kPoolSize)), slerpT(i)));
     },
     nullptr},
    {"vec4_from_vec3_and_w",
     [](Results& r, std::size_t i) { append(r, VectorR4(vec3A(i), in().angle[i])); },
     [](Results& r, std::size_t i) { append(r, glm::dvec4(toGlm(vec3A(i)), in().angle[i])); },
     [](Results& r, std::size_t i) {
         Eigen::Vector4d p;
         // The comma initialiser fills the vector from a block of three and one scalar. The pieces
         // must add up to exactly four coefficients.
         p << toEigen(vec3A(i)), in().angle[i];
         append(r, p);
     }},
    {"vec4_xyz", [](Results& r, std::size_t i) { append(r, vec4(i).Xyz()); },
     [](Results& r, std::size_t i) { append(r, glm::dvec3(toGlm(vec4(i)))); },
     [](Results& r, std::size_t i) { append(r, Eigen::Vector3d(toEigen(vec4(i)).head<3>())); }},
    {"perspective_divide",
     [](Results& r, std::size_t i) { append(r, homogeneousPoint(i).PerspectiveDivide()); },
     [](Results& r, std::size_t i) {
         const glm::dvec4 p = toGlm(homogeneousPoint(i));
         // The first three components are divided by w, and the result is a plain 3-vector, so w
         // is not part of the comparison.
         append(r, glm::dvec3(p) / p.w);
     },
     [](Results& r, std::size_t i) {
         append(r, Eigen::Vector3d(toEigen(homogeneousPoint(i)).hnormalized()));
     }},
    {"quaternion_inverse",
     [](Results& r, std::size_t i) { append(r, scaledQuaternion(i).Inverse()); },
     [](Results& r, std::size_t i) { append(r, glm::inverse(toGlm(scaledQuaternion(i)))); },
     [](Results& r, std::size_t i) { append(r, toEigen(scaledQuaternion(i)).inverse()); }},
    {"quaternion_dot",
     [](Results& r, std::size_t i) { append(r, Dot(quaternion(i), otherQuaternion(i))); },
     [](Results& r, std::size_t i) {
         append(r, glm::dot(toGlm(quaternion(i)), toGlm(otherQuaternion(i))));
     },
     [](Results& r, std::size_t i) {
         append(r, toEigen(quaternion(i)).dot(toEigen(otherQuaternion(i))));
     }},
    {"quaternion_from_euler",
     [](Results& r, std::size_t i) {
         const VectorR3 e = eulerAngles(i);
         Quaternion q;
         // The three angles belong to x, y and z in this order, which is how GLM reads the
         // components of the vector given to its quaternion constructor.
         append(r, q.SetEulerXYZ(e.x, e.y, e.z));
     },
     [](Results& r, std::size_t i) { append(r, glm::dquat(toGlm(eulerAngles(i)))); }, nullptr},
    {"quaternion_euler_angles",
     [](Results& r, std::size_t i) { append(r, quaternion(i).EulerXYZ()); },
     [](Results& r, std::size_t i) { append(r, glm::eulerAngles(toGlm(quaternion(i)))); }, nullptr},
};

// The transform builders and compositions in place against GLM's scale,
// translate and rotate on a dmat4 (an affine map as its 4x4 form), on seeded
// axes of any length and scales; the 3x3 transpose and rotation inverse;
// the mixed products against GLM's products of the converted maps.
VectorR3 seededAxis(std::size_t i)
{
    Seeded s(7000 + i);
    // The axis is deliberately not normalised. glm::rotate normalises its axis itself, so the
    // library's Rotate and SetRotate can agree with it only if they do so too.
    return s.vector(-2.0, 2.0);
}
VectorR3 seededScale(std::size_t i)
{
    Seeded s(8000 + i);
    // Factors from 0.25 up to 4, so no scaling flattens or mirrors the space. The three are drawn
    // separately, which exposes factors applied to the wrong axis.
    return s.vector(0.25, 4.0);
}
glm::dmat4x3 affinePart(const glm::dmat4& m)
{
    // A dmat4x3 has four columns of three rows, so the conversion drops the bottom row and leaves
    // the twelve entries that an affine map holds. The bottom row itself is therefore not compared
    // in the cases that use this.
    return glm::dmat4x3(m);
}

// The Eigen slots are empty here, so these operations are checked against GLM alone. Entries that
// test several forms of an operation append the results in sequence, and the GLM side must follow
// the same sequence.
const PeerCase kMapPeerCases[] = {
    {"scale_4x4",
     [](Results& r, std::size_t i) {
         const VectorR3 s = seededScale(i);
         LinearMapR4 m = mat4(in().mat4A, i);
         append(r, m.Scale(s.x, s.y, s.z));
         // Scale changes the map in place, so the pool's matrix is loaded again. Without this the
         // second scaling would be applied on top of the first.
         m = mat4(in().mat4A, i);
         append(r, m.Scale(s.y));
         append(r, LinearMapR4().SetScaling(s.x, s.y, s.z));
     },
     [](Results& r, std::size_t i) {
         const glm::dvec3 s = toGlm(seededScale(i));
         const glm::dmat4 m = toGlm(mat4(in().mat4A, i));
         append(r, glm::scale(m, s));
         // The one-argument Scale is a uniform scaling, so GLM gets the same factor in all three
         // components.
         append(r, glm::scale(m, glm::dvec3(s.y)));
         // Scaling the identity yields the pure scaling matrix, which is what SetScaling must
         // leave in a fresh map.
         append(r, glm::scale(glm::dmat4(1.0), s));
     },
     {}},
    {"translate_4x4",
     [](Results& r, std::size_t i) {
         LinearMapR4 m = mat4(in().mat4A, i);
         // Must agree with glm::translate, which multiplies the translation on the right. The
         // vector is thus given in the coordinates the map takes as input, and the last column
         // gains the map's linear part times that vector.
         append(r, m.Translate(vec3(in().vec3A, i)));
     },
     [](Results& r, std::size_t i) {
         append(r, glm::translate(toGlm(mat4(in().mat4A, i)), toGlm(vec3(in().vec3A, i))));
     },
     {}},
    {"rotate_4x4",
     [](Results& r, std::size_t i) {
         const VectorR3 u = seededAxis(i);
         LinearMapR4 m = mat4(in().mat4A, i);
         // The library takes the axis before the angle and GLM the angle before the axis.
         // Composition is on the right in both, so the rotation acts on a vector before the
         // original map does.
         append(r, m.Rotate(u, in().angle[i]));
         append(r, LinearMapR4().SetRotate(u, in().angle[i]));
     },
     [](Results& r, std::size_t i) {
         const glm::dvec3 u = toGlm(seededAxis(i));
         append(r, glm::rotate(toGlm(mat4(in().mat4A, i)), in().angle[i], u));
         append(r, glm::rotate(glm::dmat4(1.0), in().angle[i], u));
     },
     {}},
    {"scale_affine",
     [](Results& r, std::size_t i) {
         const VectorR3 s = seededScale(i);
         AffineMapR3 a = affine(i);
         append(r, a.Scale(s.x, s.y, s.z));
         // Starts again from the pool's map because the previous call has changed a.
         a = affine(i);
         append(r, a.Scale(s.z));
         append(r, AffineMapR3().SetScaling(s.x, s.y, s.z));
     },
     [](Results& r, std::size_t i) {
         const glm::dvec3 s = toGlm(seededScale(i));
         append(r, affinePart(glm::scale(toGlm(affine(i)), s)));
         append(r, affinePart(glm::scale(toGlm(affine(i)), glm::dvec3(s.z))));
         append(r, affinePart(glm::scale(glm::dmat4(1.0), s)));
     },
     {}},
    {"translate_affine",
     [](Results& r, std::size_t i) {
         AffineMapR3 a = affine(i);
         append(r, a.Translate(vec3(in().vec3A, i)));
     },
     [](Results& r, std::size_t i) {
         append(r, affinePart(glm::translate(toGlm(affine(i)), toGlm(vec3(in().vec3A, i)))));
     },
     {}},
    {"rotate_affine",
     [](Results& r, std::size_t i) {
         AffineMapR3 a = affine(i);
         append(r, a.Rotate(seededAxis(i), in().angle[i]));
     },
     [](Results& r, std::size_t i) {
         append(r, affinePart(glm::rotate(toGlm(affine(i)), in().angle[i], toGlm(seededAxis(i)))));
     },
     {}},
    {"mat3_transpose",
     [](Results& r, std::size_t i) {
         LinearMapR3 m = mat3(in().mat3A, i);
         // Transposes the object itself, so the changed m is appended and not the value it was
         // built from.
         m.Transpose();
         append(r, m);
     },
     [](Results& r, std::size_t i) { append(r, glm::transpose(toGlm(mat3(in().mat3A, i)))); },
     {}},
    {"rotation_inverse",
     [](Results& r, std::size_t i) { append(r, rotation(i).Inverse()); },
     [](Results& r, std::size_t i) { append(r, glm::inverse(toGlm(rotation(i)))); },
     {}},
    {"rotation_times_mat3",
     [](Results& r, std::size_t i) {
         // Both orders are tested, because the operand types differ and each order is a separate
         // operator. Matrix products do not commute, so swapped operands would show.
         append(r, rotation(i) * mat3(in().mat3A, i));
         append(r, mat3(in().mat3A, i) * rotation(i));
     },
     [](Results& r, std::size_t i) {
         append(r, toGlm(rotation(i)) * toGlm(mat3(in().mat3A, i)));
         append(r, toGlm(mat3(in().mat3A, i)) * toGlm(rotation(i)));
     },
     {}},
    {"mat4_times_affine",
     [](Results& r, std::size_t i) {
         // The mixed products give a full 4x4 map, since the general factor may have any bottom
         // row. GLM multiplies the affine map in its 4x4 form, so all sixteen entries are
         // compared.
         append(r, mat4(in().mat4A, i) * affine(i));
         append(r, affine(i) * mat4(in().mat4A, i));
     },
     [](Results& r, std::size_t i) {
         append(r, toGlm(mat4(in().mat4A, i)) * toGlm(affine(i)));
         append(r, toGlm(affine(i)) * toGlm(mat4(in().mat4A, i)));
     },
     {}},
    {"affine_times_vec4",
     [](Results& r, std::size_t i) { append(r, affine(i) * vec4(i)); },
     [](Results& r, std::size_t i) { append(r, toGlm(affine(i)) * toGlm(vec4(i))); },
     {}},
    {"affine_from_mat3",
     [](Results& r, std::size_t i) {
         append(r, AffineMapR3(mat3(in().mat3A, i), vec3(in().vec3A, i)));
     },
     [](Results& r, std::size_t i) {
         glm::dmat4 m(toGlm(mat3(in().mat3A, i)));
         // Building a dmat4 from a dmat3 fills the rest from the identity. Replacing column 3 then
         // sets the translation, with 1 in the corner entry.
         m[3] = glm::dvec4(toGlm(vec3(in().vec3A, i)), 1.0);
         append(r, affinePart(m));
     },
     {}},
};

// The largest difference from the library's results, relative to the
// largest of them.
double relativeDifference(const Results& expected, const Results& actual)
{
    // Here the scale starts at 0, unlike in expectSameResults, so the measure is purely relative.
    // For expected values 3 and -4 with the second off by 4e-12, the result is 4e-12 / 4 = 1e-12.
    // The caller must have checked that both vectors have the same length.
    double scale = 0.0;
    double worst = 0.0;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        scale = std::max(scale, std::fabs(expected[k]));
        // Two NaNs at the same place count as agreement. Their difference would be a NaN, which
        // says nothing about the size of an error.
        if (std::isnan(expected[k]) && std::isnan(actual[k])) {
            continue;
        }
        worst = std::max(worst, std::fabs(expected[k] - actual[k]));
    }
    // The division waits until the loop is over, because the largest entry is not known before. If
    // all expected values are zero there is nothing to relate to, and the absolute difference is
    // returned.
    return scale == 0.0 ? worst : worst / scale;
}

// The name alone in gtest's messages.
void PrintTo(const PeerCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture is shared by all three tables of cases. The anonymous namespace is one and the same
// throughout the file, so the camera table much further down can still instantiate this suite.
class PeerAgreement : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PeerAgreement, Within1e12)
{
    const PeerCase& c = GetParam();
    // The library's results are computed once and serve as the reference for both peers.
    const Results varnolo = overPool(c.varnolo);
    ASSERT_FALSE(varnolo.empty());
    const struct {
        const char* library;
        // Refers to the functions inside the test's parameter and does not copy them. The
        // parameter outlives the test body, so the references stay valid.
        const std::function<void(Results&, std::size_t)>& compute;
    } peers[] = {{"GLM", c.glm}, {"Eigen", c.eigen}};
    for (const auto& peer : peers) {
        if (!peer.compute) {
            continue;
        }
        const Results theirs = overPool(peer.compute);
        // This has to stop the test, since relativeDifference indexes the peer's vector by the
        // length of the library's.
        ASSERT_EQ(theirs.size(), varnolo.size()) << peer.library;
        const double difference = relativeDifference(varnolo, theirs);
        // Printed on success as well, so that the output shows how much of the tolerance an
        // operation uses.
        std::printf("%s against %s: largest relative difference %.3g\n", c.name, peer.library,
                    difference);
        // An EXPECT and not an ASSERT, so that Eigen is still compared after a disagreement with
        // GLM.
        EXPECT_LE(difference, 1e-12) << peer.library;
    }
}

// Min, Max and Clamp compare as GLM's do, NaNs and signed zeros included:
// Clamp gives glm::clamp's bits, and Min(a, b) and Max(a, b) those of
// glm::min(b, a) and glm::max(b, a), every component of every combination.
TEST(PeerAgreement, MinMaxClampBitsAsGlm)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Both zeros, both infinities and a NaN stand beside ordinary numbers. The three loops try all
    // 8 x 8 x 8 = 512 triples.
    const double values[] = {-0.0, 0.0, 1.0, -1.0, nan, 2.0, -inf, inf};
    // Compares the bit patterns. The operator == would call a NaN unequal to itself and -0.0 equal
    // to 0.0, and these are the cases this test is about. memcpy reads the bits without breaking
    // the aliasing rules.
    const auto same = [](double a, double b) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, &a, sizeof a);
        std::memcpy(&y, &b, sizeof b);
        return x == y;
    };
    for (double a : values) {
        for (double b : values) {
            for (double c : values) {
                // The components are permuted so that each position sees the triple in another
                // arrangement: the first compares a, c and b, the second b, a and c, the third c,
                // b and a, and the last a, b and c. A mistake in one component then cannot hide
                // behind the others.
                const VectorR4 u(a, b, c, a);
                const VectorR4 v(c, a, b, b);
                const VectorR4 w(b, c, a, c);
                const VectorR4 mins[] = {Min(u, v), Max(u, v), Clamp(u, v, w)};
                // The operands are swapped for min and max because the two libraries resolve ties
                // and NaNs towards opposite operands. Min(0.0, -0.0) must give its second operand
                // -0.0, which is what glm::min(-0.0, 0.0) returns as its first. Clamp needs no
                // swap.
                const glm::dvec4 glms[] = {glm::min(toGlm(v), toGlm(u)),
                                           glm::max(toGlm(v), toGlm(u)),
                                           glm::clamp(toGlm(u), toGlm(v), toGlm(w))};
                for (int k = 0; k < 3; ++k) {
                    for (int j = 0; j < 4; ++j) {
                        // In the message, operation 0 is Min, 1 is Max and 2 is Clamp, the order
                        // of the two arrays above.
                        EXPECT_TRUE(same(mins[k][j], glms[k][j]))
                            << "operation " << k << ", component " << j << ": " << mins[k][j]
                            << " against GLM's " << glms[k][j];
                    }
                }
                const VectorR3 u3 = u.Xyz();
                // Clamp for three components is checked separately from the four-component one,
                // with the same triples in its positions.
                const VectorR3 c3 = Clamp(u3, v.Xyz(), w.Xyz());
                const glm::dvec3 g3 = glm::clamp(toGlm(u3), toGlm(v.Xyz()), toGlm(w.Xyz()));
                for (int j = 0; j < 3; ++j) {
                    EXPECT_TRUE(same(c3[j], g3[j]));
                }
            }
        }
    }
}

// The prefix becomes part of the test's name, as in New/PeerAgreement.Within1e12/vec3_dot. Names
// therefore have to be unique within one table but may recur in another.
INSTANTIATE_TEST_SUITE_P(New, PeerAgreement, ::testing::ValuesIn(kPeerCases),
                         [](const ::testing::TestParamInfo<PeerCase>& info) {
                             return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Maps, PeerAgreement, ::testing::ValuesIn(kMapPeerCases),
                         [](const ::testing::TestParamInfo<PeerCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// The camera and geometry operations against GLM: the projections with an
// infinite far plane, a depth range or left-handed axes, the left-handed
// view, project and unproject, reflect, refract and the ray-plane test.
namespace {

// GLM's finite map with zFar this far out stands for the limit where GLM
// has no infinite form (its infinitePerspective is -1..1 only).
const double kFarAway = 1e300;

// A frustum symmetric about the view axis: GLM's frustumLH keeps the
// right-handed signs of m13 and m23, which differ from SetFrustumLH's (and
// mirror the near face) unless the face is centred.
Box centredBox(std::size_t i)
{
    Box b = box(i);
    // The left and bottom edges are overwritten with the negated right and top, so the sums left +
    // right and bottom + top are exactly zero, and with them the off-centre entries of the
    // frustum. The depths of box(i) are kept.
    b.left = -b.right;
    b.bottom = -b.top;
    return b;
}

// What Project and Unproject need besides the point. The viewport holds x, y, width and height in
// this order, as GLM's functions expect it.
struct Camera {
    LinearMapR4 model, proj;
    VectorR4 viewport;
};

Camera camera(std::size_t i, ClipDepth depth)
{
    const View v = view(i);
    Camera c;
    c.model.SetLookAt(v.eye, v.center, v.up);
    const Perspective p = perspective(i);
    // The far distance is capped at 100 times the near one: near 0.5 and far 5000 become 0.5 and
    // 50. GLM's unprojection loses digits as this ratio grows, and without the cap its error could
    // exceed the 1e-12 of the comparison. Large ratios have their own test at the end.
    c.proj.SetPerspective(p.fovy, p.aspect, p.zNear, std::min(p.zFar, 100 * p.zNear), depth);
    Seeded random(5000 + i);
    const double x = random.uniform(-100, 100);
    const double y = random.uniform(-100, 100);
    const double width = random.uniform(100, 2000);
    const double height = random.uniform(100, 2000);
    // The corner is in general not at the origin, so a viewport offset that was left out or added
    // with the wrong sign would show.
    c.viewport = VectorR4(x, y, width, height);
    return c;
}

// A point in front of the camera: the view's centre, moved a little.
VectorR3 objectPoint(std::size_t i)
{
    Seeded random(6000 + i);
    return view(i).center + random.vector(-0.5, 0.5);
}

VectorR3 windowPoint(std::size_t i, const Camera& c)
{
    Seeded random(7000 + i);
    // Interpolates across the viewport, so the point lies inside it: with x = -50, width 200 and a
    // draw of 0.25 the result is 0. The depth is kept between 0.05 and 0.95, away from both
    // planes, where unprojecting is least accurate or least typical.
    const double x = c.viewport.x + c.viewport.z * random.uniform(0, 1);
    const double y = c.viewport.y + c.viewport.w * random.uniform(0, 1);
    return VectorR3(x, y, random.uniform(0.05, 0.95));
}

// A unit direction and a unit normal facing it, with eta, so that k of
// Refract stays away from 0 (where a last-bit difference would decide
// between a refracted ray and the zero vector).
struct Surface {
    VectorR3 i, n;
    double eta;
};

Surface surface(std::size_t i)
{
    Seeded random(8000 + i);
    for (;;) {
        Surface s;
        s.i = random.vector(-1, 1);
        s.n = random.vector(-1, 1);
        s.eta = random.uniform(0.5, 1.6);
        // Rejects short vectors before they are normalised, so the division is by at least 0.2.
        if (s.i.Norm() < 0.2 || s.n.Norm() < 0.2) {
            continue;
        }
        s.i.Normalize();
        s.n.Normalize();
        // For these vectors ^ is the dot product. It binds more loosely than the comparison, so
        // the parentheses are needed. Flipping the normal makes it point against the incoming
        // direction, the orientation that the refraction formula assumes.
        if ((s.n ^ s.i) > 0) {
            s.n = -s.n;
        }
        const double d = s.n ^ s.i;
        // The quantity whose sign decides between refraction and total reflection. With eta = 1.5,
        // d = -0.8 gives 1 - 2.25 * 0.36 = 0.19 and a refracted ray, while d = -0.6 gives 1 - 2.25
        // * 0.64 = -0.44 and none. Both signs are accepted and only values near 0 are drawn again.
        const double k = 1 - s.eta * s.eta * (1 - d * d);
        if (std::fabs(k) > 1e-3) {
            return s;
        }
    }
}

struct Ray {
    VectorR3 origin, direction, planePoint, planeNormal;
};

Ray ray(std::size_t i)
{
    Seeded random(9000 + i);
    for (;;) {
        // Inside braces the initialisers are evaluated from left to right, so the draws go to
        // origin, direction, plane point and normal in a fixed order.
        Ray r{random.vector(-10, 10), random.vector(-1, 1), random.vector(-10, 10),
              random.vector(-1, 1)};
        // Rays nearly parallel to the plane are rejected, because the distance is divided by this
        // dot product and would magnify rounding. Neither vector is normalised, so the operation
        // is tested with directions and normals of other lengths than 1.
        if (std::fabs(r.direction ^ r.planeNormal) > 0.05 * r.direction.Norm() &&
            r.planeNormal.Norm() > 0.2) {
            return r;
        }
    }
}

LinearMapR4 orthographicMap(std::size_t i, ClipDepth depth, bool leftHanded)
{
    const Box b = box(i);
    LinearMapR4 m;
    // The overloads that take a clip convention expect GLM's near and far distances unchanged,
    // unlike the six-argument call in orthographic_as_gl_ortho, which takes z coordinates.
    // Confusing the two would turn the depth row round.
    return leftHanded
               ? m.SetOrthographicLH(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar, depth)
               : m.SetOrthographic(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar, depth);
}

// Checked against GLM alone. The cases call their input helper with the same i on both sides,
// which stands in for passing the inputs across.
const PeerCase kCameraCases[] = {
    {"infinite_perspective",
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         LinearMapR4 m;
         append(r, m.SetPerspectiveInfinite(p.fovy, p.aspect, p.zNear));
     },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         append(r, glm::infinitePerspectiveRH(p.fovy, p.aspect, p.zNear));
     },
     {}},
    {"infinite_zero_to_one",
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         LinearMapR4 m;
         append(r, m.SetPerspectiveInfinite(p.fovy, p.aspect, p.zNear, ClipDepth::ZeroToOne));
     },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         // With so distant a far plane, zFar - zNear rounds to zFar, and the depth row becomes -1
         // and -zNear, the values of the limit, up to rounding. The near distance is below 10, so
         // the product of the two distances does not overflow.
         append(r, glm::perspectiveRH_ZO(p.fovy, p.aspect, p.zNear, kFarAway));
     },
     {}},
    {"infinite_reversed",
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         LinearMapR4 m;
         append(r, m.SetPerspectiveInfinite(p.fovy, p.aspect, p.zNear, ClipDepth::OneToZero));
     },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         // Turning the row round gives -1 - (-1) = 0 and 0 - (-zNear) = zNear, so the reversed
         // infinite map has no z term left in its depth row.
         append(r, reversedDepth(glm::perspectiveRH_ZO(p.fovy, p.aspect, p.zNear, kFarAway)));
     },
     {}},
    {"infinite_lh",
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         LinearMapR4 m;
         append(r, m.SetPerspectiveInfiniteLH(p.fovy, p.aspect, p.zNear));
     },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         append(r, glm::infinitePerspectiveLH(p.fovy, p.aspect, p.zNear));
     },
     {}},
    {"perspective_lh",
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         LinearMapR4 m;
         append(r, m.SetPerspectiveLH(p.fovy, p.aspect, p.zNear, p.zFar));
     },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         append(r, glm::perspectiveLH_NO(p.fovy, p.aspect, p.zNear, p.zFar));
     },
     {}},
    {"perspective_lh_zero_to_one",
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         LinearMapR4 m;
         append(r, m.SetPerspectiveLH(p.fovy, p.aspect, p.zNear, p.zFar, ClipDepth::ZeroToOne));
     },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         append(r, glm::perspectiveLH_ZO(p.fovy, p.aspect, p.zNear, p.zFar));
     },
     {}},
    {"perspective_lh_reversed",
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         LinearMapR4 m;
         append(r, m.SetPerspectiveLH(p.fovy, p.aspect, p.zNear, p.zFar, ClipDepth::OneToZero));
     },
     [](Results& r, std::size_t i) {
         const Perspective p = perspective(i);
         // The same helper serves left-handed maps, because it subtracts from whatever row 4 holds
         // and does not assume the sign of w.
         append(r, reversedDepth(glm::perspectiveLH_ZO(p.fovy, p.aspect, p.zNear, p.zFar)));
     },
     {}},
    {"frustum_lh",
     [](Results& r, std::size_t i) {
         const Box b = centredBox(i);
         LinearMapR4 m;
         append(r, m.SetFrustumLH(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     [](Results& r, std::size_t i) {
         const Box b = centredBox(i);
         append(r, glm::frustumLH_NO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     {}},
    {"frustum_lh_zero_to_one",
     [](Results& r, std::size_t i) {
         const Box b = centredBox(i);
         LinearMapR4 m;
         append(r, m.SetFrustumLH(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar,
                                  ClipDepth::ZeroToOne));
     },
     [](Results& r, std::size_t i) {
         const Box b = centredBox(i);
         append(r, glm::frustumLH_ZO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     {}},
    {"ortho",
     [](Results& r, std::size_t i) {
         append(r, orthographicMap(i, ClipDepth::MinusOneToOne, false));
     },
     [](Results& r, std::size_t i) {
         const Box b = box(i);
         append(r, glm::orthoRH_NO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     {}},
    {"ortho_zero_to_one",
     [](Results& r, std::size_t i) { append(r, orthographicMap(i, ClipDepth::ZeroToOne, false)); },
     [](Results& r, std::size_t i) {
         const Box b = box(i);
         append(r, glm::orthoRH_ZO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     {}},
    {"ortho_reversed",
     [](Results& r, std::size_t i) { append(r, orthographicMap(i, ClipDepth::OneToZero, false)); },
     [](Results& r, std::size_t i) {
         const Box b = box(i);
         // For an orthographic map row 4 is 0 0 0 1, so the subtraction gives 1 minus the depth
         // directly, with no divide involved.
         append(r,
                reversedDepth(glm::orthoRH_ZO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar)));
     },
     {}},
    {"ortho_lh",
     [](Results& r, std::size_t i) {
         append(r, orthographicMap(i, ClipDepth::MinusOneToOne, true));
     },
     [](Results& r, std::size_t i) {
         const Box b = box(i);
         append(r, glm::orthoLH_NO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     {}},
    {"ortho_lh_zero_to_one",
     [](Results& r, std::size_t i) { append(r, orthographicMap(i, ClipDepth::ZeroToOne, true)); },
     [](Results& r, std::size_t i) {
         const Box b = box(i);
         append(r, glm::orthoLH_ZO(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar));
     },
     {}},
    {"look_at_lh",
     [](Results& r, std::size_t i) {
         const View v = view(i);
         LinearMapR4 m;
         append(r, m.SetLookAtLH(v.eye, v.center, v.up));
     },
     [](Results& r, std::size_t i) {
         const View v = view(i);
         append(r, glm::lookAtLH(toGlm(v.eye), toGlm(v.center), toGlm(v.up)));
     },
     {}},
    {"project",
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::MinusOneToOne);
         // Called without a convention and compared with GLM's -1..1 version, so this also checks
         // the default. The other cases name the convention, which must be the one the projection
         // was built with.
         append(r, Project(objectPoint(i), c.model, c.proj, c.viewport));
     },
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::MinusOneToOne);
         append(r, glm::projectNO(toGlm(objectPoint(i)), toGlm(c.model), toGlm(c.proj),
                                  toGlm(c.viewport)));
     },
     {}},
    {"project_zero_to_one",
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::ZeroToOne);
         append(r, Project(objectPoint(i), c.model, c.proj, c.viewport, ClipDepth::ZeroToOne));
     },
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::ZeroToOne);
         append(r, glm::projectZO(toGlm(objectPoint(i)), toGlm(c.model), toGlm(c.proj),
                                  toGlm(c.viewport)));
     },
     {}},
    // Reversed depth through GLM's 0..1 form: its window z is the clip z/w.
    {"project_reversed",
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::OneToZero);
         append(r, Project(objectPoint(i), c.model, c.proj, c.viewport, ClipDepth::OneToZero));
     },
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::OneToZero);
         append(r, glm::projectZO(toGlm(objectPoint(i)), toGlm(c.model), toGlm(c.proj),
                                  toGlm(c.viewport)));
     },
     {}},
    {"unproject",
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::MinusOneToOne);
         // The window point depends on the viewport, so the camera is built first and passed on.
         // The peer builds both again from i and gets the same values.
         append(r, Unproject(windowPoint(i, c), c.model, c.proj, c.viewport));
     },
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::MinusOneToOne);
         append(r, glm::unProjectNO(toGlm(windowPoint(i, c)), toGlm(c.model), toGlm(c.proj),
                                    toGlm(c.viewport)));
     },
     {}},
    {"unproject_zero_to_one",
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::ZeroToOne);
         append(r, Unproject(windowPoint(i, c), c.model, c.proj, c.viewport, ClipDepth::ZeroToOne));
     },
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::ZeroToOne);
         append(r, glm::unProjectZO(toGlm(windowPoint(i, c)), toGlm(c.model), toGlm(c.proj),
                                    toGlm(c.viewport)));
     },
     {}},
    {"unproject_reversed",
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::OneToZero);
         append(r, Unproject(windowPoint(i, c), c.model, c.proj, c.viewport, ClipDepth::OneToZero));
     },
     [](Results& r, std::size_t i) {
         const Camera c = camera(i, ClipDepth::OneToZero);
         append(r, glm::unProjectZO(toGlm(windowPoint(i, c)), toGlm(c.model), toGlm(c.proj),
                                    toGlm(c.viewport)));
     },
     {}},
    {"reflect",
     [](Results& r, std::size_t i) {
         const Surface s = surface(i);
         // The formula subtracts twice the normal component, which is a mirror image only if the
         // normal has length 1. surface(i) has normalised it.
         append(r, Reflect(s.i, s.n));
     },
     [](Results& r, std::size_t i) {
         const Surface s = surface(i);
         append(r, glm::reflect(toGlm(s.i), toGlm(s.n)));
     },
     {}},
    // Some of the pool's rays are totally reflected: the zero vector from both.
    {"refract",
     [](Results& r, std::size_t i) {
         const Surface s = surface(i);
         append(r, Refract(s.i, s.n, s.eta));
     },
     [](Results& r, std::size_t i) {
         const Surface s = surface(i);
         append(r, glm::refract(toGlm(s.i), toGlm(s.n), s.eta));
     },
     {}},
    {"intersect_ray_plane",
     [](Results& r, std::size_t i) {
         const Ray y = ray(i);
         // Both sides start from the same -1, and the distance is compared even if the ray misses.
         // What each function leaves in the argument on a miss must therefore agree, not just the
         // answer itself.
         double distance = -1;
         const bool hits =
             IntersectRayPlane(y.origin, y.direction, y.planePoint, y.planeNormal, distance);
         append(r, hits ? 1.0 : 0.0);
         append(r, distance);
     },
     [](Results& r, std::size_t i) {
         const Ray y = ray(i);
         double distance = -1;
         const bool hits =
             glm::intersectRayPlane(toGlm(y.origin), toGlm(y.direction), toGlm(y.planePoint),
                                    toGlm(y.planeNormal), distance);
         append(r, hits ? 1.0 : 0.0);
         append(r, distance);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(View, PeerAgreement, ::testing::ValuesIn(kCameraCases),
                         [](const ::testing::TestParamInfo<PeerCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// Near the far plane unprojecting is a small difference of large terms (the
// clip w of a window depth close to 1): GLM's inverse-times-point loses about
// log10(zFar/zNear) digits there, and the library's refined Unproject must
// lose none of them. The reference takes the perspective map's own inverse,
// whose depth step -m34/(n + m33) is one rounding (n + m33 is exact, the two
// within a factor of two), in long double, then the view map's inverse.
namespace {

struct FarPlaneErrors {
    double varnolo, glm;
};

// The length of the error vector divided by the length of the reference, so a small component is
// judged by the size of the whole point. The differences are formed in long double, because the
// double values are widened before the subtraction. The reference must not be the zero vector.
double relativeError(const VectorR3& got, const long double (&ref)[3])
{
    long double num = 0, den = 0;
    const double g[3] = {got.x, got.y, got.z};
    for (int k = 0; k < 3; ++k) {
        num += (g[k] - ref[k]) * (g[k] - ref[k]);
        den += ref[k] * ref[k];
    }
    return static_cast<double>(std::sqrt(num / den));
}

FarPlaneErrors farPlaneErrors(std::size_t i, double farOverNear)
{
    const View v = view(i);
    LinearMapR4 model;
    model.SetLookAt(v.eye, v.center, v.up);
    const Perspective p = perspective(i);
    LinearMapR4 proj;
    // Takes the field of view, aspect and near distance from the pool but sets the far distance by
    // the given ratio, so one set of cameras is compared at several ratios.
    proj.SetPerspective(p.fovy, p.aspect, p.zNear, p.zNear * farOverNear);
    const VectorR4 viewport(0, 0, 1920, 1080);
    Seeded random(10000 + i);
    // The depth is 1 - 2^-n, with n truncated to a whole number from 8 to 29. For n = 8 it is
    // 0.99609375. These values are exact in a double, so the reference and both libraries start
    // from the same depth with no rounding in between.
    const VectorR3 win(random.uniform(0, 1920), random.uniform(0, 1080),
                       1 - std::ldexp(1.0, -static_cast<int>(random.uniform(8, 30))));

    // Eye coordinates, then object coordinates through the view map's
    // inverse (rows s, u, -f and the translation: object = Rᵀ(e - t)).
    const long double nx = (static_cast<long double>(win.x) / 1920) * 2 - 1;
    const long double ny = (static_cast<long double>(win.y) / 1080) * 2 - 1;
    // Maps window depth from 0..1 to -1..1, the convention that SetPerspective uses when none is
    // named.
    const long double nz = static_cast<long double>(win.z) * 2 - 1;
    // Solves n = (m33 z + m34) / -z for the eye-space z. With near 1 and far 3, m33 is -2 and m34
    // is -3, so n = 1 gives 3 / (1 - 2) = -3, the far plane, and n = -1 gives 3 / -3 = -1, the
    // near one.
    const long double ze = -static_cast<long double>(proj.m34) / (nz + proj.m33);
    // The clip w is -ze, so the divide is undone by multiplying with it, and then the scale of the
    // axis is taken out. A symmetric perspective map has no off-centre terms, so none appear here.
    const long double e[3] = {nx * -ze / proj.m11, ny * -ze / proj.m22, ze};
    const long double t[3] = {model.m14, model.m24, model.m34};
    const double r[3][3] = {{model.m11, model.m12, model.m13},
                            {model.m21, model.m22, model.m23},
                            {model.m31, model.m32, model.m33}};
    long double ref[3];
    for (int c = 0; c < 3; ++c) {
        ref[c] = 0;
        for (int k = 0; k < 3; ++k) {
            // The first index of r is the sum index, so this multiplies by the transpose. It
            // equals the inverse because the linear part of a view map is a rotation. The
            // translation is subtracted before the product.
            ref[c] += r[k][c] * (e[k] - t[k]);
        }
    }
    const VectorR3 lib = Unproject(win, model, proj, viewport);
    const glm::dvec3 g = glm::unProjectNO(toGlm(win), toGlm(model), toGlm(proj), toGlm(viewport));
    // Both errors are measured against the same reference, so they can be compared directly with
    // each other.
    return {relativeError(lib, ref), relativeError(VectorR3(g.x, g.y, g.z), ref)};
}

TEST(UnprojectFarPlane, LosesNoDigitsWhereGlmLosesThem)
{
    for (double farOverNear : {1e2, 1e4, 1e6}) {
        // Reset for each ratio, so that the large errors expected at 1e6 do not mix with those at
        // 1e2.
        double worstVarnolo = 0, worstGlm = 0, sumVarnolo = 0, sumGlm = 0;
        for (std::size_t i = 0; i < kPoolSize; ++i) {
            const FarPlaneErrors e = farPlaneErrors(i, farOverNear);
            worstVarnolo = std::max(worstVarnolo, e.varnolo);
            worstGlm = std::max(worstGlm, e.glm);
            sumVarnolo += e.varnolo;
            sumGlm += e.glm;
        }
        std::printf(
            "zFar/zNear %g: largest relative error Varnolo %.3g, GLM %.3g; mean %.3g, %.3g\n",
            farOverNear, worstVarnolo, worstGlm, sumVarnolo / kPoolSize, sumGlm / kPoolSize);
        // About 45 times the spacing of doubles at 1, and the same bound for all three ratios. An
        // error that grew with zFar/zNear would break it at the largest ratio first.
        EXPECT_LT(worstVarnolo, 1e-14) << farOverNear;
        EXPECT_LE(worstVarnolo, worstGlm) << farOverNear;
        // The mean is compared besides the maximum, so a single unlucky input for GLM cannot carry
        // the result. Both sums cover the same number of inputs, so they need no division here.
        EXPECT_LE(sumVarnolo, sumGlm) << farOverNear;
    }
}

} // namespace
