#!/usr/bin/env bash
# Builds both libraries (the default one, which calls the C library's
# elementary functions, and the portable one, which calls its own), the unit
# tests and the golden-bits tool for each library out of tree in every
# configuration the bits are promised for, and checks each tool against its
# committed golden file:
#   g++ and clang++-14 at -O0, -O2, -O2 -mavx (vector lanes in the headers
#   without fused multiply-adds) and -O3 -march=native (unit tests too),
#   aarch64 g++ at -O2 and -O3, riscv64, ppc64le and s390x g++ at -O3, i386 g++
#   at -O2 with SSE2 arithmetic, each run under qemu-user, Windows through
#   mingw-w64 at -O2 and -O2 -march=native run under wine64, and WebAssembly
#   through emscripten run under
#   node (these build the library and the tool only),
#   a program that adds the library to its own build with
#   -O3 -march=native -ffp-contract=fast, without and with -flto, built by
#   g++ and by clang++-14 (whose -flto links through the LLVM gold plugin
#   that Debian installs for the system linker), and with
#   -O3 -march=native -ffp-contract=off by both, where the headers' products
#   are fused instructions, never calls to fma,
#   and the g++ -O2 tool once more with glibc's non-FMA C-library functions.
# The x86-64 builds without -march=native run the portable tool on both
# error-free products its functions choose between at run time (the fused one
# and, with VARNOLO_PORTABLE_PRODUCT=split, Dekker's).
# In the -O3 builds the library's object code must hold no fused multiply-add
# outside the portable functions' fused-product copy.
# NaN signs are not compared (see tools/golden/CMakeLists.txt); every other
# bit is. The portable library's file must match everywhere; the default
# library's must match except on the lines listed below per target, which come
# from that target's C library: those must differ, and no other line may.
# The build type is None, so the flags given are the only optimisation flags.
#
# usage: repro-matrix.sh [--work DIR] [--keep] [CONFIG...]
# With no CONFIG all are run; names are listed by --list.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
golden="$src/tests/golden/golden-bits.txt"
golden_portable="$src/tests/golden/golden-bits-portable.txt"
work="${TMPDIR:-/tmp}/varnolo-repro-matrix"
keep=0
# Two configurations at a time: while one links, runs its tests or sits in
# the emulator, the other compiles. They share the processors between them.
parallel=2
jobs=$(( $(nproc) / parallel ))
[ "$jobs" -ge 1 ] || jobs=1

all_configs=(gcc-O0 gcc-O2 gcc-O2-avx gcc-O3-native clang-O0 clang-O2 clang-O2-avx clang-O3-native
             aarch64-O2 aarch64-O3 riscv64-O3 ppc64le-O3 s390x-O3 i386-sse2-O2
             mingw-O2 mingw-O2-native wasm-O2 consumer-O3-native consumer-O3-native-lto
             consumer-clang-O3-native consumer-clang-O3-native-lto consumer-O3-native-contract-off
             consumer-clang-O3-native-contract-off)
configs=()
while [ $# -gt 0 ]; do
    case "$1" in
    --work) work=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --list) printf '%s\n' "${all_configs[@]}"; exit 0 ;;
    -h|--help) sed -n '2,/^set -euo/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) configs+=("$1"); shift ;;
    esac
