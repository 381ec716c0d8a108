#!/usr/bin/env bash
# Proof that the installed library serves programs outside the tree.
#
#   package_test.sh install            install the build into the shared test prefix
#   package_test.sh find-package FLAGS [portable]
#                                      build the consumer against it with CMake
#   package_test.sh pkg-config FLAGS [portable]
#                                      build the consumer against it with pkg-config
#   package_test.sh constants FLAGS    a program's globals copying the library's constants,
#                                      linked as main.o -lvarnolo_linear
#   package_test.sh namespace FLAGS [portable]
#                                      through pkg-config, a program with the global names and
#                                      one with VARNOLO_NO_GLOBAL_NAMES and Eigen's names
#   package_test.sh scene              a small 3D scene program built by g++ and clang++-14 at
#                                      four levels of optimisation: all eight print the same bits
# (with "portable" the consumer uses the portable library: Varnolo::linear_portable,
# varnolo-portable)
#   package_test.sh add-subdirectory   a project that add_subdirectory()s the source tree gets
#                                      the library alone and both include forms
#   package_test.sh deb                build the .deb with CPack and check what it holds
#   package_test.sh deb-system         install the .deb, use it, remove it (root only)
#
# The environment names the build (VARNOLO_BUILD_DIR), the consumer's sources
# (VARNOLO_CONSUMER_DIR), the source tree and the project that adds it
# (VARNOLO_SOURCE_DIR, VARNOLO_SUBDIRECTORY_DIR), the constants program (VARNOLO_CONSTANTS_SOURCE),
# the two namespace programs (VARNOLO_NAMESPACE_DIR),
# the scene program (VARNOLO_SCENE_SOURCE),
# where the fixtures keep the prefix and the .deb (VARNOLO_FIXTURE_DIR), the
# tools (VARNOLO_CMAKE, VARNOLO_CPACK, VARNOLO_GENERATOR, VARNOLO_MAKE_PROGRAM,
# VARNOLO_CXX), the package's version (VARNOLO_VERSION), the public headers'
# directories, separated by colons, whose files install under include/varnolo
# (VARNOLO_HEADER_DIRS), whether the demo was built (VARNOLO_DEMO)
# and the install directories under the prefix (VARNOLO_LIBDIR,
# VARNOLO_INCLUDEDIR, VARNOLO_CMAKEDIR, VARNOLO_PKGCONFIGDIR).
set -euo pipefail

readonly SKIPPED=77
readonly PREFIX="$VARNOLO_FIXTURE_DIR/prefix"
readonly DEB_DIR="$VARNOLO_FIXTURE_DIR/deb"
readonly WARNINGS="-Wall -Wextra -Wpedantic -Werror"
# The files every install holds, relative to the prefix, besides the demo.
PACKAGE_FILES=("$VARNOLO_LIBDIR/libvarnolo_linear.a" "$VARNOLO_LIBDIR/libvarnolo_linear_portable.a"
               "$VARNOLO_PKGCONFIGDIR/varnolo.pc" "$VARNOLO_PKGCONFIGDIR/varnolo-portable.pc"
               "$VARNOLO_CMAKEDIR/VarnoloConfig.cmake" "$VARNOLO_CMAKEDIR/VarnoloConfigVersion.cmake"
               "$VARNOLO_CMAKEDIR/VarnoloTargets.cmake")
# Each public header as "source directory:path under include/varnolo".
PUBLIC_HEADERS=()
IFS=: read -r -a HEADER_DIRS <<<"$VARNOLO_HEADER_DIRS"
for dir in "${HEADER_DIRS[@]}"; do
    while IFS= read -r header; do
        PUBLIC_HEADERS+=("$dir:$header")
        PACKAGE_FILES+=("$VARNOLO_INCLUDEDIR/varnolo/$header")
    done < <(find "$dir" -name '*.h' -printf '%P\n' | sort)
