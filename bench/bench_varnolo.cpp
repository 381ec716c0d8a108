/*
 * Times matrix, vector and rotation operations of one library, and returns the values the same
 * operations compute as flat doubles. Both uses read one shared data set, converted once from the
 * raw numbers of bench::inputs() and never changed afterwards. Operations on single pool entries
 * go mostly through timePooled, while those on whole arrays write to an output buffer in their own
 * loops. varnoloResults picks its operation by the row name used at registration, so a row's two
 * entries have to be kept in step.
 */
#include "bench_inputs.h"
#include "bench_results.h"

#include "linearr3.h"
#include "linearr4.h"

namespace {

using bench::kArraySize;
using bench::kPoolMask;
using bench::kPoolSize;
using bench::timePooled;

// The matrices, affine maps, rhs3, axis and the unit vectors hold kPoolSize entries, and entries
// with the same index are used together. vec4, vec3A and vec3B hold kArraySize entries. angle and
// ortho stay plain doubles, with ortho read six to an entry.
struct Data {
    std::vector<LinearMapR4> mat4A, mat4B;
    std::vector<LinearMapR3> mat3A, mat3B;
    std::vector<AffineMapR3> affineA, affineB;
    std::vector<VectorR3> rhs3, axis, fromUnit, toUnit;
    std::vector<double> angle, ortho;
    std::vector<VectorR4> vec4;
    std::vector<VectorR3> vec3A, vec3B;
};

// Entry i occupies the 16 doubles from 16 * i, so i = 2 reads d[32] to d[47]; d must reach that
// far, as nothing checks it.
LinearMapR4 mat4At(const std::vector<double>& d, std::size_t i)
{
    const double* m = &d[16 * i];
    return LinearMapR4(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                       m[12], m[13], m[14], m[15]);
}

LinearMapR3 mat3At(const std::vector<double>& d, std::size_t i)
{
    const double* m = &d[9 * i];
    return LinearMapR3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
}

// An affine map takes twelve doubles, not sixteen, so entry 1 is d[12] to d[23].
AffineMapR3 affineAt(const std::vector<double>& d, std::size_t i)
{
    const double* m = &d[12 * i];
    return AffineMapR3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
}

VectorR3 vec3At(const std::vector<double>& d, std::size_t i)
{
    return VectorR3(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
}

Data makeData()
{
    const bench::Inputs& in = bench::inputs();
    Data d;
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        d.mat4A.push_back(mat4At(in.mat4A, i));
        d.mat4B.push_back(mat4At(in.mat4B, i));
        d.mat3A.push_back(mat3At(in.mat3A, i));
        d.mat3B.push_back(mat3At(in.mat3B, i));
        d.affineA.push_back(affineAt(in.affineA, i));
        d.affineB.push_back(affineAt(in.affineB, i));
        d.rhs3.push_back(vec3At(in.rhs3, i));
        d.axis.push_back(vec3At(in.axis, i));
        d.fromUnit.push_back(vec3At(in.fromUnit, i));
        d.toUnit.push_back(vec3At(in.toUnit, i));
    }
    d.angle = in.angle;
    d.ortho = in.ortho;
    // These arrays have their own length, kArraySize, so they can't be filled in the pool loop
    // above.
    for (std::size_t i = 0; i < kArraySize; ++i) {
        d.vec4.emplace_back(in.vec4[4 * i], in.vec4[4 * i + 1], in.vec4[4 * i + 2],
                            in.vec4[4 * i + 3]);
        d.vec3A.push_back(vec3At(in.vec3A, i));
        d.vec3B.push_back(vec3At(in.vec3B, i));
    }
    return d;
}

const Data& data()
{
    // The conversion runs on the first call only. The benchmarks call data() before their timed
    // loops, so its cost stays out of the measurements.
    static const Data d = makeData();
    return d;
}

// The operations timed, one call each, shared by the benchmarks and by the
// results the agreement test compares.

void transformArray(const LinearMapR4& m, const VectorR4* in, VectorR4* out)
{
    for (std::size_t k = 0; k < kArraySize; ++k) {
        out[k] = m * in[k];
    }
}

// Taking a by value gives *= a copy to overwrite. Working on the pool entry itself would compound
// the product each time the index came round again. The copy is part of the timed cost.
LinearMapR4 productInPlace(LinearMapR4 a, const LinearMapR4& b)
{
    a *= b;
    return a;
}

void orthographic(const double* p, LinearMapR4& out)
{
    out.SetOrthographic(p[0], p[1], p[2], p[3], p[4], p[5]);
}

void normalizeArray(const VectorR3* in, VectorR3* out)
{
    for (std::size_t k = 0; k < kArraySize; ++k) {
        // The copy keeps the input at its original length; normalizing in place would leave later
        // iterations with vectors that are already unit length.
        VectorR3 v = in[k];
        v.Normalize();
        out[k] = v;
    }
}

void crossArray(const VectorR3* a, const VectorR3* b, VectorR3* out)
{
    for (std::size_t k = 0; k < kArraySize; ++k) {
        VectorR3 v = a[k];
        // a[k] has to stay the left operand, since a cross product changes sign when its operands
        // are swapped.
        v *= b[k];
        out[k] = v;
    }
}

void BM_Mat4TimesVec4(benchmark::State& state)
{
    const Data& d = data();
    std::vector<VectorR4> out(kArraySize);
    std::size_t i = 0;
    for (auto _ : state) {
        // Passing the pointer here makes the buffer visible to the outside as far as the compiler
        // knows, so ClobberMemory below forces the stores to happen. Without the pair, the unread
        // results could be optimized away.
        benchmark::DoNotOptimize(out.data());
        transformArray(d.mat4A[i], d.vec4.data(), out.data());
        benchmark::ClobberMemory();
        // The mask brings the index back to 0 after the last entry, provided kPoolMask is
        // kPoolSize - 1 and the size is a power of two. With a size of 8, (7 + 1) & 7 is 0.
        i = (i + 1) & kPoolMask;
    }
    // One iteration transforms kArraySize vectors, so that is the count passed; BM_Orthographic,
    // which does one operation per iteration, passes 1.
    bench::countOperations(state, kArraySize);
}

void BM_Mat4ProductInPlace(benchmark::State& state)
{
    const Data& d = data();
    // The stated return type means a complete LinearMapR4 is handed to timePooled, whatever type
    // the expression itself has. The other pooled benchmarks do the same with their result types.
    timePooled(state, [&d](std::size_t i) -> LinearMapR4 {
        return productInPlace(d.mat4A[i], d.mat4B[i]);
    });
}

void BM_Mat4Determinant(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> double { return d.mat4A[i].Determinant(); });
}