done
if [ ${#configs[@]} -eq 0 ]; then
    configs=("${all_configs[@]}")
fi

need() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "repro-matrix: $tool is missing (scripts/lib.sh lists the packages)" >&2
            exit 2
        fi
    done
}
need cmake ninja g++ objdump

mkdir -p "$work"
failures=()
start_all=$(date +%s)

# A fused instruction must show up in this probe, or the object-code check
# below would pass on a disassembler that names them differently.
check_probe() {
    local name=$1 compiler=$2 objdump_tool=$3 pattern=$4 flags=$5
    local dir="$work/$name-probe"
    mkdir -p "$dir"
    printf 'double f(double a, double b, double c) { return a * b + c; }\n' >"$dir/probe.cpp"
    "$compiler" -O2 $flags -ffp-contract=fast -c "$dir/probe.cpp" -o "$dir/probe.o"
    if ! grep -qE "$pattern" <<<"$("$objdump_tool" -d "$dir/probe.o")"; then
        echo "repro-matrix: $objdump_tool shows no fused instruction in a fused probe" >&2
        return 1
    fi
}

# No fused multiply-add in the library archive, which must hold machine code
# (objects left for link-time optimisation hold none, and would pass). The
# one exception is the portable functions' copy built with the fused
# error-free product (namespace fused_product), whose only fused
# instructions are those products, the same doubles as Dekker's: the golden
# files check both copies. Local labels (riscv64's .L...) do not start a
# function.
check_no_fma() {
    local name=$1 archive=$2 objdump_tool=$3 pattern=$4 mul=$5
    local found disassembly
    disassembly=$("$objdump_tool" -d "$archive" |
                      awk '/^[0-9a-f]+ <[^.][^>]*>:$/ { fused = index($0, "13fused_product") > 0 } !fused')
    if ! grep -qE "$mul" <<<"$disassembly"; then
        echo "[$name] $(basename "$archive") holds no floating-point machine code to check"
        return 1
    fi
    found=$(grep -E "$pattern" <<<"$disassembly" || true)
    if [ -n "$found" ]; then
        echo "[$name] fused multiply-add in $(basename "$archive"):"
        echo "$found" | head -20
        return 1
    fi
    echo "[$name] object code: no fused multiply-add in $(basename "$archive")"
}

# Known differences: lines of the golden file that a target's C library
# rounds differently, each "<operation> <case> <case>...". The C library's
# sin, cos, tan, atan2, exp and log are not correctly rounded, and each
# C library rounds other inputs wrongly; these lines are the functions
# themselves (C.*), the operations that call them and those whose inputs are
# rotations the tool makes through them. Every other line must
# match on every target. The lists are read through their names. When the
# golden file gains lines, a failing target prints its new list.

# glibc on x86-64 picks FMA-built variants of sin, cos, tan, atan2, exp and
# log at run time where the processor has FMA, and those round some inputs
# differently in the last bit from the variants it uses elsewhere. Here the
# g++ -O2 tool runs once more with the other variants: the C library's log
# itself, and one Slerp through sin.
# shellcheck disable=SC2034
libm_without_fma_differs=("C.log 33" "Slerp 242")

# i386 glibc's own sin, cos and atan2: one Slerp line, the one that the
# non-FMA variants on x86-64 change too.
# shellcheck disable=SC2034
i386_differs=("Slerp 242")

# mingw-w64's own sin and cos (x87 code) and msvcrt's tan, which under wine
# is wine's.
# shellcheck disable=SC2034
mingw_differs=(
    "C.sin 4 5 6 15 27 37 42 49 61 78 97 103 126 140 144 170 209 211 212 213 216 218 223 226 229"
    "C.sin 234 244 247 251 253 256"
    "C.cos 2 3 15 29 30 86 88 100 106 138 147 160 178 188 195 196 197 198 202 204 209 211 214 215"
    "C.cos 216 220 225 229 231 235 238 244 254 255"
    "C.tan 9 15 47 142 143 172 221"
    "VectorR3::Rotate 1 2 5 34 42 45 59 71 72 73 78"
    "VectorR3::RotateUnitInDirection 19 25 26 44 51 79"
    "Matrix3x3::Determinant 24 30"
    "operator*(RotationMapR3,RotationMapR3) 12 19 24 37"
    "Matrix3x3::operator*= 32"
    "Matrix3x3::LeftMultiply 32"
    "Matrix3x3::LeftMultiplyTranspose 32"
    "Matrix3x3::RightMultiplyTranspose 32"
    "LinearMapR3::Solve 4 56 72 76"
    "RotationMapR3::SetRotate(u,theta) 35 39 47 57 60 62 70 74"
    "AffineMapR3::SetRotate(u,theta) 35 39 47 57 60 62 70 74"
    "RotationAxisAngle 35 39 47 57 60 62 70 74"
    "RotationMapR3::SetRotate(u,sn,cs) 2 7 14 17 29 32 38 44 61 74"
    "AffineMapR3::SetRotate(u,sn,cs) 2 7 14 17 29 32 38 44 61 74"
    "RotationAxisCosSin 2 7 14 17 29 32 38 44 61 74"
    "RotationMapR3::SetRotateYThenX 0 3 5 6 7 24 25 31 32 38"
    "RotationMapR3::ReNormalize 7 22 45 48 60 67 73"
    "AffineMapR3::ReNormalize 7 22 45 48 60 67 73"
    "RotationMapR3::RotationAngle 12 18 34 36 44 47 56 59 76 79 80 82 87 103"
    "RotationMapR3::RotationAxisAndAngle 12 18 34 36 44 47 56 59 76 79 80 82 87 103"
    "operator*(AffineMapR3,AffineMapR3) 57 76"
    "AffineMapR3::operator*= 57 76"
    "operator*(AffineMapR3,LinearMapR3) 57"
    "operator*(LinearMapR3,AffineMapR3) 76"
    "AffineMapR3::Inverse 17 36 45 50"
    "AffineMapR3::Invert 17 36 45 50"
    "AffineMapR3::GetScrewMotion 6 13 29 32 34 39 49 97 105 114"
    "operator*(RotationMapR3,VectorR3) 23 51 69"
    "TransposeTimes(RotationMapR3,VectorR3) 23 51 69"
    "operator*(AffineMapR3,VectorR3) 4 7 41 54 76"
    "AffineMapR3::TransformDirection 4 7 41 54 76"
    "AffineMapR3::NormalMatrix 36"
    "VectorR4::RotateUnitInDirection 37 40 69"
    "RotationMapR4::SetRotate 7 8 23 64 79"
    "LinearMapR4::SetPerspective/MinusOneToOne 29 37"
    "LinearMapR4::SetPerspective/ZeroToOne 25"
    "LinearMapR4::SetPerspective/OneToZero 6 27"
    "LinearMapR4::SetPerspective/MinusOneToOne(loop) 2 16"
    "LinearMapR4::SetPerspective/ZeroToOne(loop) 2 16"
    "LinearMapR4::SetPerspective/OneToZero(loop) 2 16"
    "LinearMapR4::SetPerspectiveInfinite/MinusOneToOne 3 24"
    "LinearMapR4::SetPerspectiveInfiniteLH/MinusOneToOne 3 24"
    "LinearMapR4::SetPerspectiveLH/MinusOneToOne 18 33"
    "LinearMapR4::SetPerspectiveInfinite/ZeroToOne 8 27 33 38"
    "LinearMapR4::SetPerspectiveInfiniteLH/ZeroToOne 8 27 33 38"
    "LinearMapR4::SetPerspectiveLH/ZeroToOne 19"
    "LinearMapR4::SetPerspectiveInfinite/OneToZero 1 9 24 25 38"
    "LinearMapR4::SetPerspectiveInfiniteLH/OneToZero 1 9 24 25 38"
    "LinearMapR4::SetPerspectiveLH/OneToZero 9"
    "Quaternion::SetRotate 0 22 45 56 66"
    "Quaternion::NormSq 0"
    "Quaternion::Norm 0"
    "Quaternion::Normalize 0"
    "Quaternion::Set(RotationMapR3) 12 19 22 24 25 28 43 44 51 58 62 63 66 69 78 85 98 102 109"
    "Quaternion::Set(RotationMapR3) 110 111 114 120 129 131 138 144 145 148 151"
    "Quaternion(RotationMapR3) 12 19 22 24 25 28 43 44 51 58 62 63 66 69 78 85 98 102 109 110 111"
    "Quaternion(RotationMapR3) 114 120 129 131 138 144 145 148 151"
    "Quaternion(RotationMapR3).AxisAndAngle 12 19 22 24 25 28 43 44 51 58 62 63 66 69 78 85 98"
    "Quaternion(RotationMapR3).AxisAndAngle 102 109 110 111 114 120 129 131 138 144 145 148 151"
    "Quaternion::ToRotationMap 1 66"
    "Quaternion::AxisAndAngle 8 9 17 19 67 68"
    "operator*(Quaternion,Quaternion) 0 12 18 25 32 38 39 50 51 60 78"
    "Quaternion::operator*= 0 12 18 25 32 38 39 50 51 60 78"
    "Quaternion::operator*=(self) 18 32 38 39 50 51 60 78"
    "operator*(Quaternion,VectorR3) 18 32 38 39 50 51 60 78"
    "Slerp 132 133 134 147 148 149 153 154 155 156 157 158 210 211 212 267 268 269 318 319 320"
    "Nlerp 132 133 134 147 148 149 153 154 155 156 157 158 210 211 212 267 268 269 318 319 320"
    "LinearMapR4::SetRotate(axis,theta) 2 15 21 33"
    "documented 0 0"
    "Quaternion::Inverse 16"
    "Quaternion::Inverse(into-itself) 6"
    "Dot(Quaternion,Quaternion) 4 25"
    "Quaternion::SetEulerXYZ 1 10 23 36 37"
    "Quaternion::EulerXYZ 21 34 64 87"
    "Quaternion::EulerXYZ(gimbal-lock) 2 4 39"
    "Quaternion::Inverse(loop) 14 16 30 40 46 48 49 51"
    "Quaternion::Inverse(loop,plus) 14 16 30 40 46 48 49 51"
    "Dot(Quaternion,Quaternion)(loop) 14 16 30 40 46 48 49 51"
    "Dot(Quaternion,Quaternion)(loop,plus) 14 16 30 40 46 48 49 51"
)

# emscripten's C library (musl's sin, cos, tan, atan2 and log).
# shellcheck disable=SC2034
wasm_differs=(
    "C.sin 189 224"
    "C.cos 29 30 78 88 109 126 142 169"
    "C.tan 9 15 47 142 143 172 221"
    "C.atan2 15 25 26 64 69 71 74 85 86 92 93 105 113 114 117 126 134 135 139 150 156 160 166 180"
    "C.atan2 185 187 199 205"
    "C.log 33"
    "VectorR3::Rotate 19 57 65"
    "VectorR3::RotateUnitInDirection 10 11 14 25 26 61 63"
    "operator*(LinearMapR3,LinearMapR3) 14"
    "operator*(RotationMapR3,RotationMapR3) 5 16 22 24 33"
    "Matrix3x3::operator*= 36"
    "Matrix3x3::LeftMultiply 36"
    "Matrix3x3::LeftMultiplyTranspose 36"
    "Matrix3x3::RightMultiplyTranspose 36"
    "RotationMapR3::SetRotate(u,theta) 25 55 60"
    "AffineMapR3::SetRotate(u,theta) 25 55 60"
    "RotationAxisAngle 25 55 60"
    "RotationMapR3::SetRotate(u,sn,cs) 11 13 34"
    "AffineMapR3::SetRotate(u,sn,cs) 11 13 34"
    "RotationAxisCosSin 11 13 34"
    "RotationMapR3::SetRotateYThenX 23 28"
    "RotationMapR3::ReNormalize 5 37 70 75"
    "AffineMapR3::ReNormalize 5 37 70 75"
    "RotationMapR3::RotationAngle 21 33 49 55 73 76 81 94 101 103 114"
    "RotationMapR3::RotationAxisAndAngle 21 33 49 55 73 76 81 94 101 103 114"
    "operator*(AffineMapR3,AffineMapR3) 63"
    "AffineMapR3::operator*= 63"
    "operator*(AffineMapR3,LinearMapR3) 63"
    "AffineMapR3::GetScrewMotion 2 8 14 29 32 33 40 55 57 67 70 71 72 78 86 97 100 102 105 112"
    "AffineMapR3::GetScrewMotion 118"
    "operator*(RotationMapR3,VectorR3) 28 39 59 60"
    "TransposeTimes(RotationMapR3,VectorR3) 28 39 59 60"
    "operator*(AffineMapR3,VectorR3) 4"
    "AffineMapR3::TransformDirection 4"
    "AffineMapR3::NormalMatrix 66"
    "VectorR4::RotateUnitInDirection 32 63 66"
    "RotationMapR4::SetRotate 5 31 41 64 68 74"
    "LinearMapR4::SetPerspective/MinusOneToOne 29 37"
    "LinearMapR4::SetPerspective/ZeroToOne 25"
    "LinearMapR4::SetPerspective/OneToZero 6 27"
    "LinearMapR4::SetPerspective/MinusOneToOne(loop) 2 16"
    "LinearMapR4::SetPerspective/ZeroToOne(loop) 2 16"
    "LinearMapR4::SetPerspective/OneToZero(loop) 2 16"
    "LinearMapR4::SetPerspectiveInfinite/MinusOneToOne 3 24"
    "LinearMapR4::SetPerspectiveInfiniteLH/MinusOneToOne 3 24"
    "LinearMapR4::SetPerspectiveLH/MinusOneToOne 18 33"
    "LinearMapR4::SetPerspectiveInfinite/ZeroToOne 8 27 33 38"
    "LinearMapR4::SetPerspectiveInfiniteLH/ZeroToOne 8 27 33 38"
    "LinearMapR4::SetPerspectiveLH/ZeroToOne 19"
    "LinearMapR4::SetPerspectiveInfinite/OneToZero 1 9 24 25 38"
    "LinearMapR4::SetPerspectiveInfiniteLH/OneToZero 1 9 24 25 38"
    "LinearMapR4::SetPerspectiveLH/OneToZero 9"
    "Quaternion::Set(RotationMapR3) 22 40 62 96"
    "Quaternion(RotationMapR3) 22 40 62 96"
    "Quaternion(RotationMapR3).AxisAndAngle 22 32 35 40 49 53 62 65 86 94 96 101 117 134 146"
    "Quaternion::AxisAndAngle 6 7 15 29 36 56 57 59 73 74 79"
    "operator*(Quaternion,Quaternion) 0 12 29 67 78"
    "Quaternion::operator*= 0 12 29 67 78"
    "Quaternion::operator*=(self) 67"
    "operator*(Quaternion,VectorR3) 67"
    "Slerp 26 50 77 83 102 103 104 125 137 161 182 215 242 245 260 263 290 323 326 338"
    "Nlerp 102 103 104"
    "LinearMapR4::SetRotate(axis,theta) 15 18"
    "LinearMapR4::Rotate(axis,theta) 20 28 31"
    "AffineMapR3::Rotate(axis,theta) 20 28 31"
    "LinearMapR4::Rotate(loop) 11 13 24 27 34"
    "AffineMapR3::Rotate(loop) 11 13 24 27 34"
    "LinearMapR4::SetRotate(loop) 11 13 24 27 34"
    "Quaternion::Inverse 14 34"
    "Quaternion::Inverse(into-itself) 4 24"
    "Dot(Quaternion,Quaternion) 11 25"
    "Quaternion::SetEulerXYZ 17 39"
    "Quaternion::EulerXYZ 8 10 13 14 20 21 23 24 27 31 40 43 48 52 55 58 59 60 62 63 64 69 70 71"
    "Quaternion::EulerXYZ 72 73 79 80 83 87"
    "Quaternion::EulerXYZ(gimbal-lock) 0 3 4 9 14 16 19 20 21 22 25 26 36"
    "Quaternion::Inverse(loop) 45"
    "Quaternion::Inverse(loop,plus) 45"
    "Dot(Quaternion,Quaternion)(loop) 45"
    "Dot(Quaternion,Quaternion)(loop,plus) 45"
)

# The lines given as "<op> <case> <case>..." in the named arrays, one
# "<op> <case>" a line, sorted.
expand_differs() {
    local name entry op
    local -a words
    for name in "$@"; do
        local -n list=$name
        for entry in "${list[@]}"; do
            read -ra words <<<"$entry"
            op=${words[0]}
            printf "$op %s\n" "${words[@]:1}"
        done
        unset -n list
    done | sort
}

# "<op> <case>" lines, as the tool lists them, in the lists' own layout: one
# entry per operation in the order they come, wrapped before 100 columns.
format_differs() {
    awk '{ if (!($1 in cases)) order[n++] = $1; cases[$1] = cases[$1] " " $2 }
         END {
             for (k = 0; k < n; k++) {
                 op = order[k]; m = split(substr(cases[op], 2), c, " "); line = "    \"" op
                 for (i = 1; i <= m; i++) {
                     if (length(line) + length(c[i]) + 2 > 98) { print line "\""; line = "    \"" op }
                     line = line " " c[i]
                 }
                 print line "\""
             }
         }'
}

# Runs the tool's --check against a golden file; the lines that differ must
# be exactly those in the named lists of known differences.
check_golden() {
    local name=$1 file=$2 lists=$3
    shift 3
    local report status=0 differing expected errors
    errors=$(mktemp)
    report=$("$@" --check "$file" --default-nan-any-sign --list-differing 2>"$errors" |
                 tr -d '\r') || status=$?
    if [ "$status" -gt 1 ] || ! grep -q '^golden bits: ' <<<"$report" ||
       grep -q ' lines, this build writes ' <<<"$report"; then
        echo "[$name] the golden check did not run through (status $status):"
        printf '%s\n' "$report" | head -40
        head -20 "$errors"
        rm -f "$errors"
        return 1
    fi
    rm -f "$errors"
    local listed
    listed=$(sed -n 's/^differs: //p' <<<"$report")
    differing=$(sort <<<"$listed")
    # shellcheck disable=SC2086 # a list of array names
    expected=$(expand_differs $lists)
    if [ "$differing" != "$expected" ]; then
        echo "[$name] the lines that differ are not the known ones (${lists:-none}):"
        printf '%s\n' "$report" | grep -v '^differs: ' | head -60
        echo "[$name] differing but not known:"
        comm -23 <(printf '%s\n' "$differing") <(printf '%s\n' "$expected") | head -20
        echo "[$name] known but not differing:"
        comm -13 <(printf '%s\n' "$differing") <(printf '%s\n' "$expected") | head -20
        echo "[$name] the lines that differ here, as a list for this script:"
        [ -z "$listed" ] || format_differs <<<"$listed"
        return 1
    fi
    printf '%s\n' "$report" | grep -Ev '^(differs: |line [0-9]+ differs|[-+] )' | sed "s/^/[$name] /"
    if [ -n "$lists" ]; then
        echo "[$name] the $(grep -c . <<<"$expected") differing lines are the known ones ($lists)"
    fi
}

# The portable library calls none of them, and must not differ at all.
check_libm_without_fma() {
    local name=$1 dir=$2
    GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA check_golden "$name (C library without FMA)" \
        "$golden" libm_without_fma_differs "$dir/tools/golden/varnolo_golden" || return 1
    GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA check_golden "$name portable (C library without FMA)" \
        "$golden_portable" "" "$dir/tools/golden/varnolo_golden_portable"
}

# Fused multiply-add instructions, and the plain multiplies that show that a
# disassembly holds floating-point code at all, per architecture.
x86_fma='vfn?m(add|sub)'
x86_mul='\s(v?mulsd|fmul)\s'
arm_fma='\s(fn?madd|fn?msub|fmla|fmls)\s'
arm_mul='\sfmul\s'
riscv_fma='\sfn?m(add|sub)\.d\s'
riscv_mul='\sfmul\.d\s'
ppc_fma='\s(fn?m(add|sub)s?|x[sv]n?m(add|sub)[am][sd]p)\s'
ppc_mul='\s(fmul|xsmuldp|xvmuldp)\s'
s390x_fma='\s(m[as]dbr?|[vw]fn?m[as]db)\s'
s390x_mul='\smdbr?\s'

configure_build() {
    local dir=$1
    shift
    cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DVARNOLO_BUILD_DEMO=OFF \
        -DVARNOLO_BUILD_BENCHMARKS=OFF "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
}

build_targets() {
    local dir=$1
    shift
    cmake --build "$dir" -j "$jobs" --target "$@" >"$dir.build.log" 2>&1 ||
        { tail -50 "$dir.build.log"; return 1; }
}

# Runs the tool's check of the documented values, which a target whose
# C library is known to change one of them would fail.
check_documented() {
    local name=$1 lists=$2
    shift 2
    # shellcheck disable=SC2086 # a list of array names
    if [ -n "$lists" ] && expand_differs $lists | grep -q '^documented '; then
        echo "[$name] documented values: not checked, the C library changes some (above)"
        return 0
    fi
    "$@" --documented | tr -d '\r' | tail -1 | sed "s/^/[$name] /"
    [ "${PIPESTATUS[0]}" -eq 0 ]
}

# Both tools of a build, run by the given command (an emulator, or nothing):
# the default library's golden file with the target's known differences
# (named lists), the portable library's with none, and the documented values.
check_tools() {
    local name=$1 dir=$2 suffix=$3 lists=$4
    shift 4
    local default=("$@" "$dir/tools/golden/varnolo_golden$suffix")
    local portable=("$@" "$dir/tools/golden/varnolo_golden_portable$suffix")
    check_golden "$name" "$golden" "$lists" "${default[@]}" || return 1
    check_documented "$name" "$lists" "${default[@]}" || return 1
    check_golden "$name portable" "$golden_portable" "" "${portable[@]}" || return 1
    check_documented "$name portable" "" "${portable[@]}" || return 1
}

# An x86-64 build without FMA enabled chooses the portable functions'
# error-free product at run time: the fused one on this processor (when it
# has FMA), Dekker's when the environment asks for it. The portable file must
# match on both, and each run must say which product it used.
check_both_products() {
    local name=$1 tool=("${@:2}")
    local report expected=split
    if grep -qw fma /proc/cpuinfo; then
        expected=fused
    fi
    report=$(check_golden "$name portable" "$golden_portable" "" "${tool[@]}") ||
        { printf '%s\n' "$report"; return 1; }
    if ! grep -q "error-free product: $expected\$" <<<"$report"; then
        printf '%s\n' "$report"
        echo "[$name] the portable functions did not use the $expected product"
        return 1
    fi
    report=$(VARNOLO_PORTABLE_PRODUCT=split check_golden "$name portable (split product)" \
                 "$golden_portable" "" "${tool[@]}") || { printf '%s\n' "$report"; return 1; }
    printf '%s\n' "$report"
    if ! grep -q 'error-free product: split$' <<<"$report"; then
        echo "[$name] VARNOLO_PORTABLE_PRODUCT=split did not select Dekker's product"
        return 1
    fi
}

# No fused multiply-add in either library's object code.
check_archives() {
    local name=$1 dir=$2
    shift 2
    check_no_fma "$name" "$dir/libvarnolo_linear.a" "$@" || return 1
    check_no_fma "$name" "$dir/libvarnolo_linear_portable.a" "$@" || return 1
}

run_x86() {
    local name=$1 compiler=$2 flags=$3
    local dir="$work/$name"
    need "$compiler"
    rm -rf "$dir"
    mkdir -p "$dir"
    configure_build "$dir" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" \
        -DVARNOLO_BUILD_TESTS=ON -DVARNOLO_BUILD_GOLDEN=ON || return 1
    local targets=(varnolo_linear varnolo_linear_portable varnolo_golden varnolo_golden_portable
                   linear_tests)
    if grep -q '^build tests/lib/linear_death_tests_ndebug[: ]' "$dir/build.ninja"; then
        targets+=(linear_death_tests_ndebug)
    fi
    build_targets "$dir" "${targets[@]}" || return 1
    check_tools "$name" "$dir" "" "" || return 1
    case "$flags" in
    *-march=native*) ;;
    *) check_both_products "$name" "$dir/tools/golden/varnolo_golden_portable" || return 1 ;;
    esac
    "$dir/tests/lib/linear_tests" --gtest_brief=1 >"$dir.tests.log" 2>&1 ||
        { tail -40 "$dir.tests.log"; return 1; }
    echo "[$name] unit tests: $(grep -E '^\[  PASSED  \]' "$dir.tests.log")"
    if [ -x "$dir/tests/lib/linear_death_tests_ndebug" ]; then
        "$dir/tests/lib/linear_death_tests_ndebug" --gtest_brief=1 >"$dir.death.log" 2>&1 ||
            { tail -40 "$dir.death.log"; return 1; }
        echo "[$name] death tests with NDEBUG: $(grep -E '^\[  PASSED  \]' "$dir.death.log")"
    fi
    if [ "$name" = gcc-O2 ]; then
        check_libm_without_fma "$name" "$dir" || return 1
    fi
    case "$flags" in
    *-march=native*)
        check_probe "$name" "$compiler" objdump "$x86_fma" -march=native || return 1
        check_archives "$name" "$dir/lib" objdump "$x86_fma" "$x86_mul" || return 1
        ;;
    esac
}

