#!/usr/bin/env bash
# Checks the Windows installer that make package-windows builds, under Wine in a
# fresh prefix of its own: a silent install (/S) puts the programs into Program
# Files, the Start-menu entries in place and the uninstaller in the system's list
# of programs; the installed orvinder-cli shows an example; the installed window
# starts with its caption and, on Exit, keeps its settings in the user's
# application-data folder; a silent uninstall leaves nothing of it but those
# settings.
# Usage: windows-installer.sh BUILD_DIR
set -euo pipefail

build_dir=$(cd "${1:-build-windows}" && pwd)
checks=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$checks/../.." && pwd)
# shellcheck source=wine-window.sh
source "$checks/wine-window.sh"
on_virtual_display "$0" "$build_dir"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
setup="$build_dir/orvinder-$version-setup.exe"
if [ ! -f "$setup" ]; then
    echo "FAIL: $setup is missing; make package-windows builds it" >&2
    exit 1
fi
echo "== $setup"

scratch="$build_dir/installer-check"
rm -rf "$scratch"
mkdir -p "$scratch"
export WINEPREFIX="$scratch/wine-prefix" WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true' EXIT
new_wine_prefix

drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/Orvinder"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvinder"
settings="$drive_c/users/$(id -un)/AppData/Roaming/Orvinder"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvinder'
# Everything in the prefix but Wine's own, which changes as it runs, the user's
# settings, and the temporary folder, from which the uninstaller runs a copy of
# itself that the system clears away later: what an install may add and an
# uninstall must take away.
prefix_files() {
    local user
    user=$(id -un)
    (cd "$drive_c" && find . -path ./windows -prune -o -path "./users/$user/AppData" -prune \
        -o -path "./users/$user/Temp" -prune -o -print | LC_ALL=C sort)
}
before=$(prefix_files)

wine "$setup" /S </dev/null >"$scratch/install.log" 2>&1 || fail "the silent install failed"
wineserver -w
for file in orvinder.exe orvinder-cli.exe orvinder.qch orvinder.html orvinder-cli.html \
    README.txt LICENSE.txt Qt-LICENSE.txt SQLite-LICENSE.txt Uninstall.exe \
    examples/Heritage/control.ged examples/Parish/control.ged; do
    [ -f "$installed/$file" ] || fail "the install put no $file into Program Files\\Orvinder"
done
cmp -s "$installed/orvinder.qch" "$build_dir/app/orvinder.qch" ||
    fail "the installed help file is not the one built"
for entry in Orvinder "Orvinder Manual"; do
    [ -f "$start_menu/$entry.lnk" ] || fail "no Start-menu entry $entry"
done
registered=$(wine reg query "$uninstall_key" /reg:64 </dev/null 2>/dev/null | tr -d '\r') ||
    fail "no entry in the list of programs ($uninstall_key)"
grep -q "DisplayName.*Orvinder" <<<"$registered" || fail "the entry has no name: $registered"
grep -q "DisplayVersion.*$version" <<<"$registered" || fail "the entry has no version"
grep -qi 'UninstallString.*Uninstall.exe' <<<"$registered" || fail "the entry has no uninstaller"

# The installed programs, as the Start menu starts them.
cli='C:\Program Files\Orvinder\orvinder-cli.exe'
if shown=$(wine "$cli" show "$source_dir/examples/Parish" </dev/null 2>"$scratch/err"); then
    [ "$(printf '%s\n' "$shown" | head -n 1 | tr -d '\r')" = Parish ] ||
        fail "the installed orvinder-cli show printed:"$'\n'"$shown"
else
    fail "the installed orvinder-cli show failed: $(cat "$scratch/err")"
fi
wine 'C:\Program Files\Orvinder\orvinder.exe' </dev/null >"$scratch/window.log" 2>&1 &
if main=$(window_named "$MainWindowTitle"); then
    sleep 2
    click "$main" $ExitButtonAt
    wineserver -w
else
    fail "the installed window did not appear"
fi
[ -f "$settings/orvinder.INI" ] ||
    fail "the installed window kept no settings in the application-data folder"
[ ! -e "$installed/orvinder.INI" ] || fail "the installed window wrote settings into Program Files"

wine 'C:\Program Files\Orvinder\Uninstall.exe' /S </dev/null >"$scratch/uninstall.log" 2>&1 ||
    fail "the silent uninstall failed"
# The uninstaller runs on from a copy of itself: its end is the end of the session.
wineserver -w
after=$(prefix_files)
if [ "$after" != "$before" ]; then
    fail "the uninstall left behind:"$'\n'"$(comm -13 <(echo "$before") <(echo "$after"))"
fi
if wine reg query "$uninstall_key" /reg:64 </dev/null >/dev/null 2>&1; then
    fail "the entry in the list of programs is still there"
fi
[ -f "$settings/orvinder.INI" ] || fail "the uninstall took the user's settings away"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of $setup failed" >&2
    exit 1
fi
echo "$setup: every check passed"
