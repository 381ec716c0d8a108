#!/usr/bin/env bash
# Every registered test name is short enough for CTest's result lines to fit
# in 100 columns. CTest pads each name to the longest one, and a line holds
# "N/T Test #N: " (three numbers as wide as the count T), the padded name,
# at least " ..." and "   Passed    0.01 sec".
#
#   test_names.sh CTEST BUILD_DIR
set -euo pipefail

names=$("$1" --test-dir "$2" -N | sed -n 's/^ *Test *#[0-9]*: //p')
count=$(grep -c . <<<"$names")
digits=${#count}
limit=$((100 - (3 * digits + 10) - 4 - 21))
long=$(awk -v limit="$limit" 'length($0) > limit' <<<"$names")
if [ -n "$long" ]; then
    echo "Test names longer than $limit characters (CTest lines would pass 100 columns):" >&2
    echo "$long" >&2
    exit 1
fi
echo "All $count test names fit in $limit characters"
