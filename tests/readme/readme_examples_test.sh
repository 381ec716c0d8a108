#!/usr/bin/env bash
# Every ```cpp block of the README and of the pages in docs/ is a whole source
# file that compiles against the library without a warning; one with a main()
# is linked with the library and must exit with status 0. Code that is not
# meant to compile (a fragment, a line of a table) goes in another kind of
# block or inline. A block may include the OpenGL headers a program uses
# (GLEW's, GLFW's); it is then compiled, not linked.
#
#   readme_examples_test.sh CXX INCLUDE_DIR LIBRARY MARKDOWN...
set -euo pipefail

readonly CXX=$1 INCLUDE_DIR=$2 LIBRARY=$3
shift 3
WORK=$(mktemp -d "${TMPDIR:-/tmp}/varnolo-readme-examples.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Each block into its own file, named for the page and the line that opens it.
for page in "$@"; do
    awk -v dir="$WORK" -v page="$(basename "$page" .md)" '
        !inside && /^```cpp$/ { inside = 1; file = sprintf("%s/%s.md:%04d.cpp", dir, page, NR); next }
        inside && /^```$/ { inside = 0; close(file); next }
        inside { print > file }
    ' "$page"
done
mapfile -t BLOCKS < <(find "$WORK" -name '*.cpp' | sort)
[ ${#BLOCKS[@]} -gt 0 ] || fail "no \`\`\`cpp block in $*"

# The peers' and OpenGL's headers as system headers: their warnings are not
# the pages'.
read -r -a SYSTEM <<<"$(pkg-config --cflags-only-I eigen3 glew glfw3 | sed 's/-I/-isystem /g')"
for block in "${BLOCKS[@]}"; do
    name=$(basename "$block" .cpp | sed 's/:0*/:/')
    if grep -Eq '^int main\(' "$block"; then
        "$CXX" -std=c++17 -O1 -Wall -Wextra -Wpedantic -Werror -I"$INCLUDE_DIR" "${SYSTEM[@]}" \
            "$block" "$LIBRARY" -o "$block.bin" || fail "the block at $name does not build"
        status=0
        "$block.bin" >"$block.out" || status=$?
        [ "$status" -eq 0 ] || { cat "$block.out"; fail "the block at $name exited with $status"; }
        echo "$name built and ran: $(head -c 200 "$block.out" | head -n 1)"
    else
        "$CXX" -std=c++17 -Wall -Wextra -Wpedantic -Werror -I"$INCLUDE_DIR" "${SYSTEM[@]}" \
            -c "$block" -o "$block.o" || fail "the block at $name does not compile"
        echo "$name compiled"
    fi
done
