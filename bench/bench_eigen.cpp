// The peer implementation with Eigen's fixed-size double types. Eigen has no
// orthographic builder: it is written here with Matrix4d, entry by entry. A
// 3x3 solve is the inverse applied to the vector, the fastest of Eigen's
// ways for a fixed 3x3 (its decompositions do far more work).

#include "bench_inputs.h"
#include "bench_results.h"

// g++ 12 reports uninitialised lanes inside Eigen's AVX-512 code under
// -march=native, at the places where it is inlined into this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <Eigen/Dense>
#include <Eigen/Geometry>

namespace {

using bench::kArraySize;
using bench::kPoolMask;
using bench::kPoolSize;
using bench::timePooled;

using Eigen::Affine3d;
using Eigen::AngleAxisd;
using Eigen::Matrix3d;
using Eigen::Matrix4d;
using Eigen::Quaterniond;
using Eigen::Vector3d;
using Eigen::Vector4d;

// The shared inputs converted once to Eigen's own types, so that the timed code does no
// conversion. The matrix, affine, rhs3, axis, angle and unit-vector lists have kPoolSize entries,
// while vec4, vec3A and vec3B have kArraySize. ortho stays a flat list with six numbers per case.
// Some of these Eigen types may need more than the default alignment, which std::vector's standard
// allocator honours from C++17 on.
struct Data {
    std::vector<Matrix4d> mat4A, mat4B;
    std::vector<Matrix3d> mat3A, mat3B;
    std::vector<Affine3d> affineA, affineB;
    std::vector<Vector3d> rhs3, axis, fromUnit, toUnit;
    std::vector<double> angle, ortho;
    std::vector<Vector4d> vec4;
    std::vector<Vector3d> vec3A, vec3B;
};

Vector3d vec3At(const std::vector<double>& d, std::size_t i)
{
    return Vector3d(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
}

// Reads 12 numbers as four columns of three: the first nine fill the linear part and the last
// three the translation. For i = 2 they are d[24] to d[35], with the translation in d[33] to
// d[35].
Affine3d affineAt(const std::vector<double>& d, std::size_t i)
{
    Affine3d a;
    // The copy below fills only the top three rows; the bottom row 0 0 0 1 comes from here, since
    // Eigen leaves a new transform uninitialised.
    a.matrix().setIdentity();
    a.matrix().topRows<3>() = Eigen::Map<const Eigen::Matrix<double, 3, 4>>(&d[12 * i]);
    return a;
}

Data makeData()
{
    const bench::Inputs& in = bench::inputs();
    Data d;
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        // Map reads the numbers in place, column by column, and push_back then stores a real
        // matrix, so nothing in Data points back into the inputs.
        d.mat4A.push_back(Eigen::Map<const Matrix4d>(&in.mat4A[16 * i]));
        d.mat4B.push_back(Eigen::Map<const Matrix4d>(&in.mat4B[16 * i]));
        d.mat3A.push_back(Eigen::Map<const Matrix3d>(&in.mat3A[9 * i]));
        d.mat3B.push_back(Eigen::Map<const Matrix3d>(&in.mat3B[9 * i]));
        d.affineA.push_back(affineAt(in.affineA, i));
        d.affineB.push_back(affineAt(in.affineB, i));
        d.rhs3.push_back(vec3At(in.rhs3, i));
        d.axis.push_back(vec3At(in.axis, i));
        d.fromUnit.push_back(vec3At(in.fromUnit, i));
        d.toUnit.push_back(vec3At(in.toUnit, i));
    }
    d.angle = in.angle;
    d.ortho = in.ortho;
    for (std::size_t i = 0; i < kArraySize; ++i) {
        d.vec4.push_back(Eigen::Map<const Vector4d>(&in.vec4[4 * i]));
        d.vec3A.push_back(vec3At(in.vec3A, i));
        d.vec3B.push_back(vec3At(in.vec3B, i));
    }
    return d;
}

const Data& data()
{
    // Built on the first call and shared by all benchmarks and eigenResults. The benchmarks call
    // data() before their timing loops, which keeps this work out of the measurements.
    static const Data d = makeData();
    return d;
}

// Both arrays must hold at least kArraySize elements; there is no bounds check.
void transformArray(const Matrix4d& m, const Vector4d* in, Vector4d* out)
{
    for (std::size_t k = 0; k < kArraySize; ++k) {
        out[k] = m * in[k];
    }
}

// The left factor is taken by value, so the multiplication changes a copy and the pool entry is
// the same for the next round. That copy is part of the timed work.
Matrix4d productInPlace(Matrix4d a, const Matrix4d& b)
{
    a *= b;
    return a;
}

// The angle is in radians, and the axis must have length 1, because AngleAxisd does not normalise
// it.
Matrix3d rotationAxisAngle(double angle, const Vector3d& axis)
{
    return AngleAxisd(angle, axis).toRotationMatrix();
}

// Builds the rotation through a quaternion that turns the direction of from into that of to, then
// expands it to a 3x3 matrix.
Matrix3d rotateTo(const Vector3d& from, const Vector3d& to)
{
    return Quaterniond::FromTwoVectors(from, to).toRotationMatrix();
}

// m must be invertible, as Eigen's inverse() does not test for it.
Vector3d solve(const Matrix3d& m, const Vector3d& v)
{
    return m.inverse() * v;
}

// Sends x = left to -1, x = right to +1 (likewise y), z = near to +1 and
// z = far to -1.
Matrix4d orthographic(const double* p)
{
    // The six numbers must come in this order, and the two bounds of each pair must differ because
    // their difference is a divisor. With left = 0 and right = 9 the x scale is 2/9 and the shift
    // -1, so x = 0 gives -1 and x = 9 gives 1.
    const double left = p[0], right = p[1], bottom = p[2], top = p[3], near = p[4], far = p[5];
    Matrix4d m = Matrix4d::Zero();
    m(0, 0) = 2.0 / (right - left);
    m(1, 1) = 2.0 / (top - bottom);
    m(2, 2) = -2.0 / (far - near);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = (near + far) / (far - near);
    m(3, 3) = 1.0;
    return m;
}

void normalizeArray(const Vector3d* in, Vector3d* out)
{
    for (std::size_t k = 0; k < kArraySize; ++k) {
        out[k] = in[k].normalized();
    }
}

void crossArray(const Vector3d* a, const Vector3d* b, Vector3d* out)
{
    for (std::size_t k = 0; k < kArraySize; ++k) {
        out[k] = a[k].cross(b[k]);
    }
}

void BM_Mat4TimesVec4(benchmark::State& state)
{
    const Data& d = data();
    std::vector<Vector4d> out(kArraySize);
    std::size_t i = 0;
    for (auto _ : state) {
        // Makes the output pointer visible to the optimiser as used; together with ClobberMemory
        // after the call, it keeps the stores into out from being dropped as dead.
        benchmark::DoNotOptimize(out.data());
        transformArray(d.mat4A[i], d.vec4.data(), out.data());
        benchmark::ClobberMemory();
        // Moves on to another matrix each iteration. The wrap relies on kPoolMask being one less
        // than a power-of-two pool size: with a pool of 8, (7 + 1) & 7 is 0.
        i = (i + 1) & kPoolMask;
    }
    // One iteration transforms kArraySize vectors, so that number is passed as the operations per
    // iteration.
    bench::countOperations(state, kArraySize);
}

void BM_Mat4ProductInPlace(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state,
               [&d](std::size_t i) -> Matrix4d { return productInPlace(d.mat4A[i], d.mat4B[i]); });
}

