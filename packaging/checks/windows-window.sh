#!/usr/bin/env bash
# Uses orvinder.exe of the Windows build as a person would, under Wine on a virtual
# display: starts it on scratch copies of the two example databases, copies the
# group RESIDENCE (answering Yes to PLACE and COORDINATES), saves, and finds the
# back-up control.gbk and the new record type's data files; then opens help with
# F1 and finds the help window. Before all that, the source's chooser is opened and
# cancelled. Screenshots of each step go to BUILD_DIR/window-check/shots/; the
# program is ended with the check's Wine session.
# Usage: windows-window.sh BUILD_DIR
set -euo pipefail

build_dir=$(cd "${1:-build-windows}" && pwd)
checks=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$checks/../.." && pwd)

# shellcheck source=wine-window.sh
source "$checks/wine-window.sh"
on_virtual_display "$0" "$build_dir"

program="$build_dir/app/orvinder.exe"
scratch="$build_dir/window-check"
rm -rf "$scratch"
mkdir -p "$scratch/shots"
cp -R "$source_dir/examples/Heritage" "$source_dir/examples/Parish" "$scratch/"
parish="$scratch/Parish"

export WINEPREFIX="$scratch/wine-prefix" WINEDEBUG=-all
new_wine_prefix
trap 'wineserver -k 2>/dev/null || true' EXIT

shot() {
    import -window root "$scratch/shots/$1.png"
}
wine "$program" "$scratch/Heritage" "$parish" </dev/null >"$scratch/orvinder.log" 2>&1 &
disown
if ! main=$(window_named "$MainWindowTitle"); then
    shot no-window
    fail "the window did not appear"
    exit 1
fi
sleep 2
shot started

# The chooser of the source, with its drive box, looked at and cancelled.
click "$main" 131 20
if chooser=$(window_named '^Choose Database : source$'); then
    shot chooser
    xdotool windowfocus --sync "$chooser"
    xdotool key Escape
    sleep 1
else
    fail "Choose opened no chooser"
fi

# The group RESIDENCE found with the find field and selected with F8; Copy >> sits
# where the layout puts it, between the trees.
xdotool windowfocus --sync "$main"
xdotool key ctrl+f
xdotool type --delay 40 RESIDENCE
xdotool key F8
sleep 1
shot selected
click "$main" $CopyButtonAt
# Include PLACE? and Include COORDINATES?: Yes, the default button, each time.
for record in PLACE COORDINATES; do
    if question=$(window_named '^Confirm$'); then
        shot "include-$record"
        xdotool windowfocus --sync "$question"
        xdotool key Return
        sleep 1
    else
        fail "no question whether to include $record"
    fi
done
shot copied
click "$main" $SaveButtonAt
sleep 1
shot saved

[ -f "$parish/control.gbk" ] || fail "no back-up control.gbk after the save"
cmp -s "$parish/control.gbk" "$source_dir/examples/Parish/control.ged" ||
    fail "the back-up is not the definition file as it was"
grep -q '@RESIDENCE@ GROUP' "$parish/control.ged" || fail "control.ged has no group RESIDENCE"
for extension in dat ind spc; do
    [ -f "$parish/PLACE.$extension" ] || fail "no data file PLACE.$extension"
done

# F1 on the main window opens the help, with its contents, index and search.
xdotool windowfocus --sync "$main"
xdotool key F1
# Its caption names the page shown, then "Orvinder Help"; its index and search
# tabs are looked at too.
if help=$(window_named 'Orvinder Help$'); then
    sleep 2
    shot help
    click "$help" 112 51
    shot help-index
    click "$help" 173 51
    click "$help" 100 74
    xdotool type --delay 40 "back-up"
    xdotool key Return
    sleep 3
    shot help-search
else
    shot no-help
    fail "F1 opened no help window"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the window failed; screenshots in $scratch/shots" >&2
    exit 1
fi
echo "the window under Wine: every check passed (screenshots in $scratch/shots)"
