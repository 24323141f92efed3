#!/usr/bin/env bash
# Checks the portable zip for Windows that make package-windows builds: the files
# it holds, their line ends, that its programs need no DLL beyond those of Windows
# itself and carry their icon and version, and that they run from the unpacked
# folder under Wine, in a Wine prefix of its own that has nothing of the build in
# it: orvinder-cli shows an example, and the window starts on the examples and
# keeps its settings beside itself. Without the window (a build with
# ORVINDER_BUILD_APP=OFF) the zip holds orvinder-cli alone.
# Usage: windows-zip.sh BUILD_DIR
set -euo pipefail

build_dir=$(cd "${1:-build-windows}" && pwd)
checks=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$checks/../.." && pwd)
# shellcheck source=wine-window.sh
source "$checks/wine-window.sh"
on_virtual_display "$0" "$build_dir"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
if [ -z "$version" ]; then
    echo "FAIL: no project version found (configure $build_dir first)" >&2
    exit 1
fi
with_window=$(sed -n 's/^ORVINDER_BUILD_APP:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
name="orvinder-$version-windows-x64"
zip="$build_dir/$name.zip"
if [ ! -f "$zip" ]; then
    echo "FAIL: $zip is missing; make package-windows builds it" >&2
    exit 1
fi
echo "== $zip"

scratch="$build_dir/zip-check"
rm -rf "$scratch"
mkdir -p "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$zip")
folder="$scratch/unpacked/$name"

# One folder named as the zip is, with the programs, their documents and, with the
# window, the example databases.
if [ "$with_window" = ON ]; then
    expected=$(printf "$name/%s\n" LICENSE.txt Qt-LICENSE.txt README.txt SQLite-LICENSE.txt \
        examples/Heritage/control.ged examples/Parish/control.ged orvinder-cli.exe \
        orvinder-cli.html orvinder.exe orvinder.html orvinder.qch | LC_ALL=C sort)
    programs=(orvinder-cli.exe orvinder.exe)
else
    expected=$(printf "$name/%s\n" LICENSE.txt README.txt orvinder-cli.exe orvinder-cli.html)
    programs=(orvinder-cli.exe)
fi
actual=$(cd "$scratch/unpacked" && find . -mindepth 1 -not -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the zip holds:"$'\n'"$actual"

# The texts as Notepad reads them: each line ends with CR LF, and with the CRs taken
# out they are the README and the licence of the sources, and the licences that the
# Qt build put beside itself.
qt_folder=$(sed -n 's/^ORVINDER_WINDOWS_QT:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
pairs=(README.txt:README.md LICENSE.txt:LICENSE)
if [ "$with_window" = ON ]; then
    pairs+=("Qt-LICENSE.txt:$qt_folder/licences/Qt.txt" "SQLite-LICENSE.txt:$qt_folder/licences/SQLite.txt")
fi
for pair in "${pairs[@]}"; do
    text="$folder/${pair%%:*}"
    original=${pair#*:}
    [[ $original == /* ]] || original="$source_dir/$original"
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

# Where the licences of Qt and SQLite come from, and that they are theirs.
if [ "$with_window" = ON ]; then
    grep -q "Debian's source packages qt6-base" "$folder/Qt-LICENSE.txt" ||
        fail "Qt-LICENSE.txt does not say where Qt's source comes from"
    grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$folder/Qt-LICENSE.txt" ||
        fail "Qt-LICENSE.txt holds no LGPL"
    grep -q "Debian's source package sqlite3" "$folder/SQLite-LICENSE.txt" ||
        fail "SQLite-LICENSE.txt does not say where SQLite's source comes from"
    grep -q 'disclaims copyright' "$folder/SQLite-LICENSE.txt" ||
        fail "SQLite-LICENSE.txt holds no public-domain dedication"
    for database in Heritage Parish; do
        cmp -s "$folder/examples/$database/control.ged" "$source_dir/examples/$database/control.ged" ||
            fail "examples/$database is not the example of the sources"
    done
fi

# The manual pages, rendered by groff, of this version.
for program in "${programs[@]}"; do
    page=${program%.exe}
    html="$folder/$page.html"
    title=$(tr '[:lower:]' '[:upper:]' <<<"$page")
    [ -f "$html" ] || continue
    grep -q "<title>$title</title>" "$html" || fail "$page.html has no title"
    grep -qF "$version" "$html" || fail "$page.html does not name the version $version"
    grep -q '<h2>SYNOPSIS' "$html" || fail "$page.html has no synopsis"
done

# A Wine prefix made for the check alone, so that no DLL of the build or of MinGW
# can be found in it.
export WINEPREFIX="$scratch/wine-prefix" WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true' EXIT
new_wine_prefix

# Every DLL that a program imports is one that Windows has; the api-ms-win- names
# are sets of the system's functions that its loader resolves, not files.
system32="$WINEPREFIX/drive_c/windows/system32"
for program in "${programs[@]}"; do
    while read -r dll; do
        if [[ ${dll,,} != api-ms-win-* ]] && ! find "$system32" -maxdepth 1 -iname "$dll" | grep -q .; then
            fail "$program needs $dll, which Windows does not have"
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$folder/$program" | sed -n 's/^\s*DLL Name: //p')
done
# The window carries its icon and its version for Explorer.
if [ "$with_window" = ON ]; then
    resources=$(wrestool --list "$folder/orvinder.exe" 2>&1)
    grep -q -- '--type=14' <<<"$resources" || fail "orvinder.exe has no icon: $resources"
    grep -q -- '--type=16' <<<"$resources" || fail "orvinder.exe has no version: $resources"
    wrestool --extract --raw --type=16 "$folder/orvinder.exe" | tr -d '\0' |
        grep -aq "ProductVersion$version" ||
        fail "orvinder.exe's version information does not name $version"
fi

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

# The window from the unpacked folder, on the examples beside it: it keeps its
# settings beside itself, where Exit writes the window's place.
if [ "$with_window" = ON ]; then
    wine ./orvinder.exe examples/Heritage examples/Parish </dev/null >"$scratch/window.log" 2>&1 &
    if main=$(window_named "$MainWindowTitle"); then
        sleep 2
        click "$main" $ExitButtonAt
        wineserver -w
    else
        fail "the window from the zip did not appear"
    fi
    grep -q '^Left=' "$folder/orvinder.INI" 2>/dev/null ||
        fail "the window kept no settings beside itself"
    appdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Orvinder"
    [ ! -e "$appdata/orvinder.INI" ] || fail "the portable window wrote settings into $appdata"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of $zip failed" >&2
    exit 1
fi
echo "$zip: every check passed"
