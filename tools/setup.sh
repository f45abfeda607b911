# Shared by ./run and ./test: installs what is missing, then configures and
# builds one build folder. Sourced, not run.

perkaroo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Installs the Debian packages given that are not installed yet.
install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            as_root=(sudo)
        else
            echo "perkaroo: these packages are missing and neither root nor sudo is available to install them: ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "perkaroo: installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build_packages=(g++ cmake ninja-build qt6-base-dev)

# Configures and builds into the given folder, with any further CMake options.
configure_and_build() {
    local folder="$1"
    shift
    cmake -S "$perkaroo_root" -B "$perkaroo_root/$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$perkaroo_root/$folder"
}
