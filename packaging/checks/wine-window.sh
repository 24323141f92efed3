# Helpers of the checks that use the Windows window under Wine on a virtual
# display; sourced, not run. A check first calls on_virtual_display "$0" "$@",
# which runs it again under xvfb-run unless it already has a display of its own.

on_virtual_display() {
    if [ -z "${ORVINDER_CHECK_DISPLAY:-}" ]; then
        exec env ORVINDER_CHECK_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x900x24" bash "$@"
    fi
}

# The id of the first shown window whose title matches Pattern, waiting up to 30 s.
window_named() {
    local id
    for _ in $(seq 60); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.5
    done
    return 1
}

# Clicks the window Id at X, Y of its client area.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 1
}

# Counts a failed check and says which; a check ends by looking at failures.
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Where the main window's buttons are, by its fixed layout at its first size.
readonly CopyButtonAt="268 180" SaveButtonAt="464 372" ExitButtonAt="461 428"
readonly MainWindowTitle='^Orvinder - Copy Definitions'

# Makes the Wine prefix $WINEPREFIX afresh and waits until its setting-up has ended.
# The TrueType fonts that Wine carries (Tahoma, the font of its dialogs, among them)
# go into its Fonts folder, as a Windows system has its own: without them Qt falls
# back to whatever font comes first.
new_wine_prefix() {
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wine wineboot --init </dev/null >/dev/null 2>&1
    wineserver -w
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}
