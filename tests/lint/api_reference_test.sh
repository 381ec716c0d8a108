#!/usr/bin/env bash
# The API reference builds without a warning: every public type and function
# of the headers is documented, and no comment is malformed. Written to a
# directory of its own, so the varnolo_docs target's output is left alone.
#
#   api_reference_test.sh DOXYGEN DOXYFILE
set -euo pipefail

readonly DOXYGEN=$1 DOXYFILE=$2
if [ -z "$DOXYFILE" ] || ! command -v "$DOXYGEN" >/dev/null; then
    echo "FAIL: doxygen was not found when the build was configured (scripts/lib.sh lists it)" >&2
    exit 1
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/varnolo-api-reference.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

status=0
{ cat "$DOXYFILE"; echo "OUTPUT_DIRECTORY = $WORK"; } | "$DOXYGEN" - >"$WORK/log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q . "$WORK/log"; then
    cat "$WORK/log"
    echo "FAIL: doxygen reported the $(grep -c . "$WORK/log") lines above (status $status)" >&2
    exit 1
fi
[ -s "$WORK/html/index.html" ] || { echo "FAIL: no html/index.html was written" >&2; exit 1; }
echo "The API reference built without a warning: $(find "$WORK/html" -name '*.html' | wc -l) pages"
