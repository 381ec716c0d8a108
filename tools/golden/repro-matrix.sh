#!/usr/bin/env bash
# Builds the library, its unit tests and the golden-bits tool out of tree in
# every configuration the bits are promised for, and checks each against the
# committed golden file:
#   g++ and clang++-14 at -O0, -O2 and -O3 -march=native (unit tests too),
#   aarch64 g++ at -O2 and -O3, run under qemu-user (library and tool only),
#   a program that adds the library to its own build with
#   -O3 -march=native -ffp-contract=fast, without and with -flto,
#   and the g++ -O2 tool once more with glibc's non-FMA C-library functions.
# In the -O3 builds the library's object code must hold no fused multiply-add.
# NaN signs are not compared (see tools/golden/CMakeLists.txt); every other
# bit is.
# The build type is None, so the flags given are the only optimisation flags.
#
# usage: repro-matrix.sh [--work DIR] [--keep] [CONFIG...]
# With no CONFIG all are run; names are listed by --list.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
golden="$src/tests/golden/golden-bits.txt"
work="${TMPDIR:-/tmp}/varnolo-repro-matrix"
keep=0
# Two configurations at a time: while one links, runs its tests or sits in
# the emulator, the other compiles. They share the processors between them.
parallel=2
jobs=$(( $(nproc) / parallel ))
[ "$jobs" -ge 1 ] || jobs=1

all_configs=(gcc-O0 gcc-O2 gcc-O3-native clang-O0 clang-O2 clang-O3-native
             aarch64-O2 aarch64-O3 consumer-O3-native consumer-O3-native-lto)
configs=()
while [ $# -gt 0 ]; do
    case "$1" in
    --work) work=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --list) printf '%s\n' "${all_configs[@]}"; exit 0 ;;
    -h|--help) sed -n '2,/^set -euo/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) configs+=("$1"); shift ;;
    esac
