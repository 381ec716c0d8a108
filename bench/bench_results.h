#pragma once

// What each implementation computes for a row, over the same inputs and with
// the same per-operation code the benchmark times, flattened to doubles
// (matrices column by column). The agreement test compares them, so a row
// cannot quietly time a different operation in one of the libraries.

#include "bench_inputs.h"

#include <string>
#include <vector>

namespace bench {

using Results = std::vector<double>;

// Every row, in the order of the table.
inline const std::vector<std::string>& rows()
{
    static const std::vector<std::string> all = {
        BENCH_ROW_MAT4_TIMES_VEC4,     BENCH_ROW_MAT4_PRODUCT_IN_PLACE,
        BENCH_ROW_MAT4_DETERMINANT,    BENCH_ROW_MAT4_INVERSE,
        BENCH_ROW_MAT3_PRODUCT,        BENCH_ROW_MAT3_INVERSE,
        BENCH_ROW_MAT3_DETERMINANT,    BENCH_ROW_MAT3_SOLVE,
        BENCH_ROW_ROTATION_AXIS_ANGLE, BENCH_ROW_NORMALIZE_VEC3,
        BENCH_ROW_CROSS_VEC3,          BENCH_ROW_ORTHOGRAPHIC,
        BENCH_ROW_AFFINE_COMPOSE,      BENCH_ROW_ROTATE_TO,
    };
    return all;
}

// Empty for a row the library does not implement.
Results varnoloResults(const std::string& row);
Results glmResults(const std::string& row);
Results eigenResults(const std::string& row);

} // namespace bench