done
readonly PUBLIC_HEADERS PACKAGE_FILES

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A directory of this test's own, removed when it ends.
make_work_dir() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/varnolo-package.XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
}

# The CMake target and pkg-config name of the default or the portable library,
# and the consumer's expected output with it.
library_target() {
    if [ "${1:-}" = portable ]; then echo Varnolo::linear_portable; else echo Varnolo::linear; fi
}
library_pc() {
    if [ "${1:-}" = portable ]; then echo varnolo-portable; else echo varnolo; fi
}
expected_output() {
    if [ "${1:-}" = portable ]; then
        echo "$VARNOLO_CONSUMER_DIR/expected_output_portable.txt"
    else
        echo "$VARNOLO_CONSUMER_DIR/expected_output.txt"
    fi
}

# Runs a built consumer and compares its output with the expected text exactly.
check_consumer_output() {
    local binary=$1 expected
    expected=$(expected_output "${2:-}")
    "$binary" >"$WORK/output.txt"
    if ! diff -u "$expected" "$WORK/output.txt"; then
        fail "$binary printed other bits than expected (diff above: - expected, + printed)"
    fi
    echo "$binary printed the expected $(wc -l <"$WORK/output.txt") lines"
}

# Configures and builds the consumer with find_package; CMake's search is left
# to find the package (the caller points CMAKE_PREFIX_PATH at it, or not).
build_with_find_package() {
    local build=$1 flags=$2 expected_dir=$3 library=$4
    shift 4
    "$VARNOLO_CMAKE" -S "$VARNOLO_CONSUMER_DIR" -B "$build" -G "$VARNOLO_GENERATOR" \
        -DCMAKE_MAKE_PROGRAM="$VARNOLO_MAKE_PROGRAM" -DCMAKE_CXX_COMPILER="$VARNOLO_CXX" \
        -DCMAKE_CXX_FLAGS="$flags $WARNINGS" -DVARNOLO_CONSUMER_LIBRARY="$library" "$@" \
        >"$build.configure.log" 2>&1 \
        || { cat "$build.configure.log"; fail "the consumer's find_package configuration failed"; }
    local found
    found=$(sed -n 's/^Varnolo_DIR:PATH=//p' "$build/CMakeCache.txt")
    [ "$found" = "$expected_dir" ] || fail "find_package found Varnolo in '$found', not in '$expected_dir'"
    "$VARNOLO_CMAKE" --build "$build" >"$build.build.log" 2>&1 \
        || { cat "$build.build.log"; fail "the consumer did not build through find_package"; }
    echo "Built the consumer through find_package ($found, $library) with flags: $flags"
}

# Compiles and links the consumer with nothing but the flags pkg-config gives.
build_with_pkg_config() {
    local binary=$1 flags=$2 expected_prefix=$3 pc=$4
    local prefix
    prefix=$(realpath -m "$(pkg-config --variable=prefix "$pc")")
    [ "$prefix" = "$expected_prefix" ] || fail "pkg-config found $pc with prefix '$prefix', not '$expected_prefix'"
    local cflags libs
    cflags=$(pkg-config --cflags "$pc")
    libs=$(pkg-config --libs "$pc")
    # shellcheck disable=SC2086 # the flags are lists of words
    "$VARNOLO_CXX" -std=c++17 $flags $WARNINGS $cflags \
        "$VARNOLO_CONSUMER_DIR/main.cpp" "$VARNOLO_CONSUMER_DIR/four_dimensional.cpp" \
        $libs -o "$binary" || fail "the consumer did not build through pkg-config"
    echo "Built the consumer through pkg-config ($pc: $cflags $libs) with flags: $flags"
}

