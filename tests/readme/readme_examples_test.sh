#!/usr/bin/env bash
# Every ```cpp block of the README is a whole source file that compiles
# against the library without a warning; one with a main() is linked with the
# library and must exit with status 0. Code that is not meant to compile
# (a fragment, a line of a table) goes in another kind of block or inline.
#
#   readme_examples_test.sh README CXX INCLUDE_DIR LIBRARY
set -euo pipefail

readonly README=$1 CXX=$2 INCLUDE_DIR=$3 LIBRARY=$4
WORK=$(mktemp -d "${TMPDIR:-/tmp}/varnolo-readme-examples.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Each block into its own file, named for the README line that opens it.
awk -v dir="$WORK" '
    !inside && /^```cpp$/ { inside = 1; file = sprintf("%s/line-%04d.cpp", dir, NR); next }
    inside && /^```$/ { inside = 0; close(file); next }
    inside { print > file }
' "$README"
mapfile -t BLOCKS < <(find "$WORK" -name 'line-*.cpp' | sort)
[ ${#BLOCKS[@]} -gt 0 ] || fail "no \`\`\`cpp block in $README"

# The peers' headers as system headers: their warnings are not the README's.
read -r -a PEERS <<<"$(pkg-config --cflags-only-I eigen3 | sed 's/-I/-isystem /g')"
for block in "${BLOCKS[@]}"; do
    name="README.md:$(basename "$block" .cpp | sed 's/^line-0*//')"
    if grep -Eq '^int main\(' "$block"; then
        "$CXX" -std=c++17 -O1 -Wall -Wextra -Wpedantic -Werror -I"$INCLUDE_DIR" "${PEERS[@]}" \
            "$block" "$LIBRARY" -o "$block.bin" || fail "the block at $name does not build"
        status=0
        "$block.bin" >"$block.out" || status=$?
        [ "$status" -eq 0 ] || { cat "$block.out"; fail "the block at $name exited with $status"; }
        echo "$name built and ran: $(head -c 200 "$block.out" | head -n 1)"
    else
        "$CXX" -std=c++17 -Wall -Wextra -Wpedantic -Werror -I"$INCLUDE_DIR" "${PEERS[@]}" \
            -fsyntax-only "$block" || fail "the block at $name does not compile"
        echo "$name compiled"
    fi
done