# A Debian cross compiler for Linux on another processor, the tool run under
# qemu-user with that compiler's C library. The object code is checked for
# fused multiply-adds where the processor has them (fma is its pattern).
run_qemu() {
    local name=$1 triple=$2 processor=$3 qemu=$4 flags=$5 fma=$6 mul=$7 known=${8:-}
    local dir="$work/$name"
    need "$triple-g++" "$triple-gcc" "$triple-objdump" "$qemu"
    local sysroot
    sysroot=$(dirname "$(dirname "$("$triple-gcc" -print-file-name=libc.so.6)")")
    rm -rf "$dir"
    mkdir -p "$dir"
    configure_build "$dir" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$processor" \
        -DCMAKE_CXX_COMPILER="$triple-g++" -DCMAKE_CXX_FLAGS="$flags" \
        -DVARNOLO_BUILD_TESTS=OFF -DVARNOLO_BUILD_GOLDEN=ON || return 1
    build_targets "$dir" varnolo_linear varnolo_linear_portable varnolo_golden \
        varnolo_golden_portable || return 1
    check_tools "$name" "$dir" "" "$known" "$qemu" -L "$sysroot" || return 1
    if [ -n "$fma" ]; then
        check_probe "$name" "$triple-g++" "$triple-objdump" "$fma" "" || return 1
        check_archives "$name" "$dir/lib" "$triple-objdump" "$fma" "$mul" || return 1
    fi
}