run_install() {
    rm -rf "$PREFIX"
    "$VARNOLO_CMAKE" --install "$VARNOLO_BUILD_DIR" --prefix "$PREFIX"

    local file header
    for file in "${PACKAGE_FILES[@]}"; do
        [ -f "$PREFIX/$file" ] || fail "$file is not installed"
    done
    for header in "${PUBLIC_HEADERS[@]}"; do
        cmp -s "${header%%:*}/${header#*:}" "$PREFIX/$VARNOLO_INCLUDEDIR/varnolo/${header#*:}" \
            || fail "public header ${header#*:} is not installed as it is in the sources"
    done
    [ "$(find "$PREFIX/$VARNOLO_INCLUDEDIR" -type f | wc -l)" -eq "${#PUBLIC_HEADERS[@]}" ] \
        || fail "the prefix holds headers that are not public: $(find "$PREFIX/$VARNOLO_INCLUDEDIR" -type f)"
    if [ "$VARNOLO_DEMO" = 1 ]; then
        [ -x "$PREFIX/bin/varnolo" ] || fail "the demo is not installed to bin/"
    fi
    # The consumer's own code keeps its own flags.
    if grep -q INTERFACE_COMPILE_OPTIONS "$PREFIX/$VARNOLO_CMAKEDIR"/VarnoloTargets*.cmake; then
        fail "a library target imposes compile options on its users"
    fi

    make_work_dir
    # 2.0.0 removed symbols of 1.x: a request for 1.x must not take it.
    check_version_request 2.0 1
    check_version_request 1.0 0
    check_version_request 1.9 0
    check_version_request 2.1 0
    check_version_request 3.0 0
    echo "Installed into $PREFIX"
}

# A find_package request for the given version must succeed (1) or not (0).
# Only the test prefix is searched: a Varnolo the machine has elsewhere (the
# README's /opt/varnolo) would answer a request that the prefix refuses.
check_version_request() {
    local request=$1 accepted=$2 project="$WORK/version-$1"
    mkdir -p "$project"
    cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.19)
project(VersionRequest NONE)
find_package(Varnolo $request CONFIG PATHS "$PREFIX" NO_DEFAULT_PATH)
file(WRITE "\${CMAKE_BINARY_DIR}/found" "\${Varnolo_FOUND}")
CMAKE
    "$VARNOLO_CMAKE" -S "$project" -B "$project/build" -DCMAKE_PREFIX_PATH="$PREFIX" >/dev/null 2>&1 \
        || fail "configuring a find_package request for $request failed"
    local found
    found=$(cat "$project/build/found")
    if [ "$accepted" = 1 ] && [ "$found" != 1 ]; then
        fail "find_package(Varnolo $request) does not accept version $VARNOLO_VERSION"
    elif [ "$accepted" = 0 ] && [ "$found" = 1 ]; then
        fail "find_package(Varnolo $request) accepts version $VARNOLO_VERSION"
    fi
}

run_find_package() {
    make_work_dir
    build_with_find_package "$WORK/build" "$1" "$PREFIX/$VARNOLO_CMAKEDIR" "$(library_target "${2:-}")" \
        -DCMAKE_PREFIX_PATH="$PREFIX"
    check_consumer_output "$WORK/build/varnolo_consumer" "${2:-}"
}

run_pkg_config() {
    make_work_dir
    # Only the test prefix is searched, whatever else the machine has installed.
    PKG_CONFIG_LIBDIR="$PREFIX/$VARNOLO_PKGCONFIGDIR" \
        build_with_pkg_config "$WORK/consumer" "$1" "$PREFIX" "$(library_pc "${2:-}")"
    check_consumer_output "$WORK/consumer" "${2:-}"
}

# The usual link order, the program's object before the library: its globals
# copy the library's constants before the library's own initialisation runs.
run_constants() {
    local flags=$1
    make_work_dir
    # shellcheck disable=SC2086 # the flags are lists of words
    "$VARNOLO_CXX" -std=c++17 $flags $WARNINGS -I"$PREFIX/$VARNOLO_INCLUDEDIR/varnolo" \
        -c "$VARNOLO_CONSTANTS_SOURCE" -o "$WORK/main.o" || fail "the constants program did not compile"
    "$VARNOLO_CXX" "$WORK/main.o" -L"$PREFIX/$VARNOLO_LIBDIR" -lvarnolo_linear -o "$WORK/constants" \
        || fail "the constants program did not link"
    "$WORK/constants" || fail "globals copied from the library's constants before main had other values (above)"
}

