#!/usr/bin/env bash
# Builds the loop benchmark of the library against GLM and Eigen (all three
# with the same flags), checks that the three compute the same results, runs
# it and prints its Markdown tables: nanoseconds per item, the ratio of the
# library to the faster peer, and for the batch forms the machine's floor,
# with every array on a cache line and again 16 bytes past one; then the
# instructions of each library's loop in that build.
#
#   scripts/run-benchmarks.sh                          # eight builds: g++ and
#                                                      # clang++-14, -O2 and
#                                                      # -O3 -march=native, each
#                                                      # with the compiler's
#                                                      # default contraction and
#                                                      # with -ffp-contract=off
#   CXX=clang++-14 scripts/run-benchmarks.sh -O2       # one build, these flags
#
# BUILD_ROOT (default build/bench) holds one build directory per build;
# BENCH_CPU (default the last) is the processor the runs are pinned to.
# The per-call Google Benchmark rows (varnolo_bench) build alongside.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

BENCH_PACKAGES=(build-essential cmake ninja-build clang-14 libbenchmark-dev libglm-dev
                libeigen3-dev python3)
install_missing_packages "${BENCH_PACKAGES[@]}"

BUILD_ROOT="${BUILD_ROOT:-build/bench}"

# One core for the whole run, when taskset is there, so that no loop
# migrates between cores halfway.
PIN=()
if command -v taskset >/dev/null; then
    PIN=(taskset -c "${BENCH_CPU:-$(($(nproc --all) - 1))}")
fi
CPU=$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)

run_build() {
    local compiler=$1 flags=$2
    local dir
    dir="$BUILD_ROOT/$(basename "$compiler")$(tr -c 'A-Za-z0-9=' '_' <<<"$flags")"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
        -DCMAKE_CXX_FLAGS_RELEASE="$flags -DNDEBUG" \
        -DVARNOLO_BUILD_DEMO=OFF -DVARNOLO_BUILD_TESTS=OFF -DVARNOLO_BUILD_BENCHMARKS=ON >/dev/null
    cmake --build "$dir" --target varnolo_bench_loops >/dev/null
    "$dir/bench/varnolo_bench_loops" --check >/dev/null ||
        { echo "the libraries disagree in $dir" >&2; return 1; }
    echo "### $("$compiler" --version | head -n 1), \`$flags -DNDEBUG\`"
    echo
    echo "Machine: $CPU, $(nproc --all) cores; $(date -u '+%Y-%m-%d %H:%M UTC')"
    "${PIN[@]}" "$dir/bench/varnolo_bench_loops"
    echo
    echo "The same with every array 16 bytes past a cache line (--past-line), as glibc's"
    echo "malloc places arrays too large for its heap:"
    echo
    "${PIN[@]}" "$dir/bench/varnolo_bench_loops" --past-line
    echo
    echo "Instructions of each loop in this build (scripts/loop-instructions.py):"
    echo
    echo '```'
    scripts/loop-instructions.py "$dir/bench/varnolo_bench_loops"
    echo '```'
    echo
}

if [ $# -gt 0 ]; then
    run_build "${CXX:-g++}" "$*"
else
    for compiler in g++ clang++-14; do
        for flags in "-O2" "-O3 -march=native" "-O2 -ffp-contract=off" \
                     "-O3 -march=native -ffp-contract=off"; do
            run_build "$compiler" "$flags"
        done
    done
fi
