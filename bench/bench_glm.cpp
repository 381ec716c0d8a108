// The peer implementation with GLM's double-precision types. GLM has no affine
// type and no solver: affine maps are dmat4 with the last row (0, 0, 0, 1),
// and a solve is the inverse applied to the vector.

#include "bench_inputs.h"
#include "bench_results.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>

namespace {

using bench::kArraySize;
using bench::kPoolMask;
using bench::kPoolSize;
using bench::timePooled;

// The box in the argument order of glm::ortho. zNear and zFar already hold GLM's distances,
// converted by makeData.
struct OrthoBox {
    double left, right, bottom, top, zNear, zFar;
};

// The shared inputs in GLM's types. The matrices, rhs3, axis, angle, unit vectors and ortho boxes
// are indexed by pool position, 0 to kPoolSize - 1; vec4, vec3A and vec3B hold kArraySize elements
// for the array rows.
struct Data {
    std::vector<glm::dmat4> mat4A, mat4B, affineA, affineB;
    std::vector<glm::dmat3> mat3A, mat3B;
    std::vector<glm::dvec3> rhs3, axis, fromUnit, toUnit;
    std::vector<double> angle;
    std::vector<OrthoBox> ortho;
    std::vector<glm::dvec4> vec4;
    std::vector<glm::dvec3> vec3A, vec3B;
};

// Element i of a flat array of triples: i = 2 reads d[6], d[7] and d[8]. The index is not checked.
glm::dvec3 vec3At(const std::vector<double>& d, std::size_t i)
{
    return glm::dvec3(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
}

// Starts from the identity because the loops write rows 0 to 2 only; the last row keeps its (0, 0,
// 0, 1), without which the products would no longer be affine maps. Column 3 is the translation:
// its first entry comes from m[9].
glm::dmat4 affineAt(const std::vector<double>& d, std::size_t i)
{
    const double* m = &d[12 * i];
    glm::dmat4 a(1.0);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            a[column][row] = m[3 * column + row];
        }
    }
    return a;
}

Data makeData()
{
    const bench::Inputs& in = bench::inputs();
    Data d;
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        // make_mat4 and make_mat3 read consecutive doubles column by column, the layout of the
        // shared inputs, so nothing is transposed.
        d.mat4A.push_back(glm::make_mat4(&in.mat4A[16 * i]));
        d.mat4B.push_back(glm::make_mat4(&in.mat4B[16 * i]));
        d.mat3A.push_back(glm::make_mat3(&in.mat3A[9 * i]));
        d.mat3B.push_back(glm::make_mat3(&in.mat3B[9 * i]));
        d.affineA.push_back(affineAt(in.affineA, i));
        d.affineB.push_back(affineAt(in.affineB, i));
        d.rhs3.push_back(vec3At(in.rhs3, i));
        d.axis.push_back(vec3At(in.axis, i));
        d.fromUnit.push_back(vec3At(in.fromUnit, i));
        d.toUnit.push_back(vec3At(in.toUnit, i));
        // GLM's near and far are distances along -z; the same map, with
        // z = near going to +1, takes them negated and swapped.
        const double* p = &in.ortho[6 * i];
        // With near = -1 and far = 2 the box gets zNear = -2 and zFar = 1. In GLM's default depth
        // range, glm::ortho then sends z = 2 to -1 and z = -1 to +1.
        d.ortho.push_back(OrthoBox{p[0], p[1], p[2], p[3], -p[5], -p[4]});
    }
    d.angle = in.angle;
    for (std::size_t i = 0; i < kArraySize; ++i) {
        d.vec4.push_back(glm::make_vec4(&in.vec4[4 * i]));
        d.vec3A.push_back(vec3At(in.vec3A, i));
        d.vec3B.push_back(vec3At(in.vec3B, i));
    }
    return d;
}

// Converted on the first call and kept for the life of the program. The benchmarks take this
// reference before their timed loop, so the conversion is not measured.
const Data& data()
{
    static const Data d = makeData();
    return d;
}

// Shared by the benchmark and glmResults, so that the values handed out come from the code that is
// timed. Both arrays need kArraySize elements.
void transformArray(const glm::dmat4& m, const glm::dvec4* in, glm::dvec4* out)
{
    for (std::size_t k = 0; k < kArraySize; ++k) {
        out[k] = m * in[k];
    }
}

// a is taken by value: the product overwrites the copy, and the pool matrix stays as it was for
// the next pass. That copy is part of what is timed.
glm::dmat4 productInPlace(glm::dmat4 a, const glm::dmat4& b)
{
    a *= b;
    return a;
}

// Builds a quaternion from the axis and the angle in radians, then expands it into a matrix.
// angleAxis does not normalise, so the axis must have unit length.
glm::dmat3 rotationAxisAngle(double angle, const glm::dvec3& axis)
{
    return glm::mat3_cast(glm::angleAxis(angle, axis));
}