# Each program checks itself and says so; one of them uses Eigen, whose own
# warnings are not the library's concern.
run_namespace() {
    local flags=$1 pc program cflags libs eigen
    pc=$(library_pc "${2:-}")
    make_work_dir
    cflags=$(PKG_CONFIG_LIBDIR="$PREFIX/$VARNOLO_PKGCONFIGDIR" pkg-config --cflags "$pc")
    libs=$(PKG_CONFIG_LIBDIR="$PREFIX/$VARNOLO_PKGCONFIGDIR" pkg-config --libs "$pc")
    eigen=$(pkg-config --cflags-only-I eigen3 | sed 's/-I/-isystem /g')
    for program in global_names namespace_only; do
        # shellcheck disable=SC2086 # the flags are lists of words
        "$VARNOLO_CXX" -std=c++17 $flags $WARNINGS -Wshadow $cflags $eigen \
            "$VARNOLO_NAMESPACE_DIR/$program.cpp" $libs -o "$WORK/$program" \
            || fail "the $program program did not build"
        "$WORK/$program" || fail "the $program program found other names than it meant (above)"
    done
}

# The scene's builds, "compiler|flags": the first is the reference.
readonly SCENE_BUILDS=("g++|-O0" "g++|-O2" "g++|-O3 -march=native"
                       "g++|-O3 -march=native -ffp-contract=fast"
                       "clang++-14|-O0" "clang++-14|-O2" "clang++-14|-O3 -march=native"
                       "clang++-14|-O3 -march=native -ffp-contract=fast")

# The values of a scene output, one a line, each as "<line>:<field> <bits>".
scene_values() {
    awk '{ sub(/^[^:]*:/, ""); for (i = 1; i <= NF; i++) print NR ":" i, $i }' "$1"
}

