#!/usr/bin/env bash
# Checks the C++ sources against .clang-format and .clang-tidy.
#   scripts/lint.sh <build dir with compile_commands.json> [format|tidy|all] [paths...]
# Without paths: every tracked C++ source (tidy: every tracked .cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:?build directory}
WHAT=${2:-all}
shift $(( $# < 2 ? $# : 2 ))

if [ $# -gt 0 ]; then
    mapfile -t SOURCES < <(git ls-files -- "$@" | grep -E '\.(cpp|h)$')
else
    mapfile -t SOURCES < <(git ls-files -- '*.cpp' '*.h')
fi

status=0
if [ "$WHAT" = format ] || [ "$WHAT" = all ]; then
    clang-format --dry-run --Werror "${SOURCES[@]}" || status=1
fi
if [ "$WHAT" = tidy ] || [ "$WHAT" = all ]; then
    # Only sources the build compiles have compile commands.
    mapfile -t UNITS < <(printf '%s\n' "${SOURCES[@]}" | grep '\.cpp$' |
                         while read -r f; do grep -q "\"file\": \"$PWD/$f\"" "$BUILD/compile_commands.json" && echo "$f"; done)
    printf '%s\n' "${UNITS[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$BUILD" --quiet || status=1
fi
exit $status