# wine64 is the loader itself; Debian's wine package puts it on the path,
# wine64 alone leaves it in wine's library directory.
find_wine_tool() {
    if command -v "$1" >/dev/null; then
        command -v "$1"
    elif [ -x "/usr/lib/wine/$1" ]; then
        echo "/usr/lib/wine/$1"
    else
        echo "repro-matrix: $1 is missing (scripts/lib.sh lists the packages)" >&2
        return 1
    fi
}

# Wine sets a new prefix up on its first run; under a heavy load that first
# run has been seen to fail ("could not load kernel32.dll", status 53). So the
# prefix is set up before the checks, and from scratch again if that fails.
prepare_wine_prefix() {
    local name=$1 wine=$2 wineserver=$3 attempt
    for attempt in 1 2 3; do
        rm -rf "$WINEPREFIX"
        if "$wine" wineboot --init >/dev/null 2>&1 && "$wineserver" -w; then
            return 0
        fi
        echo "[$name] wine could not set up its prefix (attempt $attempt)"
        "$wineserver" -k 2>/dev/null || true
    done
    return 1
}

# Windows: mingw-w64 with its own C library linked in statically, the tool
# run under wine64 in a Wine prefix of its own.
run_mingw() {
    local name=$1 flags=$2
    local dir="$work/$name"
    need x86_64-w64-mingw32-g++-posix
    local wine wineserver
    wine=$(find_wine_tool wine64) || return 1
    wineserver=$(find_wine_tool wineserver) || wineserver=$(find_wine_tool wineserver64) || return 1
    rm -rf "$dir"
    mkdir -p "$dir"
    configure_build "$dir" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
        -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS=-static -DVARNOLO_BUILD_TESTS=OFF -DVARNOLO_BUILD_GOLDEN=ON ||
        return 1
    build_targets "$dir" varnolo_linear varnolo_linear_portable varnolo_golden \
        varnolo_golden_portable || return 1
    export WINEPREFIX="$dir/wineprefix" WINEDEBUG=-all
    prepare_wine_prefix "$name" "$wine" "$wineserver" || return 1
    local status=0
    check_tools "$name" "$dir" .exe mingw_differs "$wine" || status=1
    case "$flags" in
    *-march=native*) ;;
    *) check_both_products "$name" "$wine" "$dir/tools/golden/varnolo_golden_portable.exe" ||
           status=1 ;;
    esac
    "$wineserver" -k 2>/dev/null || true
    return "$status"
}

