#!/usr/bin/env bash
# Builds everything and runs every test. Without a display the tests run on a
# virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

install_missing_packages "${DEMO_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset default -DVARNOLO_BUILD_TESTS=ON
cmake --build --preset default

if [ -z "${DISPLAY:-}" ]; then
    trap stop_virtual_x_server EXIT
    start_virtual_x_server
fi

ctest --preset default -j "$(nproc)"