// glm::rotation expects unit vectors; the pool supplies them, with a dot product between -0.99 and
// 0.99.
glm::dmat3 rotateTo(const glm::dvec3& from, const glm::dvec3& to)
{
    return glm::mat3_cast(glm::rotation(from, to));
}

// Computes the whole inverse for each right-hand side. A singular m would give infinities or NaN;
// the heavy diagonal of the pool's matrices keeps them away from that.
glm::dvec3 solve(const glm::dmat3& m, const glm::dvec3& v)
{
    return glm::inverse(m) * v;
}

glm::dmat4 orthographic(const OrthoBox& b)
{
    return glm::ortho(b.left, b.right, b.bottom, b.top, b.zNear, b.zFar);
}

void normalizeArray(const glm::dvec3* in, glm::dvec3* out)
{
    for (std::size_t k = 0; k < kArraySize; ++k) {
        out[k] = glm::normalize(in[k]);
    }
}

void crossArray(const glm::dvec3* a, const glm::dvec3* b, glm::dvec3* out)
{
    for (std::size_t k = 0; k < kArraySize; ++k) {
        out[k] = glm::cross(a[k], b[k]);
    }
}

void BM_Mat4TimesVec4(benchmark::State& state)
{
    const Data& d = data();
    std::vector<glm::dvec4> out(kArraySize);
    std::size_t i = 0;
    for (auto _ : state) {
        // Lets the output pointer escape, so that with ClobberMemory after the call the compiler
        // must assume the results are read and cannot drop the stores.
        benchmark::DoNotOptimize(out.data());
        transformArray(d.mat4A[i], d.vec4.data(), out.data());
        benchmark::ClobberMemory();
        // Another matrix for each pass over the array; after index 255, 256 & 255 returns to 0.
        i = (i + 1) & kPoolMask;
    }
    bench::countOperations(state, kArraySize);
}

void BM_Mat4ProductInPlace(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> glm::dmat4 {
        return productInPlace(d.mat4A[i], d.mat4B[i]);
    });
}

void BM_Mat4Determinant(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> double { return glm::determinant(d.mat4A[i]); });
}

void BM_Mat4Inverse(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> glm::dmat4 { return glm::inverse(d.mat4A[i]); });
}

void BM_Mat3Product(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> glm::dmat3 { return d.mat3A[i] * d.mat3B[i]; });
}

void BM_Mat3Inverse(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> glm::dmat3 { return glm::inverse(d.mat3A[i]); });
}

void BM_Mat3Determinant(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> double { return glm::determinant(d.mat3A[i]); });
}

void BM_Mat3Solve(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> glm::dvec3 { return solve(d.mat3A[i], d.rhs3[i]); });
}

void BM_RotationAxisAngle(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> glm::dmat3 {
        return rotationAxisAngle(d.angle[i], d.axis[i]);
    });
}

void BM_NormalizeArray(benchmark::State& state)
{
    const Data& d = data();
    std::vector<glm::dvec3> out(kArraySize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(out.data());
        normalizeArray(d.vec3A.data(), out.data());
        benchmark::ClobberMemory();
    }
    bench::countOperations(state, kArraySize);
}

void BM_CrossArray(benchmark::State& state)
{
    const Data& d = data();
    std::vector<glm::dvec3> out(kArraySize);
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
    timePooled(state, [&d](std::size_t i) -> glm::dmat4 { return orthographic(d.ortho[i]); });
}

void BM_AffineCompose(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> glm::dmat4 { return d.affineA[i] * d.affineB[i]; });
}

void BM_RotateToMap(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state,
               [&d](std::size_t i) -> glm::dmat3 { return rotateTo(d.fromUnit[i], d.toUnit[i]); });
}

