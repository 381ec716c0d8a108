#!/usr/bin/env bash
# The link check on pages written for it: each heading's anchor as GitHub
# makes it resolves, and each kind of broken link is reported by its line.
#
#   doc_links_selftest.sh DOC_LINKS_PY
set -euo pipefail

readonly CHECK=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/varnolo-doc-links.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/docs"

cat >"$WORK/docs/page.md" <<'PAGE'
# Same bits everywhere
## The default library or the portable one
## `A *= B` in place, and `Cross(a, b)`
## Where the library is slower, and why
## Compound operators, programs built without contraction, a scene graph
## g++ 12, AVX-512 and permutations
## Limits
## Limits
### Ünicode — dash
<a name="kept-by-hand"></a>

```sh
# not a heading
```
PAGE

# Every anchor the headings above give.
cat >"$WORK/README.md" <<'PAGE'
[a](docs/page.md#same-bits-everywhere)
[b](docs/page.md#the-default-library-or-the-portable-one)
[c](docs/page.md#a--b-in-place-and-crossa-b)
[d](docs/page.md#where-the-library-is-slower-and-why)
[e](docs/page.md#compound-operators-programs-built-without-contraction-a-scene-graph)
[f](docs/page.md#g-12-avx-512-and-permutations)
[g](docs/page.md#limits) and [h](docs/page.md#limits-1) on one line
[i](docs/page.md#ünicode--dash)
[j](docs/page.md#kept-by-hand) [k](docs/page.md) [l](docs/) ![m](docs/page.md "title")
[n](https://example.org/missing.md#nowhere) `[o](inside-code.md)`
```text
[p](inside-a-block.md)
```
[q]: docs/page.md#limits
PAGE
out=$(python3 "$CHECK" "$WORK/README.md" "$WORK/docs/page.md" 2>&1) || {
    echo "$out"
    echo "FAIL: links to every heading were reported broken" >&2
    exit 1
}
echo "$out"

cat >"$WORK/broken.md" <<'PAGE'
[a missing file](docs/nothing.md)
[a missing anchor](docs/page.md#limits-2)
[an anchor of this page](#nowhere)
# Here
[a heading inside a code block](docs/page.md#not-a-heading)
[q]: docs/page.md#same-bits
PAGE
status=0
out=$(python3 "$CHECK" "$WORK/broken.md" 2>&1) || status=$?
echo "$out"
[ "$status" -ne 0 ] || { echo "FAIL: broken links passed" >&2; exit 1; }
for line in 1 2 3 5 6; do
    grep -q "broken.md:$line: broken link" <<<"$out" || {
        echo "FAIL: the broken link on line $line was not reported" >&2
        exit 1
    }
done
[ "$(grep -c 'broken link' <<<"$out")" -eq 5 ] || { echo "FAIL: more than the five broken links reported" >&2; exit 1; }
echo "the link check finds each broken link and passes every good one"
