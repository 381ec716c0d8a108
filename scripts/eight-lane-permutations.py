#!/usr/bin/env python3
"""Checks the permutations of eight doubles that g++ formed in a build.

    scripts/eight-lane-permutations.py BUILD_DIR [COMPILER [FLAGS...]]

BUILD_DIR is a build made with -fdump-tree-optimized added to its flags (for
example CMAKE_CXX_FLAGS="-O3 -march=native -fdump-tree-optimized"). Every
constant VEC_PERM_EXPR on vector(8) double in its *.optimized dumps is
compiled on its own by COMPILER (default g++) with FLAGS (default
-O2 -march=native) into one program, which applies each to known lanes and
prints those whose result is wrong. g++ 12 with AVX-512 emits some of these
permutations wrongly (docs/gcc12-avx512-permutations.md), so a build whose
code holds one of them computes wrong values there. Exit status 1 if any is
wrong.
"""
import pathlib
import re
import subprocess
import sys
import tempfile

DECLARATION = re.compile(r"^\s*(?:const )?vector\(8\) double (\S+);")
PERMUTATION = re.compile(r"^\s*(\S+) = VEC_PERM_EXPR <([^,]+), ([^,]+), \{ ([0-9, ]+) \}>;")

PROGRAM_HEAD = """#include <cstdio>
typedef double V8 __attribute__((vector_size(64)));
"""

PROGRAM_MAIN = """
int main()
{
    const V8 a{0, 1, 2, 3, 4, 5, 6, 7}, b{8, 9, 10, 11, 12, 13, 14, 15};
    const unsigned n = sizeof masks / sizeof *masks;
    unsigned wrong = 0;
    for (unsigned k = 0; k < n; ++k) {
        const V8 r = permutations[k](a, b);
        bool right = true;
        for (int i = 0; i < 8; ++i) {
            right = right && r[i] == masks[k][i];
        }
        if (!right) {
            ++wrong;
            std::printf("wrong: {");
            for (int i = 0; i < 8; ++i) std::printf("%g%s", masks[k][i], i < 7 ? "," : "} gives {");
            for (int i = 0; i < 8; ++i) std::printf("%g%s", r[i], i < 7 ? "," : "}\\n");
        }
    }
    std::printf("%u permutations of eight doubles, %u wrong\\n", n, wrong);
    return wrong != 0;
}
"""


def permutations_in(dump):
    """(same operand twice, mask) for each permutation of eight doubles in a dump."""
    lines = dump.read_text(errors="replace").splitlines()
    names = {m.group(1) for m in map(DECLARATION.match, lines) if m}
    for line in lines:
        m = PERMUTATION.match(line)
        if not m:
            continue
        mask = tuple(int(x) for x in m.group(4).split(","))
        if len(mask) == 8 and re.sub(r"_\d+$", "", m.group(1)) in names:
            yield m.group(2).strip() == m.group(3).strip(), mask


def program(found):
    """A program that applies each permutation to lanes 0..7 (and 8..15) and checks it."""
    out = [PROGRAM_HEAD]
    expected = []
    for k, (same, mask) in enumerate(found):
        if same:
            mask = [i % 8 for i in mask]
            operands = "a, a"
        else:
            operands = "a, b"
        expected.append(list(mask))
        out.append("__attribute__((noinline)) V8 p%d(V8 a, V8 b) { (void)b; "
                   "return __builtin_shufflevector(%s, %s); }"
                   % (k, operands, ", ".join(map(str, mask))))
    out.append("typedef V8 (*Permutation)(V8, V8);")
    out.append("static const Permutation permutations[] = {%s};"
               % ", ".join("p%d" % k for k in range(len(found))))
    out.append("static const double masks[][8] = {%s};"
               % ", ".join("{%s}" % ", ".join(map(str, e)) for e in expected))
    out.append(PROGRAM_MAIN)
    return "\n".join(out)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1])
    compiler = sys.argv[2] if len(sys.argv) > 2 else "g++"
    flags = sys.argv[3:] or ["-O2", "-march=native"]
    dumps = sorted(build.rglob("*.optimized"))
    if not dumps:
        sys.exit("no *.optimized dumps under %s: build with -fdump-tree-optimized" % build)
    found = sorted({p for dump in dumps for p in permutations_in(dump)})
    print("%d dumps" % len(dumps))
    if not found:
        print("0 permutations of eight doubles")
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        source = pathlib.Path(tmp) / "permutations.cpp"
        binary = pathlib.Path(tmp) / "permutations"
        source.write_text(program(found))
        subprocess.run([compiler, *flags, "-w", str(source), "-o", str(binary)], check=True)
        return subprocess.run([str(binary)], check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