// The row macros are string literals, joined to the library's name at compile time: this one is
// registered as "mat4_times_vec4_array/GLM".
BENCH_REGISTER(BM_Mat4TimesVec4, BENCH_ROW_MAT4_TIMES_VEC4, "GLM");
BENCH_REGISTER(BM_Mat4ProductInPlace, BENCH_ROW_MAT4_PRODUCT_IN_PLACE, "GLM");
BENCH_REGISTER(BM_Mat4Determinant, BENCH_ROW_MAT4_DETERMINANT, "GLM");
BENCH_REGISTER(BM_Mat4Inverse, BENCH_ROW_MAT4_INVERSE, "GLM");
BENCH_REGISTER(BM_Mat3Product, BENCH_ROW_MAT3_PRODUCT, "GLM");
BENCH_REGISTER(BM_Mat3Inverse, BENCH_ROW_MAT3_INVERSE, "GLM");
BENCH_REGISTER(BM_Mat3Determinant, BENCH_ROW_MAT3_DETERMINANT, "GLM");
BENCH_REGISTER(BM_Mat3Solve, BENCH_ROW_MAT3_SOLVE, "GLM");
BENCH_REGISTER(BM_RotationAxisAngle, BENCH_ROW_ROTATION_AXIS_ANGLE, "GLM");
BENCH_REGISTER(BM_NormalizeArray, BENCH_ROW_NORMALIZE_VEC3, "GLM");
BENCH_REGISTER(BM_CrossArray, BENCH_ROW_CROSS_VEC3, "GLM");
BENCH_REGISTER(BM_Orthographic, BENCH_ROW_ORTHOGRAPHIC, "GLM");
BENCH_REGISTER(BM_AffineCompose, BENCH_ROW_AFFINE_COMPOSE, "GLM");
BENCH_REGISTER(BM_RotateToMap, BENCH_ROW_ROTATE_TO, "GLM");

// GLM's first index is the column, so this flattens in the column-by-column order of the shared
// inputs.
template <int C, int R> void append(bench::Results& r, const glm::mat<C, R, double>& m)
{
    for (int column = 0; column < C; ++column) {
        for (int row = 0; row < R; ++row) {
            r.push_back(m[column][row]);
        }
    }
}

template <int N> void append(bench::Results& r, const glm::vec<N, double>& v)
{
    for (int k = 0; k < N; ++k) {
        r.push_back(v[k]);
    }
}

// The twelve entries of the 3x4 part, column by column.
void appendAffine(bench::Results& r, const glm::dmat4& m)
{
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            r.push_back(m[column][row]);
        }
    }
}

} // namespace

// Runs one row's operation on the shared inputs, untimed, and returns the results as flat doubles.
// A name that matches no row gives an empty result.
bench::Results bench::glmResults(const std::string& row)
{
    const Data& d = data();
    Results r;
    // The array rows produce kArraySize vectors from one call, so they are handled apart from the
    // pool loop, which would repeat them 256 times.
    if (row == BENCH_ROW_MAT4_TIMES_VEC4 || row == BENCH_ROW_NORMALIZE_VEC3 ||
        row == BENCH_ROW_CROSS_VEC3) {
        if (row == BENCH_ROW_MAT4_TIMES_VEC4) {
            std::vector<glm::dvec4> out(kArraySize);
            // Uses the first matrix only, where the benchmark goes through the pool: 4096 vectors
            // of four components make 16384 values.
            transformArray(d.mat4A[0], d.vec4.data(), out.data());
            for (const glm::dvec4& v : out) {
                append(r, v);
            }
            return r;
        }
        std::vector<glm::dvec3> out(kArraySize);
        if (row == BENCH_ROW_NORMALIZE_VEC3) {
            normalizeArray(d.vec3A.data(), out.data());
        } else {
            crossArray(d.vec3A.data(), d.vec3B.data(), out.data());
        }
        for (const glm::dvec3& v : out) {
            append(r, v);
        }
        return r;
    }
    // The results of the pool entries follow one another in index order, so a 3x3 matrix row gives
    // 256 * 9 = 2304 values.
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        if (row == BENCH_ROW_MAT4_PRODUCT_IN_PLACE) {
            append(r, productInPlace(d.mat4A[i], d.mat4B[i]));
        } else if (row == BENCH_ROW_MAT4_DETERMINANT) {
            r.push_back(glm::determinant(d.mat4A[i]));
        } else if (row == BENCH_ROW_MAT4_INVERSE) {
            append(r, glm::inverse(d.mat4A[i]));
        } else if (row == BENCH_ROW_MAT3_PRODUCT) {
            append(r, d.mat3A[i] * d.mat3B[i]);
        } else if (row == BENCH_ROW_MAT3_INVERSE) {
            append(r, glm::inverse(d.mat3A[i]));
        } else if (row == BENCH_ROW_MAT3_DETERMINANT) {
            r.push_back(glm::determinant(d.mat3A[i]));
        } else if (row == BENCH_ROW_MAT3_SOLVE) {
            append(r, solve(d.mat3A[i], d.rhs3[i]));
        } else if (row == BENCH_ROW_ROTATION_AXIS_ANGLE) {
            append(r, rotationAxisAngle(d.angle[i], d.axis[i]));
        } else if (row == BENCH_ROW_ORTHOGRAPHIC) {
            append(r, orthographic(d.ortho[i]));
        } else if (row == BENCH_ROW_AFFINE_COMPOSE) {
            appendAffine(r, d.affineA[i] * d.affineB[i]);
        } else if (row == BENCH_ROW_ROTATE_TO) {
            append(r, rotateTo(d.fromUnit[i], d.toUnit[i]));
        }
    }
    return r;
}
