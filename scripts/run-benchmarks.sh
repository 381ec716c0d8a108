#!/usr/bin/env bash
# Builds the benchmarks of the library against GLM and Eigen, all three with
# the same flags, runs them and prints a Markdown table of nanoseconds per
# operation with the ratio of the library to the faster peer.
#
#   scripts/run-benchmarks.sh                      # -O2 -DNDEBUG
#   scripts/run-benchmarks.sh -O3 -march=native    # other flags
#
# BUILD_DIR (default build/bench) holds the build and the raw results; CXX
# picks the compiler of a new build directory. REPETITIONS (default 5) sets
# how many times each benchmark runs; the table shows the medians.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

BENCH_PACKAGES=(build-essential cmake ninja-build libbenchmark-dev libglm-dev libeigen3-dev)
install_missing_packages "${BENCH_PACKAGES[@]}"

FLAGS="${*:--O2}"
BUILD_DIR="${BUILD_DIR:-build/bench}"
REPETITIONS="${REPETITIONS:-5}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$FLAGS -DNDEBUG" \
    -DVARNOLO_BUILD_DEMO=OFF -DVARNOLO_BUILD_TESTS=OFF -DVARNOLO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD_DIR" --target varnolo_bench >/dev/null

# One core for the whole run, when taskset is there, so that no benchmark
# migrates between cores halfway.
PIN=()
if command -v taskset >/dev/null; then
    PIN=(taskset -c "$(($(nproc) - 1))")
fi
RESULTS="$BUILD_DIR/bench-results.csv"
"${PIN[@]}" "$BUILD_DIR/bench/varnolo_bench" --benchmark_format=csv \
    --benchmark_repetitions="$REPETITIONS" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    >"$RESULTS" 2>"$BUILD_DIR/bench-context.txt"

CXX_VERSION=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
CXX_VERSION=$("$CXX_VERSION" --version | head -n 1)
CPU=$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)

echo "Machine: $CPU, $(nproc) cores; compiler: $CXX_VERSION; flags: $FLAGS -DNDEBUG"
echo "(ns per operation, median of $REPETITIONS runs; the array rows count one operation per vector)"
echo
awk -F, '
    BEGIN {
        split("mat4_times_vec4_array mat4_product_in_place mat4_determinant mat4_inverse " \
              "mat3_product mat3_inverse mat3_determinant mat3_solve rotation_axis_angle " \
              "normalize_vec3_array cross_vec3_array orthographic affine_compose rotate_to_map", order, " ")
        title["mat4_times_vec4_array"] = "4x4 map times vector (array of 4096)"
        title["mat4_product_in_place"] = "4x4 product in place"
        title["mat4_determinant"] = "4x4 determinant"
        title["mat4_inverse"] = "4x4 inverse"
        title["mat3_product"] = "3x3 product"
        title["mat3_inverse"] = "3x3 inverse"
        title["mat3_determinant"] = "3x3 determinant"
        title["mat3_solve"] = "3x3 solve"
        title["rotation_axis_angle"] = "rotation from axis and angle"
        title["normalize_vec3_array"] = "normalise 3D vectors (array of 4096)"
        title["cross_vec3_array"] = "cross 3D vectors (array of 4096)"
        title["orthographic"] = "orthographic projection"
        title["affine_compose"] = "affine composition"
        title["rotate_to_map"] = "rotation taking one vector to another"
    }
    NR == 1 {
        for (k = 1; k <= NF; ++k) {
            column[$k] = k
        }
        next
    }
    {
        name = $1
        gsub(/"/, "", name)
        # With one repetition there are no aggregates, only the plain runs.
        if (name ~ /_(mean|stddev|cv)$/) {
            next
        }
        sub(/_median$/, "", name)
        split(name, part, "/")
        rate = $column["items_per_second"]
        if (rate > 0) {
            ns[part[1], part[2]] = 1e9 / rate
        }
    }
    END {
        print "| operation | Varnolo (ns) | GLM (ns) | Eigen (ns) | Varnolo / best peer |"
        print "| --- | ---: | ---: | ---: | ---: |"
        for (k = 1; k in order; ++k) {
            row = order[k]
            if (!((row, "Varnolo") in ns && (row, "GLM") in ns && (row, "Eigen") in ns)) {
                printf "| %s | missing | | | |\n", title[row]
                continue
            }
            v = ns[row, "Varnolo"]; g = ns[row, "GLM"]; e = ns[row, "Eigen"]
            best = (g < e) ? g : e
            printf "| %s | %.2f | %.2f | %.2f | %.2f |\n", title[row], v, g, e, v / best
        }
    }
' "$RESULTS"