# WebAssembly: Debian's emscripten, whose tools need node to find the
# modules Debian installs, the tool run under node with the host's files.
# The tool holds the committed file and its own lines at once, more than
# emscripten's fixed 16 MiB heap: the heap may grow.
run_wasm() {
    local name=$1 flags=$2
    local dir="$work/$name"
    need emcmake emcc node
    export NODE_PATH=/usr/share/nodejs
    rm -rf "$dir"
    mkdir -p "$dir"
    emcmake cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DVARNOLO_BUILD_DEMO=OFF \
        -DVARNOLO_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1" -DVARNOLO_BUILD_TESTS=OFF \
        -DVARNOLO_BUILD_GOLDEN=ON >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
    build_targets "$dir" varnolo_linear varnolo_linear_portable varnolo_golden \
        varnolo_golden_portable || return 1
    # Without --no-experimental-fetch the loader fetch()es the .wasm file.
    check_tools "$name" "$dir" .js wasm_differs node --no-experimental-fetch || return 1
}

# A program that builds the library inside its own build, with flags that
# fuse everywhere they can: the library's target must keep its own bits, and
# the program's expressions of the library's operators (the golden tool's
# composed cases) the bits of those operators.
run_consumer() {
    local name=$1 compiler=$2 flags=$3
    local dir="$work/$name"
    need "$compiler"
    rm -rf "$dir"
    mkdir -p "$dir"
    cmake -S "$here/consumer" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER="$compiler" \
        -DCMAKE_CXX_FLAGS="$flags" -DVARNOLO_SOURCE_DIR="$src" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 || { tail -50 "$dir.build.log"; return 1; }
    check_golden "$name" "$golden" "" "$dir/consumer_golden" || return 1
    check_golden "$name portable" "$golden_portable" "" "$dir/consumer_golden_portable" || return 1
    check_archives "$name" "$dir/varnolo/lib" objdump "$x86_fma" "$x86_mul" || return 1
    check_no_fma_calls "$name" "$dir/consumer_golden" || return 1
}

