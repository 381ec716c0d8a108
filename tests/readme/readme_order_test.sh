#!/usr/bin/env bash
# The README's two commands in the README's order on a clean clone:
# scripts/run-demo.sh, then the test command's configuration, must register
# the same tests as the test command's configuration of a clone alone.
#
#   readme_order_test.sh SOURCE_DIR
#
# The registered tests (ctest -N) are compared rather than the suite run
# twice, which would double the time of CI: what the demo command leaves in
# the cache can only change which tests exist. Neither clone builds its
# tests, so each test executable is listed once, by the placeholder name
# CTest gives one not built yet; tests added at configuration are listed by
# name. The clones are of the commit checked out in SOURCE_DIR.
set -euo pipefail

readonly SOURCE_DIR=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/varnolo-readme-order.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The tests registered in a clone's default build, one name a line.
registered_tests() {
    ctest --test-dir "$1/build/default" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort
}

# Configures a clone's default build as the test command does.
configure_for_tests() {
    (cd "$1" && . scripts/lib.sh && configure_default_test_build) >"$1.configure.log" 2>&1 \
        || { cat "$1.configure.log"; fail "configuring $1 as the test command does failed"; }
}

git clone --quiet "$SOURCE_DIR" "$WORK/in-order"
git clone --quiet "$SOURCE_DIR" "$WORK/alone"
echo "Cloned $(git -C "$WORK/in-order" log -1 --format='%h %s')"

# The demo command starts its own virtual X server when DISPLAY is unset.
(cd "$WORK/in-order" && env -u DISPLAY scripts/run-demo.sh) >"$WORK/demo.log" 2>&1 \
    || { cat "$WORK/demo.log"; fail "scripts/run-demo.sh failed"; }
tail -n 2 "$WORK/demo.log"
configure_for_tests "$WORK/in-order"
configure_for_tests "$WORK/alone"

registered_tests "$WORK/in-order" >"$WORK/in-order.tests"
registered_tests "$WORK/alone" >"$WORK/alone.tests"
[ -s "$WORK/alone.tests" ] || fail "the test command's configuration registered no tests"
if ! diff -u "$WORK/alone.tests" "$WORK/in-order.tests"; then
    fail "after scripts/run-demo.sh the test command registers other tests than alone (diff above: - alone, + after the demo command)"
fi
echo "Both orders register the same $(wc -l <"$WORK/alone.tests") tests and test executables"