void BM_Mat4Inverse(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> LinearMapR4 { return d.mat4A[i].Inverse(); });
}

void BM_Mat3Product(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> LinearMapR3 { return d.mat3A[i] * d.mat3B[i]; });
}

void BM_Mat3Inverse(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> LinearMapR3 { return d.mat3A[i].Inverse(); });
}

void BM_Mat3Determinant(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> double { return d.mat3A[i].Determinant(); });
}

void BM_Mat3Solve(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> VectorR3 { return d.mat3A[i].Solve(d.rhs3[i]); });
}

void BM_RotationAxisAngle(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> RotationMapR3 {
        return RotationAxisAngle(d.angle[i], d.axis[i]);
    });
}

void BM_NormalizeArray(benchmark::State& state)
{
    const Data& d = data();
    std::vector<VectorR3> out(kArraySize);
    // There is no pool index here: each iteration repeats the same kArraySize vectors.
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
    std::vector<VectorR3> out(kArraySize);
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
    std::size_t i = 0;
    // One m is reused throughout, so its construction is not timed; DoNotOptimize after each call
    // keeps the writes from being dropped as overwritten.
    LinearMapR4 m;
    for (auto _ : state) {
        orthographic(&d.ortho[6 * i], m);
        benchmark::DoNotOptimize(m);
        i = (i + 1) & kPoolMask;
    }
    bench::countOperations(state, 1);
}

void BM_AffineCompose(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> AffineMapR3 { return d.affineA[i] * d.affineB[i]; });
}

void BM_RotateToMap(benchmark::State& state)
{
    const Data& d = data();
    timePooled(state, [&d](std::size_t i) -> RotationMapR3 {
        return RotateToMap(d.fromUnit[i], d.toUnit[i]);
    });
}

// The row macros are the same ones varnoloResults compares against. A new row needs a registration
// here and a branch there, or its results come back empty.
BENCH_REGISTER(BM_Mat4TimesVec4, BENCH_ROW_MAT4_TIMES_VEC4, "Varnolo");
BENCH_REGISTER(BM_Mat4ProductInPlace, BENCH_ROW_MAT4_PRODUCT_IN_PLACE, "Varnolo");
BENCH_REGISTER(BM_Mat4Determinant, BENCH_ROW_MAT4_DETERMINANT, "Varnolo");
BENCH_REGISTER(BM_Mat4Inverse, BENCH_ROW_MAT4_INVERSE, "Varnolo");
BENCH_REGISTER(BM_Mat3Product, BENCH_ROW_MAT3_PRODUCT, "Varnolo");
BENCH_REGISTER(BM_Mat3Inverse, BENCH_ROW_MAT3_INVERSE, "Varnolo");
BENCH_REGISTER(BM_Mat3Determinant, BENCH_ROW_MAT3_DETERMINANT, "Varnolo");
BENCH_REGISTER(BM_Mat3Solve, BENCH_ROW_MAT3_SOLVE, "Varnolo");
BENCH_REGISTER(BM_RotationAxisAngle, BENCH_ROW_ROTATION_AXIS_ANGLE, "Varnolo");
BENCH_REGISTER(BM_NormalizeArray, BENCH_ROW_NORMALIZE_VEC3, "Varnolo");
BENCH_REGISTER(BM_CrossArray, BENCH_ROW_CROSS_VEC3, "Varnolo");
BENCH_REGISTER(BM_Orthographic, BENCH_ROW_ORTHOGRAPHIC, "Varnolo");
BENCH_REGISTER(BM_AffineCompose, BENCH_ROW_AFFINE_COMPOSE, "Varnolo");
BENCH_REGISTER(BM_RotateToMap, BENCH_ROW_ROTATE_TO, "Varnolo");