# The headers' products are never a call to the C library's fma, and where
# the processor (-march=native) has FMA they are fused instructions.
check_no_fma_calls() {
    local name=$1 program=$2
    # grep -c reads all of its input: grep -q would stop the listing early,
    # and pipefail would count that as a failure.
    if [ "$(nm -u "$program" | grep -cwE 'fma(@.*)?')" -gt 0 ]; then
        echo "[$name] $(basename "$program") calls fma"
        return 1
    fi
    if grep -qw fma /proc/cpuinfo && [ "$(objdump -d "$program" | grep -cE "$x86_fma")" -eq 0 ]; then
        echo "[$name] $(basename "$program") holds no fused multiply-add"
        return 1
    fi
    echo "[$name] $(basename "$program"): fused products, no call to fma"
}

run_one() {
    case "$1" in
    gcc-O0) run_x86 "$1" g++ "-O0" ;;
    gcc-O2) run_x86 "$1" g++ "-O2" ;;
    gcc-O2-avx) run_x86 "$1" g++ "-O2 -mavx" ;;
    gcc-O3-native) run_x86 "$1" g++ "-O3 -march=native" ;;
    clang-O0) run_x86 "$1" clang++-14 "-O0" ;;
    clang-O2) run_x86 "$1" clang++-14 "-O2" ;;
    clang-O2-avx) run_x86 "$1" clang++-14 "-O2 -mavx" ;;
    clang-O3-native) run_x86 "$1" clang++-14 "-O3 -march=native" ;;
    aarch64-O2) run_qemu "$1" aarch64-linux-gnu aarch64 qemu-aarch64 "-O2" "$arm_fma" "$arm_mul" ;;
    aarch64-O3) run_qemu "$1" aarch64-linux-gnu aarch64 qemu-aarch64 "-O3" "$arm_fma" "$arm_mul" ;;
    riscv64-O3) run_qemu "$1" riscv64-linux-gnu riscv64 qemu-riscv64 "-O3" "$riscv_fma" "$riscv_mul" ;;
    ppc64le-O3) run_qemu "$1" powerpc64le-linux-gnu ppc64le qemu-ppc64le "-O3" "$ppc_fma" "$ppc_mul" ;;
    s390x-O3) run_qemu "$1" s390x-linux-gnu s390x qemu-s390x "-O3" "$s390x_fma" "$s390x_mul" ;;
    # Baseline i386 has no fused instruction.
    i386-sse2-O2) run_qemu "$1" i686-linux-gnu i686 qemu-i386 "-O2 -msse2 -mfpmath=sse" "" "" i386_differs ;;
    mingw-O2) run_mingw "$1" "-O2" ;;
    # Fused multiply-adds without the four-lane forms, and with AVX-512 here
    # the pair form of the 3x3 product.
    mingw-O2-native) run_mingw "$1" "-O2 -march=native" ;;
    wasm-O2) run_wasm "$1" "-O2" ;;
    consumer-O3-native) run_consumer "$1" g++ "-O3 -march=native -ffp-contract=fast" ;;
    consumer-O3-native-lto) run_consumer "$1" g++ "-O3 -march=native -ffp-contract=fast -flto=auto" ;;
    consumer-clang-O3-native) run_consumer "$1" clang++-14 "-O3 -march=native -ffp-contract=fast" ;;
    consumer-clang-O3-native-lto)
        run_consumer "$1" clang++-14 "-O3 -march=native -ffp-contract=fast -flto" ;;
    consumer-O3-native-contract-off) run_consumer "$1" g++ "-O3 -march=native -ffp-contract=off" ;;
    consumer-clang-O3-native-contract-off)
        run_consumer "$1" clang++-14 "-O3 -march=native -ffp-contract=off" ;;
    *) echo "repro-matrix: unknown configuration $1 (see --list)" >&2; return 2 ;;
    esac
}

