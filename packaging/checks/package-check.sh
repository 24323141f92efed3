#!/usr/bin/env bash
# Checks the built Debian package: its control fields, lintian (no errors and no
# hardening tags; other warnings and notes are listed), and what it installs, unpacked
# into a scratch root, the hardening of its programs among it.
# Usage: package-check.sh BUILD_DIR
set -euo pipefail

build_dir=${1:-build}
checks=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$checks/../.." && pwd)

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"
}
version=$(cache_value CMAKE_PROJECT_VERSION)
with_window=$( [ "$(cache_value ORVINDER_BUILD_APP)" = ON ] && echo yes || echo no)
id=$(sed -n 's/^set(ORVINDER_DESKTOP_ID \(.*\))$/\1/p' "$source_dir/CMakeLists.txt")
architecture=$(dpkg --print-architecture)
package="$build_dir/orvinder_${version}_${architecture}.deb"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if [ -z "$version" ] || [ -z "$id" ]; then
    echo "FAIL: no project version or desktop id found (configure $build_dir first)" >&2
    exit 1
fi
if [ ! -f "$package" ]; then
    echo "FAIL: $package is missing; make package builds it" >&2
    exit 1
fi
echo "== $package"

# The control fields that the build sets.
field() {
    dpkg-deb --field "$package" "$1"
}
[ "$(field Package)" = orvinder ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", not $version"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is \"$(field Architecture)\""
[ "$(field Section)" = utils ] || fail "Section is \"$(field Section)\", not utils"
depends=$(field Depends)
echo "Depends: $depends"
[[ $depends == *libc6* ]] || fail "Depends has no libc6, so dpkg-shlibdeps did not run"
if [ "$with_window" = yes ]; then
    for library in libqt6widgets6 libqt6help6 libqt6sql6-sqlite; do
        [[ $depends == *"$library"* ]] || fail "Depends lacks $library"
    done
fi

# lintian: errors fail the check; every other tag is shown for the record.
echo "== lintian"
lintian_output=$(lintian --display-info --pedantic --fail-on none "$package" 2>&1) || true
printf '%s\n' "$lintian_output" | grep -v '^$' || echo "(no tags)"
if grep -q '^E: ' <<<"$lintian_output"; then
    fail "lintian reports errors"
fi
if grep -q -e '^internal error' -e 'ERROR:' <<<"$lintian_output"; then
    fail "lintian did not run through"
fi
# Every program is built hardened, so not even a note of lintian's on it is let pass.
if grep -q '^[A-Z]: [^ ]*: hardening-' <<<"$lintian_output"; then
    fail "lintian reports hardening tags"
fi

# The unpacked package: every file in its place and nothing more.
echo "== unpacked"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$package" "$root"
(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
bash "$checks/compare-files.sh" "$root" "$id" "$with_window" || fail "unpacked files"

# The installed programs run from where the package puts them.
bash "$checks/version.sh" "orvinder-cli $version" "$root/usr/bin/orvinder-cli" --version ||
    fail "installed orvinder-cli --version"
bash "$checks/completion.sh" "$root/usr/share/bash-completion/completions/orvinder-cli" ||
    fail "installed completion"
if [ "$with_window" = yes ]; then
    QT_QPA_PLATFORM=offscreen bash "$checks/version.sh" "Orvinder $version" \
        "$root/usr/bin/orvinder" --version || fail "installed orvinder --version"
fi

# The installed programs carry Debian's hardening (cmake/ProjectOptions.cmake).
echo "== hardening"
compiler=$(cache_value CMAKE_CXX_COMPILER)
cf_protection=$( [ "$(cache_value OrvinderHasCfProtection)" = 1 ] && echo yes || echo no)
bash "$checks/hardening.sh" "$compiler" "$cf_protection" "$root/usr/bin/orvinder-cli" ||
    fail "orvinder-cli is not hardened"
if [ "$with_window" = yes ]; then
    bash "$checks/hardening.sh" "$compiler" "$cf_protection" "$root/usr/bin/orvinder" ||
        fail "orvinder is not hardened"
fi

if [ "$failures" -gt 0 ]; then
    echo "package check: $failures failure(s)" >&2
    exit 1
fi
echo "package check passed: $package"
