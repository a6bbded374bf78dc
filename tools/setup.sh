# Installs the Debian packages the project needs, when any is missing.
# Sourced by ./run, ./test and ./bench.

QV_PACKAGES="cmake make g++ qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev \
fonts-dejavu-core xvfb xauth xdotool x11-utils imagemagick libx11-dev"

qv_install_packages() {
    local missing=()
    for p in $QV_PACKAGES; do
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