# set -e does not apply inside a function called as a condition, so every
# check above ends in "|| return 1".
run_logged() {
    local config=$1 start outcome
    start=$(date +%s)
    if run_one "$config" >"$work/$config.log" 2>&1; then
        outcome="passed in $(( $(date +%s) - start )) s"
        touch "$work/$config.passed"
    else
        outcome=FAILED
    fi
    echo "[$config] $outcome" >>"$work/$config.log"
    report_progress "$config" "$outcome"
}

# One line as each configuration ends, so that a long run shows how far it is
# (the logs follow at the end); the lock keeps the count of parallel runs right.
report_progress() {
    (
        flock 9
        touch "$work/$1.finished"
        echo "repro-matrix: $(find "$work" -maxdepth 1 -name '*.finished' | wc -l) of" \
             "${#configs[@]} done: $1 $2, $(( $(date +%s) - start_all )) s so far"
    ) 9>>"$work/progress.lock"
}

# The script stops too: without the exit bash would go on to the next configuration.
trap 'kill $(jobs -p) 2>/dev/null || true; exit 130' INT TERM
running=0
rm -f "$work"/*.finished
for config in "${configs[@]}"; do
    rm -f "$work/$config.passed"
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_logged "$config" &
    running=$((running + 1))
done
wait
for config in "${configs[@]}"; do
    cat "$work/$config.log"
    [ -e "$work/$config.passed" ] || failures+=("$config")
done

if [ "$keep" -eq 0 ] && [ ${#failures[@]} -eq 0 ]; then
    rm -rf "$work"
fi
echo "reproducibility matrix: ${#configs[@]} configurations, ${#failures[@]} failed" \
     "(${failures[*]:-none}), $(( $(date +%s) - start_all )) s on $(nproc) cores"
[ ${#failures[@]} -eq 0 ]
