# Shared by scripts/run and scripts/test: install what is missing, then build.
# shellcheck shell=bash

NITEIRU_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What building and running the program needs.
NITEIRU_RUN_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-wayland libgl-dev
    fonts-liberation2 fonts-ipafont-gothic
    libgtest-dev libbenchmark-dev
    qt6-l10n-tools qt6-tools-dev  # compile the catalogues of the program's own texts
    qt6-translations-l10n  # Qt's own texts (the file dialog's, the boxes' buttons) in Japanese
)

# What the tests need on top: an X server and a way to drive it and look at it
# (Xlib's headers for the screenshots), a window manager, a D-Bus session with
# the accessibility bus and a client of it, clang's fuzzing runtime, valgrind,
# and the desktop metadata validators.
NITEIRU_TEST_PACKAGES=(
    xvfb xauth xdotool libx11-dev openbox
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0
    orca speech-dispatcher speech-dispatcher-espeak-ng  # a screen reader that speaks
    clang-14 libclang-rt-14-dev
    desktop-file-utils appstream lintian dpkg-dev file
    weston  # a Wayland compositor
    clang-format git
    valgrind  # the picture file seeds replayed under memcheck
    libopencv-dev  # the search benchmark's peer only; the program never links it
)

niteiru_missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            printf '%s\n' "$package"
        fi
    done
}

# Installs with apt-get only what is missing; one update, and none when nothing is.
niteiru_install_missing() {
    local missing
    mapfile -t missing < <(niteiru_missing_packages "$@")
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if ((EUID != 0)); then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

niteiru_build() {
    local preset="$1"
    cmake --preset "$preset" -S "$NITEIRU_ROOT" >/dev/null
    cmake --build --preset "$preset"
}

# How to start programs built with ThreadSanitizer here, in NITEIRU_TSAN_LAUNCHER:
# nothing, or setarch -R. GCC 12's ThreadSanitizer expects the program and its
# libraries where its shadow memory leaves room for them; a kernel that spreads
# them wider at random (vm.mmap_rnd_bits above 28, as some newer kernels set)
# makes every such program fail at start with "unexpected memory mapping", and
# setarch -R starts it, and what it starts, without that randomisation.
# Returns 1, saying why, when neither way starts a small program built with it.
niteiru_thread_sanitizer_launcher() {
    local folder status=0
    folder="$(mktemp -d)"
    if ! printf 'int main() { return 0; }\n' |
        "${CXX:-c++}" -fsanitize=thread -x c++ - -o "$folder/probe"; then
        echo "A program cannot be built with ThreadSanitizer here." >&2
        status=1
    elif "$folder/probe" 2>/dev/null; then
        NITEIRU_TSAN_LAUNCHER=()
    elif setarch "$(uname -m)" -R "$folder/probe"; then
        NITEIRU_TSAN_LAUNCHER=(setarch "$(uname -m)" -R)
        echo "ThreadSanitizer runs without address space randomisation here" \
            "(vm.mmap_rnd_bits is $(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo unknown))."
    else
        echo "ThreadSanitizer cannot start a program here, not even without address space" \
            "randomisation (setarch -R); lowering vm.mmap_rnd_bits to 28 lets it." >&2
        status=1
    fi
    rm -rf "$folder"
    return "$status"
}
