#!/usr/bin/env bash
# Checks the zip of orvinder-cli for Windows that make package-windows builds: the
# files it holds, their line ends, that the program needs no DLL beyond those of
# Windows itself, and that it runs from the unpacked folder under Wine, in a Wine
# prefix of its own that has nothing of the build in it.
# Usage: windows-zip.sh BUILD_DIR
set -euo pipefail

build_dir=$(cd "${1:-build-windows}" && pwd)
checks=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$checks/../.." && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
if [ -z "$version" ]; then
    echo "FAIL: no project version found (configure $build_dir first)" >&2
    exit 1
fi
name="orvinder-cli-$version-windows-x64"
zip="$build_dir/$name.zip"
if [ ! -f "$zip" ]; then
    echo "FAIL: $zip is missing; make package-windows builds it" >&2
    exit 1
fi
echo "== $zip"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch="$build_dir/zip-check"
rm -rf "$scratch"
mkdir -p "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$zip")
folder="$scratch/unpacked/$name"

# One folder named as the zip is, with the program and its three documents.
expected=$(printf '%s\n' "$name/LICENSE.txt" "$name/README.txt" "$name/orvinder-cli.exe" \
    "$name/orvinder-cli.html")
actual=$(cd "$scratch/unpacked" && find . -mindepth 1 -not -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the zip holds:"$'\n'"$actual"

# The texts as Notepad reads them: each line ends with CR LF, and with the CRs taken
# out they are the README and the licence of the sources.
for pair in README.txt:README.md LICENSE.txt:LICENSE; do
    text="$folder/${pair%%:*}"
    original="$source_dir/${pair#*:}"
    [ -f "$text" ] || continue
    if ! perl -ne 'exit 1 unless /\r\n\z/' "$text"; then
        fail "$(basename "$text") has a line that does not end with CR LF"
    fi
    if ! cmp -s <(tr -d '\r' <"$text") "$original"; then
        fail "$(basename "$text") is not ${pair#*:} of the sources"
    fi
done
# The licence is the GNU General Public License, version 3, as published.
if [ -f /usr/share/common-licenses/GPL-3 ] &&
    ! cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3; then
    fail "LICENSE is not the text of /usr/share/common-licenses/GPL-3"
fi

# The manual page, rendered by groff, of this version.
html="$folder/orvinder-cli.html"
if [ -f "$html" ]; then
    grep -q '<title>ORVINDER-CLI</title>' "$html" || fail "orvinder-cli.html has no title"
    grep -qF "$version" "$html" || fail "orvinder-cli.html does not name the version $version"
    grep -q '<h2>SYNOPSIS' "$html" || fail "orvinder-cli.html has no synopsis"
fi

# A Wine prefix made for the check alone, so that no DLL of the build or of MinGW
# can be found in it.
export WINEPREFIX="$scratch/wine-prefix" WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
wine wineboot --init </dev/null >/dev/null 2>&1
wineserver -w

# Every DLL that the program imports is one that Windows has.
system32="$WINEPREFIX/drive_c/windows/system32"
program="$folder/orvinder-cli.exe"
while read -r dll; do
    if ! find "$system32" -maxdepth 1 -iname "$dll" | grep -q .; then
        fail "orvinder-cli.exe needs $dll, which Windows does not have"
    fi
done < <(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')

# The program runs from the unpacked folder: its version, and the tree of an
# example database (Wine reads the Unix path as one on drive Z:).
cd "$folder"
if version_output=$(wine ./orvinder-cli.exe --version </dev/null 2>&1); then
    first=$(printf '%s\n' "$version_output" | head -n 1 | tr -d '\r')
    [ "$first" = "orvinder-cli $version" ] || fail "--version printed \"$version_output\""
else
    fail "--version failed: $version_output"
fi
if shown=$(wine ./orvinder-cli.exe show "$source_dir/examples/Parish" </dev/null 2>"$scratch/err"); then
    lines=$(printf '%s\n' "$shown" | tr -d '\r')
    [ "$(printf '%s\n' "$lines" | head -n 1)" = Parish ] || fail "show printed:"$'\n'"$lines"
    printf '%s\n' "$lines" | grep -qx '    PERSON' || fail "show printed no record PERSON"
    printf '%s\n' "$lines" | tail -n 2 | tr '\n' ' ' | grep -Eqx 'Reports [0-9]+/20 Tables [0-9]+/20 ' ||
        fail "show did not end with the counts:"$'\n'"$lines"
    [ ! -s "$scratch/err" ] || fail "show wrote on standard error: $(cat "$scratch/err")"
else
    fail "show of examples/Parish failed: $(cat "$scratch/err")"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of $zip failed" >&2
    exit 1
fi
echo "$zip: every check passed"
