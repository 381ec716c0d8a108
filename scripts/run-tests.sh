#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (unit, OpenGL,
# end-to-end, valgrind, golden bits, compiler matrix, packaging, lint), the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# library's fuzz targets for a bounded time. Without a display the tests run
# on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

install_missing_packages "${DEMO_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# The run command configures the default build without tests.
cmake --preset default -DVARNOLO_BUILD_TESTS=ON
for preset in sanitize fuzz; do
    cmake --preset "$preset"
done
for preset in default sanitize fuzz; do
    cmake --build --preset "$preset"
done

if [ -z "${DISPLAY:-}" ]; then
    trap stop_virtual_x_server EXIT
    start_virtual_x_server
fi

# Every stage runs even when an earlier one fails, so one run shows all failures.
failed=()
for preset in default sanitize fuzz; do
    echo "=== tests: $preset"
    ctest --preset "$preset" -j "$(nproc)" || failed+=("$preset")
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "Failed test stages: ${failed[*]}" >&2
    exit 1
fi
echo "All test stages passed."
