#!/usr/bin/env bash
# The instruction counter finds every row's three loops in a build of the
# loop benchmark: each row's title with a line per library, and arithmetic
# counted in each library's 3x3 determinant loop (inline in all three, so a
# row matched to the wrong lambdas or a loop not found shows there), and a
# loop for each of a compound operator's four lambdas.
#
#   loop_instructions_test.sh SCRIPT BINARY SOURCE
set -euo pipefail

readonly SCRIPT=$1 BINARY=$2 SOURCE=$3
out=$(python3 "$SCRIPT" "$BINARY" "$SOURCE")
status=0
while IFS= read -r title; do
    lines=$(grep -A3 -x -F "$title:" <<<"$out" | tail -n 3 | cut -d: -f1 | tr -d ' ' | paste -sd,)
    if [ "$lines" != "Varnolo,GLM,Eigen" ]; then
        echo "FAIL: row \"$title\" lacks its three library lines (got: $lines)" >&2
        status=1
    fi
done < <(grep -A1 -E "add(Glm|Compound)?Row\(\$" "$SOURCE" | sed -n 's/^ *"\([^"]*\)",.*/\1/p')
# A compound operator's row times four loops of its own, none a direct call.
while IFS= read -r title; do
    if grep -A4 -x -F "$title:" <<<"$out" | tail -n 4 | grep -q 'no loop function'; then
        echo "FAIL: compound row \"$title\" matched to a lambda without a loop" >&2
        status=1
    fi
done < <(grep -A1 -E "addCompoundRow\(\$" "$SOURCE" | sed -n 's/^ *"\([^"]*\)",.*/\1/p')
determinant=$(grep -A3 -x -F "3x3 determinant:" <<<"$out" | tail -n 3)
if [ "$(grep -c -E '(mul|fma)' <<<"$determinant")" -ne 3 ]; then
    echo "FAIL: no multiplies counted in some library's 3x3 determinant loop:" >&2
    echo "$determinant" >&2
    status=1
fi
[ $status -eq 0 ] && echo "every row's three loops found; 3x3 determinant: $(tr -s ' ' <<<"$determinant" | paste -sd' ')"
exit $status