void BM_Mat4Determinant(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> double { return d.mat4A[i].determinant(); });
}

void BM_Mat4Inverse(benchmark::State& state)
{
    const Data& d = data();
    // The spelled-out return type matters: inverse() yields a lazy Eigen expression, and
    // converting it to Matrix4d makes the computation happen inside the lambda. The matrix
    // products below need it for the same reason.
    timePooled(state, [&d](std::size_t i) -> Matrix4d { return d.mat4A[i].inverse(); });
}

void BM_Mat3Product(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> Matrix3d { return d.mat3A[i] * d.mat3B[i]; });
}

void BM_Mat3Inverse(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> Matrix3d { return d.mat3A[i].inverse(); });
}

void BM_Mat3Determinant(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> double { return d.mat3A[i].determinant(); });
}

void BM_Mat3Solve(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> Vector3d { return solve(d.mat3A[i], d.rhs3[i]); });
}

void BM_RotationAxisAngle(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> Matrix3d {
        return rotationAxisAngle(d.angle[i], d.axis[i]);
    });
}

void BM_NormalizeArray(benchmark::State& state)
{
    const Data& d = data();
    std::vector<Vector3d> out(kArraySize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(out.data());
        // The same array is processed in every iteration, so there is no pool index to advance
        // here.
        normalizeArray(d.vec3A.data(), out.data());
        benchmark::ClobberMemory();
    }
    bench::countOperations(state, kArraySize);
}

void BM_CrossArray(benchmark::State& state)
{
    const Data& d = data();
    std::vector<Vector3d> out(kArraySize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(out.data());
        crossArray(d.vec3A.data(), d.vec3B.data(), out.data());
        benchmark::ClobberMemory();
    }
    bench::countOperations(state, kArraySize);
}

void BM_Orthographic(benchmark::State& state)
{
    const Data& d = data();
    // Case i occupies six consecutive numbers, so case 3 starts at ortho[18].
    timePooled(state, [&d](std::size_t i) -> Matrix4d { return orthographic(&d.ortho[6 * i]); });
}

void BM_AffineCompose(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> Affine3d { return d.affineA[i] * d.affineB[i]; });
}

void BM_RotateToMap(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state,
               [&d](std::size_t i) -> Matrix3d { return rotateTo(d.fromUnit[i], d.toUnit[i]); });
}