done
if [ ${#configs[@]} -eq 0 ]; then
    configs=("${all_configs[@]}")
fi

need() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "repro-matrix: $tool is missing (scripts/lib.sh lists the packages)" >&2
            exit 2
        fi
    done
}
need cmake ninja g++ objdump

mkdir -p "$work"
failures=()
start_all=$(date +%s)

# A fused instruction must show up in this probe, or the object-code check
# below would pass on a disassembler that names them differently.
check_probe() {
    local name=$1 compiler=$2 objdump_tool=$3 pattern=$4 flags=$5
    local dir="$work/$name-probe"
    mkdir -p "$dir"
    printf 'double f(double a, double b, double c) { return a * b + c; }\n' >"$dir/probe.cpp"
    "$compiler" -O2 $flags -ffp-contract=fast -c "$dir/probe.cpp" -o "$dir/probe.o"
    if ! grep -qE "$pattern" <<<"$("$objdump_tool" -d "$dir/probe.o")"; then
        echo "repro-matrix: $objdump_tool shows no fused instruction in a fused probe" >&2
        return 1
    fi
}

# No fused multiply-add in the library archive, which must hold machine code
# (objects left for link-time optimisation hold none, and would pass).
check_no_fma() {
    local name=$1 archive=$2 objdump_tool=$3 pattern=$4
    local found disassembly
    disassembly=$("$objdump_tool" -d "$archive")
    if ! grep -qE '\s(v?mulsd|fmul)\s' <<<"$disassembly"; then
        echo "[$name] $(basename "$archive") holds no floating-point machine code to check"
        return 1
    fi
    found=$(grep -E "$pattern" <<<"$disassembly" || true)
    if [ -n "$found" ]; then
        echo "[$name] fused multiply-add in $(basename "$archive"):"
        echo "$found" | head -20
        return 1
    fi
    echo "[$name] object code: no fused multiply-add in $(basename "$archive")"
}

# glibc on x86-64 picks FMA-built variants of sin, cos, tan, atan2, exp and
# log at run time where the processor has FMA, and those round some inputs
# differently in the last bit from the variants it uses elsewhere: the one
# limit of the promise. Here the tool runs with the other variants, and must
# differ from the golden file in exactly these C-library lines and nothing else.
libm_without_fma_differs=("C.log 33")

check_libm_without_fma() {
    local name=$1 tool=$2 report differing
    report=$(GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA "$tool" --check "$golden" \
                 --default-nan-any-sign || true)
    differing=$(printf '%s\n' "$report" | sed -n 's/^- \([^ ]* [0-9]*\):.*/\1/p')
    if [ "$differing" != "$(printf '%s\n' "${libm_without_fma_differs[@]}")" ]; then
        echo "[$name] C library without FMA: expected to differ in only" \
             "${libm_without_fma_differs[*]}, but:"
        printf '%s\n' "$report" | head -40
        return 1
    fi
    echo "[$name] C library without FMA: differs, as recorded, only in $differing"
}

x86_fma='vfn?m(add|sub)'
arm_fma='\s(fn?madd|fn?msub|fmla|fmls)\s'

configure_build() {
    local dir=$1
    shift
    cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DVARNOLO_BUILD_DEMO=OFF \
        -DVARNOLO_BUILD_BENCHMARKS=OFF "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
}

run_x86() {
    local name=$1 compiler=$2 flags=$3
    local dir="$work/$name"
    need "$compiler"
    rm -rf "$dir"
    mkdir -p "$dir"
    configure_build "$dir" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" \
        -DVARNOLO_BUILD_TESTS=ON -DVARNOLO_BUILD_GOLDEN=ON
    local targets=(varnolo_linear varnolo_golden linear_tests)
    if grep -q '^build tests/lib/linear_death_tests_ndebug[: ]' "$dir/build.ninja"; then
        targets+=(linear_death_tests_ndebug)
    fi
    cmake --build "$dir" -j "$jobs" --target "${targets[@]}" >"$dir.build.log" 2>&1 ||
        { tail -50 "$dir.build.log"; return 1; }
    "$dir/tools/golden/varnolo_golden" --check "$golden" --default-nan-any-sign |
        sed "s/^/[$name] /" || return 1
    "$dir/tools/golden/varnolo_golden" --documented | tail -1 | sed "s/^/[$name] /" || return 1
    "$dir/tests/lib/linear_tests" --gtest_brief=1 >"$dir.tests.log" 2>&1 ||
        { tail -40 "$dir.tests.log"; return 1; }
    echo "[$name] unit tests: $(grep -E '^\[  PASSED  \]' "$dir.tests.log")"
    if [ -x "$dir/tests/lib/linear_death_tests_ndebug" ]; then
        "$dir/tests/lib/linear_death_tests_ndebug" --gtest_brief=1 >"$dir.death.log" 2>&1 ||
            { tail -40 "$dir.death.log"; return 1; }
        echo "[$name] death tests with NDEBUG: $(grep -E '^\[  PASSED  \]' "$dir.death.log")"
    fi
    if [ "$name" = gcc-O2 ]; then
        check_libm_without_fma "$name" "$dir/tools/golden/varnolo_golden" || return 1
    fi
    case "$flags" in
    *-march=native*)
        check_probe "$name" "$compiler" objdump "$x86_fma" -march=native || return 1
        check_no_fma "$name" "$dir/lib/libvarnolo_linear.a" objdump "$x86_fma" || return 1
        ;;
    esac
}

