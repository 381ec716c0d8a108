#!/usr/bin/env bash
# The README's copy of an example must be the example file itself: the first
# ```cpp block after the line that names the file, compared line by line.
#
#   readme_example_test.sh README FILE
set -euo pipefail

readonly README=$1 FILE=$2
name="bench/$(basename "$FILE")"

block=$(awk -v name="$name" '
    index($0, name) && !found { found = 1; next }
    found == 1 && /^```cpp$/ { found = 2; next }
    found == 2 && /^```$/ { exit }
    found == 2 { print }
' "$README")
if [ -z "$block" ]; then
    echo "FAIL: no \`\`\`cpp block after a line naming $name in $README" >&2
    exit 1
fi
if ! diff <(printf '%s\n' "$block") "$FILE"; then
    echo "FAIL: the README's copy of $name differs from the file (diff above: < README, > file)" >&2
    exit 1
fi
echo "the README holds $name as it is"
