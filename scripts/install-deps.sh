#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing,
# and makes Debian's source packages known to apt (a deb-src entry for bookworm),
# from which scripts/build-windows-qt.sh builds the Qt of the Windows build.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev  # the --json output of orvinder-cli
    libdtl-dev  # the diff algorithm behind the differences of one entry (differences/)
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools
    qt6-qpa-plugins libgl-dev
    libqt6sql6-sqlite  # Qt Help reads help files through the SQLite driver
    # The installed files, the Debian package and their checks
    librsvg2-bin desktop-file-utils appstream groff-base bash-completion
    dpkg-dev file lintian
    devscripts  # hardening-check: the installed programs carry the hardening
    g++-mingw-w64-x86-64 wine wine64 googletest  # make test-windows
    bsdutils  # script: a terminal for the console output under Wine
    # The Qt of the Windows build, from Debian's source packages: their unpacking and
    # patches, and SQLite's single source file, which its Tcl scripts make
    dpkg-dev patch tcl8.6
    icoutils  # the icon of orvinder.exe, and the check of its resources
    groff  # make package-windows: the manual pages as HTML
    nsis  # make package-windows: the installer
    # The window under Wine on a virtual display, driven as a user would, with
    # screenshots; fonts for Wine's dialogs and for the offscreen window tests
    xvfb xauth xdotool imagemagick fonts-wine fonts-dejavu-core
    clang-14 libclang-rt-14-dev  # the fuzz targets: libFuzzer and the sanitizers
    # make bench: the peak memory of orvinder-cli show, the threads that it and
    # compare start, and GNU diff, which compare is measured against
    time strace diffutils
)

if [ "$(id -u)" -eq 0 ]; then
    run_as_root=()
elif command -v sudo >/dev/null 2>&1; then
    run_as_root=(sudo)
else
    run_as_root=(false)
fi

# Debian's source packages for bookworm, unless apt knows them already.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base$'; then
    echo "Adding a deb-src entry for bookworm (Debian's source packages)"
    if [ "${run_as_root[*]}" = false ]; then
        echo "error: apt knows no source packages, and neither root nor sudo is available" >&2
        exit 1
    fi
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
        "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
        "${run_as_root[@]}" tee /etc/apt/sources.list.d/orvinder-deb-src.sources >/dev/null
    "${run_as_root[@]}" apt-get update
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "${run_as_root[*]}" = false ]; then
    echo "error: packages are missing (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update
"${run_as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