# The scene program built in every way of SCENE_BUILDS against the installed
# library (the eight compiles run at once); each build must print exactly the
# values of the first.
run_scene() {
    make_work_dir
    local include="$PREFIX/$VARNOLO_INCLUDEDIR/varnolo" libdir="$PREFIX/$VARNOLO_LIBDIR"
    local i cxx flags pids=()
    for i in "${!SCENE_BUILDS[@]}"; do
        cxx=${SCENE_BUILDS[$i]%%|*}
        flags=${SCENE_BUILDS[$i]#*|}
        command -v "$cxx" >/dev/null || fail "$cxx is missing (scripts/lib.sh lists the packages)"
        # shellcheck disable=SC2086 # the flags are lists of words
        "$cxx" -std=c++17 $flags $WARNINGS -I"$include" "$VARNOLO_SCENE_SOURCE" -L"$libdir" \
            -lvarnolo_linear -o "$WORK/scene$i" >"$WORK/build$i.log" 2>&1 &
        pids+=($!)
    done
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || { cat "$WORK/build$i.log"; fail "the scene did not build: ${SCENE_BUILDS[$i]}"; }
    done
    for i in "${!SCENE_BUILDS[@]}"; do
        "$WORK/scene$i" >"$WORK/scene$i.txt" || fail "the scene built with ${SCENE_BUILDS[$i]} failed"
        scene_values "$WORK/scene$i.txt" >"$WORK/values$i.txt"
    done
    local total differing failed=0
    total=$(wc -l <"$WORK/values0.txt")
    [ "$total" -gt 0 ] || fail "the scene printed no values"
    for i in "${!SCENE_BUILDS[@]}"; do
        differing=$(diff "$WORK/values0.txt" "$WORK/values$i.txt" | grep -c '^>' || true)
        echo "${SCENE_BUILDS[$i]}: $differing of $total values differ from ${SCENE_BUILDS[0]}"
        if [ "$differing" -ne 0 ] || [ "$(wc -l <"$WORK/values$i.txt")" -ne "$total" ]; then
            diff "$WORK/scene0.txt" "$WORK/scene$i.txt" | head -6 || true
            failed=1
        fi
    done
    [ "$failed" -eq 0 ] || fail "the scene printed other bits in some builds (above)"
    echo "All ${#SCENE_BUILDS[@]} builds of the scene printed the same $total values"
}

# Configured as a project of its own, which fails if the demo or the tests are
# among its targets; only its main.cpp is compiled, which includes the headers
# as <linearr3.h> and <varnolo/linearr4.h> (the library need not be built).
run_add_subdirectory() {
    make_work_dir
    local build="$WORK/build"
    "$VARNOLO_CMAKE" -S "$VARNOLO_SUBDIRECTORY_DIR" -B "$build" -G Ninja \
        -DCMAKE_MAKE_PROGRAM="$VARNOLO_MAKE_PROGRAM" -DCMAKE_CXX_COMPILER="$VARNOLO_CXX" \
        -DCMAKE_CXX_FLAGS="$WARNINGS" -DVARNOLO_SOURCE_DIR="$VARNOLO_SOURCE_DIR" \
        >"$build.configure.log" 2>&1 \
        || { cat "$build.configure.log"; fail "the project adding the source tree did not configure"; }
    "$VARNOLO_CMAKE" --build "$build" --target CMakeFiles/app.dir/main.cpp.o >"$build.build.log" 2>&1 \
        || { cat "$build.build.log"; fail "the project's code did not compile against the source tree's headers"; }
    echo "add_subdirectory() gave the library alone, and both include forms compiled"
}

deb_file() {
    local debs=("$DEB_DIR"/*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "expected one .deb in $DEB_DIR, found: ${debs[*]}"
    fi
    echo "${debs[0]}"
}

run_deb() {
    rm -rf "$DEB_DIR"
    mkdir -p "$DEB_DIR"
    # cpack must leave the manifest of `cmake --install` alone: after
    # `sudo cmake --install` it is root's, and writing it would fail.
    local manifest="$VARNOLO_BUILD_DIR/install_manifest.txt" before=absent after=absent
    [ ! -e "$manifest" ] || before=$(stat -c '%Y %s' "$manifest"; md5sum <"$manifest")
    # Inside its own directory, so that nothing of the build tree is written to.
    "$VARNOLO_CPACK" --config "$VARNOLO_BUILD_DIR/CPackConfig.cmake" -G DEB -B "$DEB_DIR"
    [ ! -e "$manifest" ] || after=$(stat -c '%Y %s' "$manifest"; md5sum <"$manifest")
    [ "$before" = "$after" ] || fail "cpack wrote $manifest, which a root-owned install leaves unwritable"
    rm -rf "$DEB_DIR/_CPack_Packages"
    local deb
    deb=$(deb_file)
    dpkg-deb --info "$deb"

    [ "$(dpkg-deb --field "$deb" Package)" = varnolo ] || fail "the package is not called varnolo"
    [ "$(dpkg-deb --field "$deb" Version)" = "$VARNOLO_VERSION" ] \
        || fail "the package's version is $(dpkg-deb --field "$deb" Version), not $VARNOLO_VERSION"
    [ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "the package names no maintainer"
    [ -n "$(dpkg-deb --field "$deb" Description)" ] || fail "the package has no description"
    if [ "$VARNOLO_DEMO" = 1 ]; then
        local depends
        depends=$(dpkg-deb --field "$deb" Depends)
        grep -Eq '(^|, )libglfw3( |,|$)' <<<"$depends" || fail "no dependency on GLFW's runtime package: $depends"
        grep -Eq '(^|, )libglew[0-9.]+( |,|$)' <<<"$depends" || fail "no dependency on GLEW's runtime package: $depends"
    fi

    local contents expected=() path
    contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
    for path in "${PACKAGE_FILES[@]}"; do
        expected+=("./usr/$path")
    done
    if [ "$VARNOLO_DEMO" = 1 ]; then
        expected+=(./usr/bin/varnolo)
    fi
    for path in "${expected[@]}"; do
        grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
    done
    echo "Built $deb"
}

# Installs the .deb on this machine, runs what it installed and removes it.
run_deb_system() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "Installing the .deb needs root: skipped"
        exit "$SKIPPED"
    fi
    if dpkg-query -W -f='${Status}' varnolo 2>/dev/null | grep -q "install ok installed"; then
        echo "A varnolo package is installed already; it is left alone: skipped"
        exit "$SKIPPED"
    fi
    local deb file
    deb=$(deb_file)
    make_work_dir
    # apt fetches local files as its own unprivileged user.
    chmod 755 "$WORK"
    cp "$deb" "$WORK/"
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
    trap '"${apt[@]}" remove -y varnolo >/dev/null 2>&1 || true; rm -rf "$WORK"' EXIT
    "${apt[@]}" install -y --no-install-recommends "$WORK/$(basename "$deb")"

    if [ "$VARNOLO_DEMO" = 1 ]; then
        local status=0
        env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/varnolo >"$WORK/demo.out" 2>"$WORK/demo.err" || status=$?
        [ "$status" -eq 255 ] || fail "/usr/bin/varnolo without a display exited with $status, not 255"
        [ "$(cat "$WORK/demo.out")" = "Failed to create GLFW window!" ] \
            || fail "/usr/bin/varnolo without a display printed: $(cat "$WORK/demo.out")"
        echo "/usr/bin/varnolo without a display: status 255, \"$(cat "$WORK/demo.out")\", on standard error:"
        cat "$WORK/demo.err"
        echo
    fi

    build_with_find_package "$WORK/cmake-build" "-O3 -march=native -ffp-contract=fast" "/usr/$VARNOLO_CMAKEDIR" \
        Varnolo::linear
    check_consumer_output "$WORK/cmake-build/varnolo_consumer"
    build_with_find_package "$WORK/cmake-portable" "-O3 -march=native -ffp-contract=fast" \
        "/usr/$VARNOLO_CMAKEDIR" Varnolo::linear_portable
    check_consumer_output "$WORK/cmake-portable/varnolo_consumer" portable
    (
        unset PKG_CONFIG_PATH PKG_CONFIG_LIBDIR
        build_with_pkg_config "$WORK/pkg-consumer" -O2 /usr varnolo
        build_with_pkg_config "$WORK/pkg-portable" -O2 /usr varnolo-portable
    )
    check_consumer_output "$WORK/pkg-consumer"
    check_consumer_output "$WORK/pkg-portable" portable

    "${apt[@]}" remove -y varnolo
    trap 'rm -rf "$WORK"' EXIT
    if dpkg-query -W -f='${Status}' varnolo 2>/dev/null | grep -q "install ok installed"; then
        fail "varnolo is still installed after apt-get remove"
    fi
    for file in "${PACKAGE_FILES[@]}"; do
        [ ! -e "/usr/$file" ] || fail "/usr/$file is left after removing the package"
    done
    echo "Installed, used and removed $(basename "$deb")"
}

case "${1:-}" in
    install) run_install ;;
    find-package) run_find_package "$2" "${3:-}" ;;
    pkg-config) run_pkg_config "$2" "${3:-}" ;;
    constants) run_constants "$2" ;;
    namespace) run_namespace "$2" "${3:-}" ;;
    scene) run_scene ;;
    add-subdirectory) run_add_subdirectory ;;
    deb) run_deb ;;
    deb-system) run_deb_system ;;
    *) fail "unknown mode '${1:-}'" ;;
esac
