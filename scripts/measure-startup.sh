#!/usr/bin/env bash
# Measures the demo's start-up time, peak memory and idle CPU against a bare
# GLFW window with a GLEW-initialised context, alternating runs of the two on
# one virtual X server, and prints the medians.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

RUNS=${1:-15}
install_missing_packages "${DEMO_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset default -DVARNOLO_BUILD_TESTS=ON >/dev/null
cmake --build --preset default --target varnolo bare_window startup_probe >/dev/null

trap stop_virtual_x_server EXIT
start_virtual_x_server >/dev/null

BIN=build/default
RESULTS=$(mktemp)
# One unmeasured run of each first, so both start with warm file and shader caches.
"$BIN/tools/startup/startup_probe" Varnolo "$BIN/app/varnolo" 1 >/dev/null
"$BIN/tools/startup/startup_probe" "Bare window" "$BIN/tools/startup/bare_window" 1 >/dev/null
for _ in $(seq "$RUNS"); do
    "$BIN/tools/startup/startup_probe" Varnolo "$BIN/app/varnolo" 1 | sed 's/^/demo /' >>"$RESULTS"
    "$BIN/tools/startup/startup_probe" "Bare window" "$BIN/tools/startup/bare_window" 1 | sed 's/^/bare /' >>"$RESULTS"
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { grep "^$1 " "$RESULTS" | awk -v f="$2" '{ print $f }' | median; }

DEMO_MS=$(field demo 2); BARE_MS=$(field bare 2)
DEMO_KB=$(field demo 7); BARE_KB=$(field bare 7)
DEMO_CPU=$(field demo 10); BARE_CPU=$(field bare 10)
echo "Medians of $RUNS alternating runs on $(nproc) cores ($(lscpu | sed -n 's/^Model name: *//p')):"
echo
echo "| | start to first frame | peak memory | CPU while idle for 2 s |"
echo "|---|---|---|---|"
echo "| varnolo | $DEMO_MS ms | $((DEMO_KB / 1024)) MiB | $DEMO_CPU ms |"
echo "| bare GLFW + GLEW window | $BARE_MS ms | $((BARE_KB / 1024)) MiB | $BARE_CPU ms |"
echo "| ratio | $(awk -v a="$DEMO_MS" -v b="$BARE_MS" 'BEGIN { printf "%.2f", a / b }') | | |"
rm -f "$RESULTS"
