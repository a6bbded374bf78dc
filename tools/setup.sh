# SPDX-License-Identifier: MIT
# Installs the Debian packages the project needs, when any is missing.
# Sourced by ./run, ./test and ./bench.

# What the program needs to build and run, and to show itself on a virtual
# display when there is none (./run); then all that the tests, benchmarks and
# package checks need besides (./test).
QV_RUN_PACKAGES="cmake make g++ qt6-base-dev libgl-dev libicu-dev fonts-liberation \
xvfb xauth xdotool x11-utils imagemagick"
QV_PACKAGES="$QV_RUN_PACKAGES libgtest-dev libbenchmark-dev fonts-dejavu-core libx11-dev \
clang libclang-rt-14-dev desktop-file-utils dpkg-dev strace python3 appstream \
weston qt6-wayland at-spi2-core python3-pyatspi dbus orca speech-dispatcher lintian abigail-tools \
acl attr e2fsprogs doxygen qt6-documentation-tools qt6-tools-dev designer-qt6 qt6-translations-l10n \
openbox wmctrl clang-format libqt6sql6-sqlite"

# qv_install_packages [PACKAGES]: installs those of them that are missing (all
# of QV_PACKAGES when none are named).
qv_install_packages() {
    local missing=()
    for p in ${1:-$QV_PACKAGES}; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# qv_build DIR [CMAKE OPTION...] [-- BUILD OPTION...]
qv_build() {
    local dir="$1"; shift
    local configure=() build=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift
    build=("$@")
    cmake -S "$QV_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
    cmake --build "$dir" -j"$(nproc)" "${build[@]}"
}

# The sanitizer build: clang with AddressSanitizer, UndefinedBehaviorSanitizer,
# the tests and the fuzz targets. qv_build_sanitized DIR [-- BUILD OPTION...]
qv_build_sanitized() {
    local dir="$1"; shift
    qv_build "$dir" -DCMAKE_CXX_COMPILER=clang++ -DQV_BUILD_TESTS=ON -DQV_BUILD_FUZZ=ON "$@"
}

# Any sanitizer report fails the program; leaks of system libraries are
# suppressed by name in tools/lsan.supp.
qv_sanitizer_env() {
    export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$QV_ROOT/tools/lsan.supp:print_suppressions=0"
}
