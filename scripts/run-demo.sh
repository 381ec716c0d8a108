#!/usr/bin/env bash
# Builds and starts the demo. Without a display it runs the demo on a virtual
# X server, saves a screenshot, closes it with Escape and reports the result.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

install_missing_packages "${DEMO_PACKAGES[@]}"
cmake --preset default -DVARNOLO_BUILD_TESTS=OFF
cmake --build --preset default --target varnolo

BINARY=build/default/app/varnolo
if [ -n "${DISPLAY:-}" ]; then
    exec "$BINARY"
fi

trap stop_virtual_x_server EXIT
start_virtual_x_server

"$BINARY" &
DEMO_PID=$!

WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Varnolo$' | head -n 1)
SCREENSHOT="$PWD/build/default/varnolo-screenshot.png"
# Wait for the first frame: an undrawn window has a single colour.
for _ in $(seq 50); do
    if [ "$(xwd -id "$WINDOW" -silent | xwdtopnm 2>/dev/null | ppmhist -noheader 2>/dev/null | wc -l)" -gt 1 ]; then
        break
    fi
    sleep 0.1
done
xwd -id "$WINDOW" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$SCREENSHOT" 2>/dev/null

xdotool windowfocus --sync "$WINDOW"
xdotool key Escape
STATUS=0
wait "$DEMO_PID" || STATUS=$?
echo "varnolo exited with status $STATUS"
echo "Screenshot of its window: $SCREENSHOT"
exit "$STATUS"
