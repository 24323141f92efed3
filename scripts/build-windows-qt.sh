#!/usr/bin/env bash
# Builds the Qt that the window's Windows build links: Qt 6.4.2's base and its help
# library, static, for 64-bit Windows with MinGW-w64, from Debian's own source
# packages (with Debian's patches applied), and installs it into a folder of the
# user's cache that is reused by every later build. The folder's name carries a
# hash of this script, what it applies and the versions of the sources, so that a
# change of any of them builds a new Qt beside the old one.
#   scripts/build-windows-qt.sh [JOBS]      build it when it is missing
#   scripts/build-windows-qt.sh --prefix    only print the folder
# The first build takes about a quarter of an hour on two cores; once the folder is
# there, the script prints it and ends. Needs the deb-src entry and the packages
# that scripts/install-deps.sh installs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
patches="$here/qt-windows"
toolchain="$source_dir/cmake/MinGW-w64.cmake"
qt_version=6.4.2

fail() {
    echo "build-windows-qt: $*" >&2
    exit 1
}

# The newest version of a source package that the deb-src entries offer.
source_version() {
    local newest="" version
    while read -r version; do
        if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then
            newest=$version
        fi
    done < <(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p')
    [ -n "$newest" ] || fail "no source package $1: add a deb-src entry for bookworm and run" \
        "apt-get update (scripts/install-deps.sh does both)"
    echo "$newest"
}

base_version=$(source_version qt6-base)
tools_version=$(source_version qt6-tools)
sqlite_version=$(source_version sqlite3)
# The host's Qt tools (moc, rcc, uic, qhelpgenerator) build the target's Qt and
# the program, so both must be one version.
for version in "$base_version" "$tools_version"; do
    [[ $version == "$qt_version"[+~-]* ]] ||
        fail "the Qt sources are $version, not Qt $qt_version"
done
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
    fail "qt6-base-dev is not installed (scripts/install-deps.sh)"
[[ $host_version == "$qt_version"[+~-]* ]] ||
    fail "the host's Qt is $host_version, not Qt $qt_version"

key=$( (
    cat "$0" "$toolchain" "$patches"/*
    echo "qt6-base=$base_version qt6-tools=$tools_version sqlite3=$sqlite_version"
) | sha256sum | cut -c1-12)
cache=${ORVINDER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvinder}
prefix="$cache/qt-$qt_version-mingw-static-$key"

if [ "${1:-}" = --prefix ]; then
    echo "$prefix"
    exit 0
fi
jobs=${1:-$(nproc)}

if [ -f "$prefix/.complete" ]; then
    echo "Qt $qt_version for Windows: $prefix"
    exit 0
fi

started=$SECONDS
step() {
    printf '== [%3d s] %s\n' "$((SECONDS - started))" "$*"
}
# Runs a build step with its output in Log, printing a line at every tenth of
# ninja's count; on failure the end of the log is shown.
run_logged() {
    local name=$1 log=$2
    shift 2
    if ! "$@" 2>&1 | tee "$log" | awk -v name="$name" '
        match($0, /^\[[0-9]+\/[0-9]+\]/) {
            split(substr($0, 2, RLENGTH - 2), count, "/")
            tenth = int(count[1] * 10 / count[2])
            if (tenth > shown) {
                shown = tenth
                printf "   %s: %d%% (%d of %d)\n", name, tenth * 10, count[1], count[2]
                fflush()
            }
        }'; then
        echo "--- the end of $log:" >&2
        tail -n 40 "$log" >&2
        fail "$name failed"
    fi
}

echo "Building Qt $qt_version for Windows (MinGW-w64, static) into $prefix."
echo "The first build takes about a quarter of an hour on two cores; later builds reuse it."
echo "Sources: qt6-base $base_version, qt6-tools $tools_version, sqlite3 $sqlite_version."

work="$prefix.work"
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"

step "fetching and unpacking Debian's source packages"
apt-get source --download-only "qt6-base=$base_version" "qt6-tools=$tools_version" \
    "sqlite3=$sqlite_version" >fetch.log 2>&1 || {
    cat fetch.log >&2
    fail "apt-get source failed"
}
# dpkg-source -x applies Debian's patches.
dpkg-source -x qt6-base_*.dsc qtbase >unpack.log 2>&1
dpkg-source -x qt6-tools_*.dsc qttools >>unpack.log 2>&1
dpkg-source -x sqlite3_*.dsc sqlite >>unpack.log 2>&1
patch -d qttools -p1 --quiet <"$patches/help-without-network.patch"

# The +dfsg source has no SQLite of its own; Qt Help needs Qt's SQLite driver, built
# with full-text search (FTS5) for its search, from SQLite's single-file form.
step "making SQLite's single source file"
mkdir -p sqlite/build
(cd sqlite/build && ../configure --disable-tcl >configure.log 2>&1 &&
    make -j"$jobs" sqlite3.c >make.log 2>&1) || fail "making sqlite3.c failed (see $work/sqlite/build)"
mkdir -p qtbase/src/3rdparty/sqlite
cp sqlite/build/sqlite3.c sqlite/build/sqlite3.h qtbase/src/3rdparty/sqlite/

# Only what the window needs: no OpenGL (its dynamic loading stays on unless
# switched off by every name it has), no network, D-Bus, XML or printing, no
# tablet events (the source lacks wintab.h); the image, font and text libraries
# that Qt carries itself.
step "configuring qtbase"
mkdir -p build-qtbase
run_logged "qtbase configure" build-qtbase/configure.log \
    cmake -S qtbase -B build-qtbase -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=OFF \
    -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF \
    -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON
step "building qtbase"
run_logged qtbase build-qtbase/build.log cmake --build build-qtbase --parallel "$jobs"
step "installing qtbase"
run_logged "qtbase install" build-qtbase/install.log cmake --install build-qtbase

# The help library alone, built with the new Qt's own qt-cmake; qhelpgenerator
# stays the host's.
step "configuring the help library of qttools"
mkdir -p build-qttools
run_logged "qttools configure" build-qttools/configure.log \
    "$prefix/bin/qt-cmake" -S qttools -B build-qttools -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF \
    -DFEATURE_assistant=ON -DFEATURE_designer=OFF -DFEATURE_linguist=OFF \
    -DFEATURE_pixeltool=OFF -DFEATURE_distancefieldgenerator=OFF \
    -DFEATURE_qtattributionsscanner=OFF -DFEATURE_qtplugininfo=OFF -DFEATURE_qdbus=OFF \
    -DFEATURE_qtdiag=OFF -DFEATURE_clang=OFF
step "building the help library"
run_logged "qttools" build-qttools/build.log cmake --build build-qttools --parallel "$jobs"
step "installing the help library"
run_logged "qttools install" build-qttools/install.log cmake --install build-qttools

# A program that links what the window links, the platform, style and SQLite
# plug-ins among it, so that a Qt the window could not link is never kept.
step "linking a program against it"
mkdir -p smoke
cat >smoke/CMakeLists.txt <<'END'
cmake_minimum_required(VERSION 3.16)
project(smoke LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Widgets Help Sql Test)
qt_add_executable(smoke main.cpp)
target_link_libraries(smoke PRIVATE Qt6::Widgets Qt6::Help Qt6::Sql Qt6::Test)
qt_import_plugins(smoke INCLUDE Qt6::QOffscreenIntegrationPlugin)
END
cat >smoke/main.cpp <<'END'
#include <QApplication>
#include <QHelpEngineCore>
#include <QSqlDatabase>
#include <QWidget>
int main(int Count, char* Arguments[]) {
    QApplication Application(Count, Arguments);
    QHelpEngineCore Help(QStringLiteral("smoke.qhc"));
    QWidget Window;
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")) ? 0 : 1;
}
END
run_logged "the program against Qt" smoke/build.log sh -c \
    "'$prefix/bin/qt-cmake' -S smoke -B smoke/build -G Ninja && cmake --build smoke/build"

# The licences that travel with a program linked against this Qt, each headed by
# where its source comes from.
mkdir -p "$prefix/licences"
{
    echo "Orvinder's window is linked statically with Qt $qt_version (Qt Base, and the Qt Help"
    echo "library of Qt Tools), under the GNU Lesser General Public License, version 3, below;"
    echo "the GNU General Public License, version 3, that it builds on is LICENSE.txt. Its"
    echo "source is Debian's source packages qt6-base $base_version and qt6-tools"
    echo "$tools_version (\"apt-get source qt6-base qt6-tools\" on Debian 12), built by"
    echo "scripts/build-windows-qt.sh of Orvinder's source. The libraries that Qt carries in"
    echo "that source and links in with it (among them FreeType, HarfBuzz, libpng, zlib,"
    echo "PCRE2 and double-conversion) keep their own licences, which are in their folders"
    echo "under src/3rdparty/ of qt6-base. Portions of this software are copyright (C) The"
    echo "FreeType Project (https://freetype.org). All rights reserved."
    echo
    cat qtbase/LICENSES/LGPL-3.0-only.txt
} >"$prefix/licences/Qt.txt"
{
    echo "Qt's SQLite driver, with which Qt Help reads the help file, is linked in with SQLite"
    echo "$sqlite_version, which is in the public domain, as its authors say below. Its source is"
    echo "Debian's source package sqlite3 $sqlite_version (\"apt-get source sqlite3\" on Debian"
    echo "12)."
    echo
    cat sqlite/LICENSE.md
} >"$prefix/licences/SQLite.txt"

cd "$cache"
rm -rf "$work"
touch "$prefix/.complete"
step "done: Qt $qt_version for Windows in $prefix"
