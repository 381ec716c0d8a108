#!/usr/bin/env bash
# Builds the benchmark of the library's own elementary functions against the
# C library's (bench/bench_portable_math.cpp), runs it pinned to one core and
# prints a Markdown table of the medians of several repetitions, in
# nanoseconds per call, and the ratio of the two. The repetitions of all rows
# run in random order, so that a change in the load of the machine falls on
# both columns alike.
#
#   scripts/run-math-benchmarks.sh            # g++, -O2
#   CXX=clang++-14 scripts/run-math-benchmarks.sh -O3 -march=native
#
# BUILD_DIR (default build/bench-math) is the build directory; BENCH_CPU
# (default the last) the processor; REPETITIONS (default 9) the runs per row.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=${CXX:-g++}
flags=${*:--O2}
dir=${BUILD_DIR:-build/bench-math}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_CXX_FLAGS_RELEASE="$flags -DNDEBUG" \
    -DVARNOLO_BUILD_DEMO=OFF -DVARNOLO_BUILD_TESTS=OFF -DVARNOLO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$dir" --target varnolo_bench_portable_math >/dev/null

PIN=()
if command -v taskset >/dev/null; then
    PIN=(taskset -c "${BENCH_CPU:-$(($(nproc) - 1))}")
fi

echo "### $("$compiler" --version | head -n 1), \`$flags -DNDEBUG\`"
echo
echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores;" \
     "$(ldd --version | head -n 1 | sed 's/^ldd //'); $(date -u '+%Y-%m-%d %H:%M UTC');" \
     "median of ${REPETITIONS:-9} runs on one core"
echo
echo "| function | inputs | portable (ns) | glibc (ns) | ratio |"
echo "|---|---|---:|---:|---:|"
# Rows are named function/portable/inputs and function/glibc/inputs; the
# list of rows gives the table's order (the runs come in random order). In the
# CSV the names are quoted (they hold commas) and the seconds per call are the
# last column.
bench=$dir/bench/varnolo_bench_portable_math
"${PIN[@]}" "$bench" --benchmark_format=csv \
    --benchmark_repetitions="${REPETITIONS:-9}" --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true --benchmark_min_time="${MIN_TIME:-0.2}" \
    2>/dev/null |
    awk -F, '
        FNR == NR { order[++rows] = $0; next }
        /_median",/ {
            match($0, /^"[^"]*"/)
            name = substr($0, 2, RLENGTH - 2)
            sub(/_median$/, "", name)
            seconds[name] = $NF
        }
        END {
            for (i = 1; i <= rows; ++i) {
                split(order[i], part, "/")
                if (part[2] != "portable")
                    continue
                inputs = substr(order[i], length(part[1]) + length(part[2]) + 3)
                ours = seconds[order[i]]
                theirs = seconds[part[1] "/glibc/" inputs]
                printf "| `%s` | %s | %.1f | %.1f | %.2f |\n", part[1], inputs, ours * 1e9,
                       theirs * 1e9, ours / theirs
            }
        }' <("$bench" --benchmark_list_tests) -