run_aarch64() {
    local name=$1 flags=$2
    local dir="$work/$name"
    need aarch64-linux-gnu-g++ aarch64-linux-gnu-gcc aarch64-linux-gnu-objdump qemu-aarch64
    local sysroot
    sysroot=$(dirname "$(dirname "$(aarch64-linux-gnu-gcc -print-file-name=libc.so.6)")")
    rm -rf "$dir"
    mkdir -p "$dir"
    configure_build "$dir" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
        -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ -DCMAKE_CXX_FLAGS="$flags" \
        -DVARNOLO_BUILD_TESTS=OFF -DVARNOLO_BUILD_GOLDEN=ON
    cmake --build "$dir" -j "$jobs" --target varnolo_linear varnolo_golden >"$dir.build.log" 2>&1 ||
        { tail -50 "$dir.build.log"; return 1; }
    local tool=(qemu-aarch64 -L "$sysroot" "$dir/tools/golden/varnolo_golden")
    "${tool[@]}" --check "$golden" --default-nan-any-sign | sed "s/^/[$name] /" || return 1
    "${tool[@]}" --documented | tail -1 | sed "s/^/[$name] /" || return 1
    check_probe "$name" aarch64-linux-gnu-g++ aarch64-linux-gnu-objdump "$arm_fma" "" || return 1
    check_no_fma "$name" "$dir/lib/libvarnolo_linear.a" aarch64-linux-gnu-objdump "$arm_fma" || return 1
}

# A program that builds the library inside its own build, with flags that
# fuse everywhere they can: the library's target must keep its own bits.
run_consumer() {
    local name=$1 flags=$2
    local dir="$work/$name"
    rm -rf "$dir"
    mkdir -p "$dir"
    cmake -S "$here/consumer" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$flags" \
        -DVARNOLO_SOURCE_DIR="$src" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 || { tail -50 "$dir.build.log"; return 1; }
    "$dir/consumer_golden" --check "$golden" --default-nan-any-sign | sed "s/^/[$name] /" || return 1
    check_no_fma "$name" "$dir/varnolo/lib/libvarnolo_linear.a" objdump "$x86_fma" || return 1
}

run_one() {
    case "$1" in
    gcc-O0) run_x86 "$1" g++ "-O0" ;;
    gcc-O2) run_x86 "$1" g++ "-O2" ;;
    gcc-O3-native) run_x86 "$1" g++ "-O3 -march=native" ;;
    clang-O0) run_x86 "$1" clang++-14 "-O0" ;;
    clang-O2) run_x86 "$1" clang++-14 "-O2" ;;
    clang-O3-native) run_x86 "$1" clang++-14 "-O3 -march=native" ;;
    aarch64-O2) run_aarch64 "$1" "-O2" ;;
    aarch64-O3) run_aarch64 "$1" "-O3" ;;
    consumer-O3-native) run_consumer "$1" "-O3 -march=native -ffp-contract=fast" ;;
    consumer-O3-native-lto) run_consumer "$1" "-O3 -march=native -ffp-contract=fast -flto=auto" ;;
    *) echo "repro-matrix: unknown configuration $1 (see --list)" >&2; return 2 ;;
    esac
}

# set -e does not apply inside a function called as a condition, so every
# check above ends in "|| return 1".
run_logged() {
    local config=$1 start
    start=$(date +%s)
    if run_one "$config" >"$work/$config.log" 2>&1; then
        echo "[$config] passed in $(( $(date +%s) - start )) s" >>"$work/$config.log"
        touch "$work/$config.passed"
    else
        echo "[$config] FAILED" >>"$work/$config.log"
    fi
}

trap 'kill $(jobs -p) 2>/dev/null || true' INT TERM
running=0
for config in "${configs[@]}"; do
    rm -f "$work/$config.passed"
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_logged "$config" &
    running=$((running + 1))
done
wait
for config in "${configs[@]}"; do
    cat "$work/$config.log"
    [ -e "$work/$config.passed" ] || failures+=("$config")
done

if [ "$keep" -eq 0 ] && [ ${#failures[@]} -eq 0 ]; then
    rm -rf "$work"
fi
echo "reproducibility matrix: ${#configs[@]} configurations, ${#failures[@]} failed" \
     "(${failures[*]:-none}), $(( $(date +%s) - start_all )) s on $(nproc) cores"
[ ${#failures[@]} -eq 0 ]
