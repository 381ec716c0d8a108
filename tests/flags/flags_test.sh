#!/usr/bin/env bash
# What a consumer is told at compile time about flags that break the promise.
#
#   flags_test.sh diagnostics   compiles a tiny consumer with each row of the
#                               table below and checks the diagnostic
#   flags_test.sh i386-library  builds the library's own target for i386 with
#                               no flags given and checks its object code
#
# The environment names the source tree (VARNOLO_SOURCE_DIR), this test's
# sources (VARNOLO_FLAGS_DIR), CMake (VARNOLO_CMAKE) and a directory to work in
# (VARNOLO_WORK_DIR).
set -euo pipefail

readonly SKIPPED=77
readonly HEADERS="$VARNOLO_SOURCE_DIR/lib/include/varnolo"
readonly X87_ERROR="x87 arithmetic changes the library's bits: compile with -msse2 -mfpmath=sse"
readonly FAST_MATH_WARNING="-ffast-math/-Ofast: bits are not promised (flush-to-zero, reassociated inline sums); define LINEAR_EXACT_ACCEPT_FAST_MATH to silence"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# compiler | flags | outcome (ok, warning or error) | the diagnostic's text
readonly CASES=(
    "g++|-O2|ok|"
    "clang++-14|-O3 -march=native|ok|"
    "g++|-O2 -ffast-math|warning|$FAST_MATH_WARNING"
    "g++|-Ofast|warning|$FAST_MATH_WARNING"
    "clang++-14|-O2 -ffast-math|warning|$FAST_MATH_WARNING"
    "clang++-14|-Ofast|warning|$FAST_MATH_WARNING"
    "g++|-Ofast -DLINEAR_EXACT_ACCEPT_FAST_MATH|ok|"
    "clang++-14|-O2 -ffast-math -DLINEAR_EXACT_ACCEPT_FAST_MATH|ok|"
    "i686-linux-gnu-g++|-O2|error|$X87_ERROR"
    "i686-linux-gnu-g++|-O2 -msse -mfpmath=sse|error|$X87_ERROR"
    "clang++-14 --target=i686-linux-gnu|-O2|error|$X87_ERROR"
    "i686-linux-gnu-g++|-O2 -msse2 -mfpmath=sse|ok|"
    "clang++-14 --target=i686-linux-gnu|-O2 -msse2 -mfpmath=sse|ok|"
)

run_diagnostics() {
    local entry compiler flags outcome text status failures=0
    LOG=$(mktemp)
    trap 'rm -f "$LOG"' EXIT
    for entry in "${CASES[@]}"; do
        IFS='|' read -r compiler flags outcome text <<<"$entry"
        if ! command -v "${compiler%% *}" >/dev/null; then
            echo "missing ${compiler%% *} (scripts/lib.sh lists the packages)"
            return "$SKIPPED"
        fi
        status=0
        # shellcheck disable=SC2086 # compiler and flags are lists of words
        $compiler -std=c++17 -Wall -Wextra -Wpedantic $flags -I"$HEADERS" -fsyntax-only \
            "$VARNOLO_FLAGS_DIR/consumer.cpp" >"$LOG" 2>&1 || status=$?
        local got
        if [ "$status" -ne 0 ]; then
            got=error
        elif [ -s "$LOG" ]; then
            got=warning
        else
            got=ok
        fi
        if [ "$got" != "$outcome" ] || { [ -n "$text" ] && ! grep -qF -- "$text" "$LOG"; }; then
            echo "[$compiler $flags] expected $outcome${text:+ saying \"$text\"}, got $got:"
            cat "$LOG"
            failures=$((failures + 1))
        else
            echo "[$compiler $flags] $got${text:+: $text}"
        fi
    done
    [ "$failures" -eq 0 ] || fail "$failures of ${#CASES[@]} consumers did not get the expected diagnostic"
}

# The library's own target on i386: SSE2 arithmetic without being asked.
run_i386_library() {
    if ! command -v i686-linux-gnu-g++ >/dev/null || ! command -v i686-linux-gnu-objdump >/dev/null; then
        echo "missing the i686 cross compiler (scripts/lib.sh lists the packages)"
        return "$SKIPPED"
    fi
    local dir="$VARNOLO_WORK_DIR/i386-library"
    rm -rf "$dir"
    "$VARNOLO_CMAKE" -S "$VARNOLO_SOURCE_DIR" -B "$dir" -DCMAKE_BUILD_TYPE=None \
        -DCMAKE_CXX_FLAGS=-O2 -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=i686 \
        -DCMAKE_CXX_COMPILER=i686-linux-gnu-g++ -DVARNOLO_BUILD_DEMO=OFF \
        -DVARNOLO_BUILD_TESTS=OFF -DVARNOLO_BUILD_GOLDEN=OFF -DVARNOLO_BUILD_BENCHMARKS=OFF \
        >"$dir.log" 2>&1 || { cat "$dir.log"; fail "configuring the i386 build failed"; }
    "$VARNOLO_CMAKE" --build "$dir" --target varnolo_linear >>"$dir.log" 2>&1 ||
        { cat "$dir.log"; fail "the library did not build for i386 without flags"; }
    local disassembly x87 sse2
    disassembly=$(i686-linux-gnu-objdump -d "$dir/lib/libvarnolo_linear.a")
    x87=$(grep -cE '\sf(add|sub|subr|mul|div|divr)[lsp]?\s' <<<"$disassembly" || true)
    sse2=$(grep -cE '\s(mul|add|sub|div)sd\s' <<<"$disassembly" || true)
    echo "libvarnolo_linear.a for i386: $sse2 SSE2 double instructions, $x87 x87 arithmetic instructions"
    [ "$sse2" -gt 0 ] || fail "the i386 library holds no SSE2 double arithmetic"
    [ "$x87" -eq 0 ] || fail "the i386 library computes with x87 instructions"
    rm -rf "$dir" "$dir.log"
}

case "${1:-}" in
    diagnostics) run_diagnostics ;;
    i386-library) run_i386_library ;;
    *) fail "unknown mode '${1:-}'" ;;
esac