// The row constants used here are the ones eigenResults compares against, which ties each timing
// to its computed values. A new benchmark needs both a registration here and a branch there.
BENCH_REGISTER(BM_Mat4TimesVec4, BENCH_ROW_MAT4_TIMES_VEC4, "Eigen");
BENCH_REGISTER(BM_Mat4ProductInPlace, BENCH_ROW_MAT4_PRODUCT_IN_PLACE, "Eigen");
BENCH_REGISTER(BM_Mat4Determinant, BENCH_ROW_MAT4_DETERMINANT, "Eigen");
BENCH_REGISTER(BM_Mat4Inverse, BENCH_ROW_MAT4_INVERSE, "Eigen");
BENCH_REGISTER(BM_Mat3Product, BENCH_ROW_MAT3_PRODUCT, "Eigen");
BENCH_REGISTER(BM_Mat3Inverse, BENCH_ROW_MAT3_INVERSE, "Eigen");
BENCH_REGISTER(BM_Mat3Determinant, BENCH_ROW_MAT3_DETERMINANT, "Eigen");
BENCH_REGISTER(BM_Mat3Solve, BENCH_ROW_MAT3_SOLVE, "Eigen");
BENCH_REGISTER(BM_RotationAxisAngle, BENCH_ROW_ROTATION_AXIS_ANGLE, "Eigen");
BENCH_REGISTER(BM_NormalizeArray, BENCH_ROW_NORMALIZE_VEC3, "Eigen");
BENCH_REGISTER(BM_CrossArray, BENCH_ROW_CROSS_VEC3, "Eigen");
BENCH_REGISTER(BM_Orthographic, BENCH_ROW_ORTHOGRAPHIC, "Eigen");
BENCH_REGISTER(BM_AffineCompose, BENCH_ROW_AFFINE_COMPOSE, "Eigen");
BENCH_REGISTER(BM_RotateToMap, BENCH_ROW_ROTATE_TO, "Eigen");

// Column by column, as Eigen stores by default.
template <class M> void append(bench::Results& r, const M& m)
{
    // Needs an object with its own contiguous storage, which is why callers turn lazy expressions
    // into plain matrices first.
    r.insert(r.end(), m.data(), m.data() + m.size());
}

} // namespace

// Computes one row's operation outside the timing loops and returns the values as a flat list of
// numbers. Array rows give one result per array element, the others one per pool entry, in index
// order. A name that matches no row gives an empty list.
bench::Results bench::eigenResults(const std::string& row)
{
    const Data& d = data();
    Results r;
    if (row == BENCH_ROW_MAT4_TIMES_VEC4 || row == BENCH_ROW_NORMALIZE_VEC3 ||
        row == BENCH_ROW_CROSS_VEC3) {
        if (row == BENCH_ROW_MAT4_TIMES_VEC4) {
            std::vector<Vector4d> out(kArraySize);
            // Only the first pool matrix is used here, whereas the benchmark steps through the
            // pool; the result is four numbers for each of the kArraySize vectors.
            transformArray(d.mat4A[0], d.vec4.data(), out.data());
            for (const Vector4d& v : out) {
                append(r, v);
            }
            return r;
        }
        std::vector<Vector3d> out(kArraySize);
        if (row == BENCH_ROW_NORMALIZE_VEC3) {
            normalizeArray(d.vec3A.data(), out.data());
        } else {
            crossArray(d.vec3A.data(), d.vec3B.data(), out.data());
        }
        for (const Vector3d& v : out) {
            append(r, v);
        }
        return r;
    }
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        if (row == BENCH_ROW_MAT4_PRODUCT_IN_PLACE) {
            append(r, productInPlace(d.mat4A[i], d.mat4B[i]));
        } else if (row == BENCH_ROW_MAT4_DETERMINANT) {
            r.push_back(d.mat4A[i].determinant());
        } else if (row == BENCH_ROW_MAT4_INVERSE) {
            append(r, Matrix4d(d.mat4A[i].inverse()));
        } else if (row == BENCH_ROW_MAT3_PRODUCT) {
            append(r, Matrix3d(d.mat3A[i] * d.mat3B[i]));
        } else if (row == BENCH_ROW_MAT3_INVERSE) {
            append(r, Matrix3d(d.mat3A[i].inverse()));
        } else if (row == BENCH_ROW_MAT3_DETERMINANT) {
            r.push_back(d.mat3A[i].determinant());
        } else if (row == BENCH_ROW_MAT3_SOLVE) {
            append(r, solve(d.mat3A[i], d.rhs3[i]));
        } else if (row == BENCH_ROW_ROTATION_AXIS_ANGLE) {
            append(r, rotationAxisAngle(d.angle[i], d.axis[i]));
        } else if (row == BENCH_ROW_ORTHOGRAPHIC) {
            append(r, orthographic(&d.ortho[6 * i]));
        } else if (row == BENCH_ROW_AFFINE_COMPOSE) {
            // Copying into a 3x4 matrix packs the top rows into 12 consecutive numbers, the same
            // layout affineAt reads. The block itself still has columns four entries apart, so
            // reading 12 numbers from its data() would pick up bottom-row entries and miss the
            // translation.
            append(r, Eigen::Matrix<double, 3, 4>(
                          (d.affineA[i] * d.affineB[i]).matrix().topRows<3>()));
        } else if (row == BENCH_ROW_ROTATE_TO) {
            append(r, rotateTo(d.fromUnit[i], d.toUnit[i]));
        }
    }
    return r;
}