void append(bench::Results& r, const Matrix3x3& m)
{
    // Values go out by columns, so the second one is m21, not m12. Reordering them would make
    // equal matrices compare as different.
    r.insert(r.end(), {m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33});
}

void append(bench::Results& r, const Matrix4x4& m)
{
    r.insert(r.end(), {m.m11, m.m21, m.m31, m.m41, m.m12, m.m22, m.m32, m.m42, m.m13, m.m23, m.m33,
                       m.m43, m.m14, m.m24, m.m34, m.m44});
}

void append(bench::Results& r, const AffineMapR3& m)
{
    // Twelve values per map: the three columns of the 3x3 part, then m14, m24 and m34. No fourth
    // row is added.
    r.insert(r.end(),
             {m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33, m.m14, m.m24, m.m34});
}

void append(bench::Results& r, const VectorR3& v)
{
    r.insert(r.end(), {v.x, v.y, v.z});
}

void append(bench::Results& r, const VectorR4& v)
{
    r.insert(r.end(), {v.x, v.y, v.z, v.w});
}

} // namespace

bench::Results bench::varnoloResults(const std::string& row)
{
    const Data& d = data();
    Results r;
    if (row == BENCH_ROW_MAT4_TIMES_VEC4) {
        std::vector<VectorR4> out(kArraySize);
        // Only the first pool matrix is used here, giving 4 * kArraySize doubles, whereas the
        // benchmark cycles through the pool.
        transformArray(d.mat4A[0], d.vec4.data(), out.data());
        for (const VectorR4& v : out) {
            append(r, v);
        }
        return r;
    }
    if (row == BENCH_ROW_NORMALIZE_VEC3 || row == BENCH_ROW_CROSS_VEC3) {
        std::vector<VectorR3> out(kArraySize);
        if (row == BENCH_ROW_NORMALIZE_VEC3) {
            normalizeArray(d.vec3A.data(), out.data());
        } else {
            crossArray(d.vec3A.data(), d.vec3B.data(), out.data());
        }
        for (const VectorR3& v : out) {
            append(r, v);
        }
        return r;
    }
    // The remaining rows append one result per pool entry, in index order: a determinant row
    // yields kPoolSize doubles, a 4x4 inverse row 16 times as many.
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        if (row == BENCH_ROW_MAT4_PRODUCT_IN_PLACE) {
            append(r, productInPlace(d.mat4A[i], d.mat4B[i]));
        } else if (row == BENCH_ROW_MAT4_DETERMINANT) {
            r.push_back(d.mat4A[i].Determinant());
        } else if (row == BENCH_ROW_MAT4_INVERSE) {
            append(r, d.mat4A[i].Inverse());
        } else if (row == BENCH_ROW_MAT3_PRODUCT) {
            append(r, d.mat3A[i] * d.mat3B[i]);
        } else if (row == BENCH_ROW_MAT3_INVERSE) {
            append(r, d.mat3A[i].Inverse());
        } else if (row == BENCH_ROW_MAT3_DETERMINANT) {
            r.push_back(d.mat3A[i].Determinant());
        } else if (row == BENCH_ROW_MAT3_SOLVE) {
            append(r, d.mat3A[i].Solve(d.rhs3[i]));
        } else if (row == BENCH_ROW_ROTATION_AXIS_ANGLE) {
            append(r, RotationAxisAngle(d.angle[i], d.axis[i]));
        } else if (row == BENCH_ROW_ORTHOGRAPHIC) {
            LinearMapR4 m;
            orthographic(&d.ortho[6 * i], m);
            append(r, m);
        } else if (row == BENCH_ROW_AFFINE_COMPOSE) {
            append(r, d.affineA[i] * d.affineB[i]);
        } else if (row == BENCH_ROW_ROTATE_TO) {
            append(r, RotateToMap(d.fromUnit[i], d.toUnit[i]));
        }
    }
    // A name that matches no branch has appended nothing, so the result is empty.
    return r;
}
