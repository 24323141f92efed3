#!/usr/bin/env bash
# orvinder-cli.exe writing to a console, under Wine: each run has a terminal of its
# own (script), so that standard output and error are Wine's console, which shows
# its text on the terminal in UTF-8. A folder name in UTF-8 and names of the
# definition file in the ANSI code page (Windows 1252 where the locale is C) must
# all show as they are meant. Bytes handed to the console as they are would be
# read in a code page of the console's: on Windows its OEM code page, where both
# show wrongly; under Wine the ANSI code page, where the folder name shows as "ZoÃ«".
# Usage: console-output.sh WINE ORVINDER-CLI.EXE   (WINEPREFIX as the tests have it)
set -euo pipefail

wine=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/Zoë"
printf '0 HEAD\r\n0 @Caf\xe9@ GROUP\r\n0 @Th\xc3\xa9@ GROUP\r\n' >"$work/Zoë/control.ged"
cd "$work"

# What the terminal shows of a run, on a terminal wide enough for every line: Wine
# draws the console with control sequences, of which a move to the right stands
# for spaces and the rest show nothing.
shown() {
    script -qec "stty cols 250; $(printf '%q ' "$wine" "$program" "$@")" /dev/null </dev/null |
        perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g'
}

failed=0
expect() {
    local what=$1 expected=$2 actual=$3
    if [ "$actual" != "$expected" ]; then
        printf 'FAIL: %s showed\n%s\nexpected\n%s\n' "$what" "$actual" "$expected" >&2
        failed=1
    fi
}

expect "show on the console" "$(printf '%s\n' 'Zoë' '  Groups' '    Café' '    Thé' \
    'Reports 0/20' 'Tables 0/20')" "$(shown show Zoë)"
# Wine shows the Unix folders on drive Z:.
folder="Z:$(printf '%s' "$work" | tr / '\\')\\Zoë"
expect "an error on the console" \
    "Error: Cannot open file $folder\\Missing: No such file or directory" \
    "$(shown show Zoë/Missing)"
exit $failed
