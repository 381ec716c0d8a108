# Shared by the run and test commands: package set-up and a virtual X server.

# Debian packages needed to build and run the demo.
DEMO_PACKAGES=(build-essential cmake ninja-build pkg-config
               libglfw3-dev libglew-dev libgl1-mesa-dri libglx-mesa0
               xvfb xdotool x11-apps netpbm)
# Further packages the tests need.
TEST_PACKAGES=(git libgtest-dev libgmock-dev libx11-dev libxtst-dev dpkg-dev file
               clang-format clang-tidy
               libbenchmark-dev libglm-dev libeigen3-dev
               # the reproducibility matrix: a second compiler, an aarch64
               # cross compiler and its disassembler, and the emulator it runs under
               clang-14 g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user
               # memcheck of the demo, and the fuzzing runtime
               valgrind libclang-rt-14-dev)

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
