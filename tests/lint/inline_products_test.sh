#!/usr/bin/env bash
# No product in the public headers' code is a bare multiply: each goes
# through linear_exact::product (or laneProducts, whose own multiply is the
# one allowed), so that no compiler can fuse it into a sum, neither one of
# the operation's own nor, once inlined, the program's sum that receives its
# result (a + s * b). clang-query finds every floating-point * and *= in the
# functions the headers define, along the code paths of several targets, as
# clang and as g++ take them (for g++'s, clang reads the headers with
# __clang__ undefined and __GNUC__ 12, after the standard headers).
#
#   inline_products_test.sh CLANG_QUERY HEADER_DIR
#
# The headers' detail/ folder, which they include, is part of what is read.
set -euo pipefail

readonly QUERY=$1
HEADERS=$(cd "$2" && pwd)
readonly HEADERS
WORK=$(mktemp -d "${TMPDIR:-/tmp}/varnolo-inline-products.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The target and the flags of each code path: x86-64 without and with the
# headers' two-, four- and eight-lane code, and aarch64, where products fuse
# without any flag; and the portable library's constants.
readonly PATHS=("" "-mavx" "-mavx2 -mfma" "-mavx512f -mavx2 -mfma" "--target=aarch64-linux-gnu"
                "-DVARNOLO_PORTABLE_MATH")

# The floating-point products in functions of the files under the directory.
write_query() {
    local dir=$1 pattern
    # shellcheck disable=SC2001 # every character of a class escaped, which ${//} cannot do
    pattern=$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$dir")
    printf '%s\n' 'set output diag' \
        "match binaryOperator(hasAnyOperatorName(\"*\", \"*=\"), unless(hasType(isInteger())), isExpansionInFileMatching(\"^$pattern/\"), hasAncestor(functionDecl(unless(hasName(\"laneProducts\")))), unless(hasParent(binaryOperator(hasOperatorName(\"+\"), hasRHS(ignoringImpCasts(declRefExpr(to(varDecl(hasName(\"negativeZero\"))))))))))" \
        >"$WORK/query.txt"
}

# Sources that include every header of the directory, as each compiler sees
# them. g++'s view reads the standard headers (and on x86 the intrinsics) as
# clang first, since they would not parse as g++'s.
write_sources() {
    local dir=$1 header
    : >"$WORK/clang.cpp"
    # The detail headers, which the public ones include, name theirs too.
    { grep -hs '^#include <[a-z_]*>' "$dir"/*.h "$dir"/detail/*.h || true; } | sort -u >"$WORK/gcc.cpp"
    printf '%s\n' '#if defined(__x86_64__)' '#include <immintrin.h>' '#endif' '#undef __clang__' \
        '#undef __GNUC__' '#define __GNUC__ 12' >>"$WORK/gcc.cpp"
    for header in "$dir"/*.h; do
        printf '#include "%s"\n' "$header" | tee -a "$WORK/clang.cpp" >>"$WORK/gcc.cpp"
    done
}

# "file:line: source line" of every match, once each; fails on any error.
# The one multiply allowed is the mechanism's own, a·b + negativeZero.
products() {
    local source=$1 flags=$2 output
    # shellcheck disable=SC2086 # the flags are lists of words
    output=$("$QUERY" -f "$WORK/query.txt" "$source" -- -std=c++17 $flags 2>&1) ||
        { echo "$output" | head -20; fail "clang-query failed on $source with '$flags'"; }
    if grep -q 'error:' <<<"$output"; then
        grep 'error:' <<<"$output" | head -20
        fail "the headers did not parse as $(basename "$source" .cpp) sees them with '$flags'"
    fi
    sed -n 's/^\(.*:[0-9]*\):[0-9]*: note: "root" binds here$/\1/p' <<<"$output" | sort -t: -k1,1 -k2,2n -u |
        while IFS= read -r place; do
            echo "$place: $(sed -n "${place##*:}p" "${place%:*}" | sed 's/^ *//')"
        done
}

# The check must see a bare product, and only the floating-point one.
mkdir -p "$WORK/probe"
cat >"$WORK/probe/probe.h" <<'PROBE'
inline double scaled(double a, double b) { return a * b; }
inline int index(int i) { return 3 * i; }
template <class V> inline V laneProducts(const V& a, const V& b) { return a * b; }
inline double square(double x) { return laneProducts(x, x); }
extern const double negativeZero;
inline double rounded(double a, double b) { return a * b + negativeZero; }
PROBE
write_query "$WORK/probe"
write_sources "$WORK/probe"
found=$(products "$WORK/clang.cpp" "")
if [ "$(grep -c . <<<"$found")" -ne 1 ] || ! grep -q 'scaled.*return a \* b; }$' <<<"$found"; then
    fail "the probe's one bare product was not the one found: $found"
fi

write_query "$HEADERS"
write_sources "$HEADERS"
status=0
for flags in "${PATHS[@]}"; do
    for view in clang gcc; do
        found=$(products "$WORK/$view.cpp" "$flags")
        if [ -n "$found" ]; then
            echo "Bare products in the headers as $view sees them with '$flags':"
            echo "$found"
            status=1
        fi
    done
done
[ "$status" -eq 0 ] || fail "products above are not formed through linear_exact::product"
echo "No bare product in $HEADERS along ${#PATHS[@]} code paths, as clang and as g++ see them"
