#!/usr/bin/env python3
"""Counts the instructions of each library's loop in a build of the loop benchmark.

    scripts/loop-instructions.py build/bench/<build>/bench/varnolo_bench_loops [SOURCE]

(SOURCE: the benchmark's source, by default bench/bench_loops.cpp beside this
script's directory.)

For every row of bench/bench_loops.cpp and each library, the loop function
(loop1, loop2, loop3, loopInPlace or loopTree instantiated for that row's lambda) as objdump -d shows it:
floating-point arithmetic instructions by kind, shuffles or broadcasts, and
gathers and scatters (a vectorised loop over items too far apart to load
whole, one element per lane), grouped by register width (a vectorised body in zmm or ymm registers, scalar
code for the remainder or for a loop not vectorised), and calls. A row
whose loop calls the library (a compiled operation) shows the call; the
called code is not counted. The rows are matched to their lambdas by order:
each row registers the library's, GLM's and Eigen's loop in that order.
"""
import collections
import pathlib
import re
import subprocess
import sys

LIBRARIES = ("Varnolo", "GLM", "Eigen", "Varnolo value form")
KINDS = (
    ("fma", r"^vf(n)?m(add|sub)"),
    ("mul", r"^v?mul[ps]d"),
    ("add", r"^v?(add|sub)[ps]d"),
    ("div", r"^v?div[ps]d"),
    ("sqrt", r"^v?sqrt[ps]d"),
    ("shuffle", r"^v?(perm|shuf|unpck|broadcast|insert|extract|movddup|blend|movhpd|movlpd|movlhps|movhlps)"),
    ("gather", r"^vp?gather"),
    ("scatter", r"^vp?scatter"),
)


# The functions that register rows, with the number of loops each row gives
# (GLM's rows have no Eigen loop; a compound operator's row adds the
# library's value form).
REGISTERS = (("registerRows", 3), ("registerEverydayRows", 3), ("registerHelperRows", 3),
             ("registerGlmRows", 2), ("registerTransformRows", 2), ("registerCameraRows", 2),
             ("registerBatchRows", 3), ("registerCompoundRows", 4), ("registerSceneRows", 3))


def row_titles(source, function):
    """The titles of the rows a register function adds, in order."""
    text = source.split(f"void {function}(", 1)[1]
    text = text.split("\n}\n", 1)[0]
    return re.findall(r'add(?:Glm|Compound)?Row\(\s*"([^"]+)"', text)


def functions(binary):
    listing = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-C", binary],
                             capture_output=True, text=True, check=True).stdout
    found, name = {}, None
    for line in listing.splitlines():
        header = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if header:
            name = header.group(1).replace("(anonymous namespace)::", "")
            found[name] = []
        elif name is not None and "\t" in line:
            found[name].append(line.split("\t", 1)[1].strip())
    return found


def width(ins, op):
    """scalar for a one-lane operation, else the widest register it names."""
    if op.endswith("sd") and not op.startswith(("vbroadcast", "vmovddup")):
        return "scalar"
    registers = re.findall(r"%([xyz])mm", ins)
    return max(registers, key="xyz".index) + "mm" if registers else "scalar"


def count(instructions):
    """Counts by (width, kind), and the calls."""
    counts = collections.Counter()
    for ins in instructions:
        op = ins.split()[0] if ins.split() else ""
        if op.startswith("call"):
            counts[("", "call")] += 1
            continue
        for kind, pattern in KINDS:
            if re.match(pattern, op):
                counts[(width(ins, op), kind)] += 1
                break
    return counts


def describe(counts):
    parts = []
    for w in ("zmm", "ymm", "xmm", "scalar"):
        kinds = [f"{counts[(w, k)]} {k}" for k, _ in KINDS if counts[(w, k)]]
        if kinds:
            parts.append(f"{w}: " + " ".join(kinds))
    if counts[("", "call")]:
        parts.append(f"{counts[('', 'call')]} call" + ("s" if counts[("", "call")] > 1 else ""))
    return "; ".join(parts) or "nothing counted"


def main():
    binary = sys.argv[1]
    default = pathlib.Path(__file__).resolve().parent.parent / "bench" / "bench_loops.cpp"
    source = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else default).read_text()
    found = functions(binary)
    loops = {name: body for name, body in found.items()
             if re.search(r"loop(?:[123]|InPlace|Tree)<", name)}
    for function, loops_per_row in REGISTERS:
        parameters = "VarnoloData&, GlmData&" + (", EigenData&" if loops_per_row >= 3 else "")
        scope = f"{function}({parameters})::"
        # g++ numbers a function's lambdas {lambda()#1}, #2, ...; clang $_0,
        # $_1, ... across the file, so its first in each function is the least.
        clang = sorted(int(n) for name in found for n in re.findall(re.escape(scope) + r"\$_(\d+)", name))
        for k, title in enumerate(row_titles(source, function)):
            print(f"{title}:")
            for lib in range(max(3, loops_per_row)):
                if lib >= loops_per_row:
                    print(f"  {LIBRARIES[lib]}: no such operation")
                    continue
                if clang:
                    lambda_name = f"{scope}$_{clang[0] + loops_per_row * k + lib}"
                else:
                    lambda_name = f"{scope}{{lambda()#{loops_per_row * k + lib + 1}}}"
                bodies = [body for name, body in loops.items() if lambda_name + "::" in name]
                text = " | ".join(describe(count(body)) for body in bodies) or "no loop function (the library's batch form is called directly)"
                print(f"  {LIBRARIES[lib]}: {text}")


if __name__ == "__main__":
    main()
