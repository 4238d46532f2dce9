# Shared by ./check and ./run, which source it from the repository's root.

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev qt6-qpa-plugins qt6-wayland
    fonts-dejavu-core fonts-dejavu-extra fonts-nanum
    libgtest-dev libgmock-dev libmodbus-dev libatspi2.0-dev
)

# What ./check --e2e needs besides: a display, a window manager, real input and the accessibility bus.
e2e_packages=(xvfb openbox xdotool x11-utils dbus-daemon at-spi2-core)

# Installs those of the project's packages, and of the ones named, that are missing.
install_packages() {
    if ! command -v apt-get >/dev/null; then
        echo "No apt-get here: assuming that the equivalents of these are installed: ${packages[*]} $*" >&2
        return
    fi
    local package missing=() as_root=()
    for package in "${packages[@]}" "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds with the named preset, "default" unless told otherwise.
build() {
    local preset=${1-default}
    cmake --preset "$preset" --log-level=WARNING
    cmake --build --preset "$preset"
}

# Lists the project's C++ files with the given endings, zero-terminated.
sources() {
    local ending
    for ending in "$@"; do
        find . \( -path './build*' -o -path './.*' \) -prune -o -name "*.$ending" -print0
    done
}
