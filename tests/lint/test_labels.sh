#!/usr/bin/env bash
# Every registered test carries a label, the name of its group: the test
# command fails when a group it should run registered no test, which only
# works if no test is left outside the groups.
#
#   test_labels.sh CTEST BUILD_DIR
set -euo pipefail

unlabelled=$("$1" --test-dir "$2" -N -LE '.' | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -n "$unlabelled" ]; then
    echo "Tests without a label (give each the label of its group, see scripts/lib.sh):" >&2
    echo "$unlabelled" >&2
    exit 1
fi
echo "Every test has a label"
