#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (unit, OpenGL,
# end-to-end, valgrind, golden bits, compiler matrix, benchmarks, packaging,
# lint, the README's order of commands), the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the library's fuzz
# targets for a bounded time. Without a display the tests run on a virtual X
# server. Each build is configured with every option it needs, whatever was
# configured before, and a group of tests that registered nothing fails.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

install_missing_packages "${DEMO_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
configure_default_test_build
cmake --preset sanitize "${TEST_BUILD_OPTIONS[@]}"
cmake --preset fuzz
for preset in default sanitize fuzz; do
    cmake --build --preset "$preset"
done

# A group of tests that was not built would otherwise pass unseen.
check_test_groups default "${DEFAULT_TEST_GROUPS[@]}"
check_test_groups sanitize "${SANITIZE_TEST_GROUPS[@]}"
check_test_groups fuzz "${FUZZ_TEST_GROUPS[@]}"

if [ -z "${DISPLAY:-}" ]; then
    trap stop_virtual_x_server EXIT
    start_virtual_x_server
fi

# Every stage runs even when an earlier one fails, so one run shows all failures.
# The compiler matrix runs alone after the rest of the default stage, its
# output shown as it comes: a line as each configuration ends.
failed=()
echo "=== tests: default, all but the compiler matrix"
ctest --preset default -j "$(nproc)" -LE '^matrix$' || failed+=(default)
echo "=== tests: default, the compiler matrix (minutes; a line per configuration)"
ctest --preset default -L '^matrix$' --verbose || failed+=(matrix)
for preset in sanitize fuzz; do
    echo "=== tests: $preset"
    ctest --preset "$preset" -j "$(nproc)" || failed+=("$preset")
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "Failed test stages: ${failed[*]}" >&2
    exit 1
fi
echo "All test stages passed."
