#pragma once

// Seeded inputs shared by the three implementations of every benchmark, as
// plain doubles. Each implementation copies them into its own types before
// timing, so all three see the same values and none of them can be folded.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// Vectors per array row.
constexpr std::size_t kArraySize = 4096;
// Inputs cycled through by the rows that time one operation per iteration;
// a power of two, so the next index is a mask away.
constexpr std::size_t kPoolSize = 256;
constexpr std::size_t kPoolMask = kPoolSize - 1;

// Matrices are column by column; affine maps are the twelve entries of the
// 3x4 matrix column by column (linear part, then translation).
struct Inputs {
    std::vector<double> mat4A, mat4B;     // kPoolSize × 16, well conditioned
    std::vector<double> mat3A, mat3B;     // kPoolSize × 9, well conditioned
    std::vector<double> affineA, affineB; // kPoolSize × 12
    std::vector<double> rhs3;             // kPoolSize × 3
    std::vector<double> axis;             // kPoolSize × 3, unit length
    std::vector<double> angle;            // kPoolSize
    std::vector<double> fromUnit, toUnit; // kPoolSize × 3, unit, never parallel
    std::vector<double> ortho;            // kPoolSize × 6: left, right, bottom, top, near, far
    std::vector<double> vec4;             // kArraySize × 4
    std::vector<double> vec3A, vec3B;     // kArraySize × 3
};

// Built once from a fixed seed.
const Inputs& inputs();

// Operations per iteration, for the ns-per-operation figure of every row.
inline void countOperations(benchmark::State& state, std::size_t perIteration)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(perIteration));
}

// Times operation(i) once per iteration, cycling i through the input pool,
// and consumes each result. The operation names its result type, so that a
// lazily evaluated expression is computed inside the timed loop.
template <class Operation> void timePooled(benchmark::State& state, Operation operation)
{
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = operation(i);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & kPoolMask;
    }
    countOperations(state, 1);
}

} // namespace bench

// Row names; each implementation registers "<row>/<library>".
#define BENCH_ROW_MAT4_TIMES_VEC4 "mat4_times_vec4_array"
#define BENCH_ROW_MAT4_PRODUCT_IN_PLACE "mat4_product_in_place"
#define BENCH_ROW_MAT4_DETERMINANT "mat4_determinant"
#define BENCH_ROW_MAT4_INVERSE "mat4_inverse"
#define BENCH_ROW_MAT3_PRODUCT "mat3_product"
#define BENCH_ROW_MAT3_INVERSE "mat3_inverse"
#define BENCH_ROW_MAT3_DETERMINANT "mat3_determinant"
#define BENCH_ROW_MAT3_SOLVE "mat3_solve"
#define BENCH_ROW_ROTATION_AXIS_ANGLE "rotation_axis_angle"
#define BENCH_ROW_NORMALIZE_VEC3 "normalize_vec3_array"
#define BENCH_ROW_CROSS_VEC3 "cross_vec3_array"
#define BENCH_ROW_ORTHOGRAPHIC "orthographic"
#define BENCH_ROW_AFFINE_COMPOSE "affine_compose"
#define BENCH_ROW_ROTATE_TO "rotate_to_map"

#define BENCH_REGISTER(function, row, library) BENCHMARK(function)->Name(row "/" library)
