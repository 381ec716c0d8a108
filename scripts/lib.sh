# Shared by the run and test commands: package set-up and a virtual X server.

# Debian packages needed to build and run the demo, and to pack it as a .deb
# (CPack's DEB generator runs `file` on what it packs).
DEMO_PACKAGES=(build-essential cmake ninja-build pkg-config file
               libglfw3-dev libglew-dev libgl1-mesa-dri libglx-mesa0
               xvfb xdotool x11-apps netpbm)
# Further packages the tests need.
TEST_PACKAGES=(git libgtest-dev libgmock-dev libx11-dev libxtst-dev dpkg-dev
               clang-format clang-tidy
               # the API reference, built without a warning
               doxygen
               # the check that the headers form every product through
               # linear_exact::product (clang-query)
               clang-tools-14
               libbenchmark-dev libglm-dev libeigen3-dev
               # the reproducibility matrix: a second compiler, cross compilers
               # (with their disassemblers) and the emulators they run under:
               # Linux on other processors under qemu-user, Windows under Wine,
               # WebAssembly under node
               clang-14 g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user
               g++-riscv64-linux-gnu g++-powerpc64le-linux-gnu g++-s390x-linux-gnu
               g++-i686-linux-gnu g++-mingw-w64-x86-64-posix wine64 emscripten nodejs
               # memcheck of the demo, and the fuzzing runtime
               valgrind libclang-rt-14-dev
               # the accuracy check of the library's own elementary functions
               libmpfr-dev
               # the loop benchmark's instruction counter
               python3)

# The options of the test builds, given on every configuration: the run
# command configures build/default without tests, and whatever it (or anyone)
# left in the cache must not drop a group of tests.
TEST_BUILD_OPTIONS=(-DVARNOLO_BUILD_DEMO=ON -DVARNOLO_BUILD_TESTS=ON -DVARNOLO_BUILD_GOLDEN=ON
                    -DVARNOLO_BUILD_BENCHMARKS=ON -DVARNOLO_INSTALL=ON -DVARNOLO_BUILD_FUZZERS=OFF)

# The test groups (CTest labels) each stage must hold; a group that
# registered no test fails the test command. The sanitizer stage leaves out
# what builds or runs something else (see its test preset).
DEFAULT_TEST_GROUPS=(lib accuracy golden matrix flags benchmarks package e2e valgrind opengl lint
                     startup readme tsan)
SANITIZE_TEST_GROUPS=(lib accuracy golden benchmarks e2e opengl startup)
FUZZ_TEST_GROUPS=(fuzz)

# Configures the default test build as the test command does.
configure_default_test_build() {
    cmake --preset default "${TEST_BUILD_OPTIONS[@]}"
}

# Fails, naming them, if any of the given groups has no test in the preset's
# test set (which includes the preset's own filters).
check_test_groups() {
    local preset=$1 group count missing=()
    shift
    for group in "$@"; do
        count=$(ctest --preset "$preset" -N -L "^${group}\$" | sed -n 's/^Total Tests: //p' || true)
        if [ "${count:-0}" -eq 0 ]; then
            missing+=("$group")
        fi
    done
    if [ ${#missing[@]} -ne 0 ]; then
        echo "The $preset test stage registered no tests labelled: ${missing[*]}" >&2
        return 1
    fi
    echo "The $preset test stage holds every group: $*"
}

# Installs those of the given packages that are missing, with sudo when not root.
install_missing_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Starts Xvfb on a free display, exports DISPLAY and sets XVFB_PID.
start_virtual_x_server() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local display
    read -r -t 20 display <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$display" ]; then
        echo "Could not start Xvfb" >&2
        kill "$XVFB_PID" 2>/dev/null || true
        return 1
    fi
    export DISPLAY=":$display"
    echo "Started a virtual X server on $DISPLAY"
}

stop_virtual_x_server() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}
