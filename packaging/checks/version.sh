#!/usr/bin/env bash
# Runs a program and checks that it succeeds and prints exactly two lines: the
# expected first line (its name and version) and the licence line under it.
# Usage: version.sh EXPECTED_FIRST_LINE PROGRAM ARGUMENT...
set -uo pipefail

licence='License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>'
expected="$1"$'\n'"$licence"$'\n'
shift
# The "." keeps the line end of the last line, which $(...) would drop.
output=$("$@" && printf .)
status=$?
output=${output%.}
if [ "$status" -ne 0 ] || [ "$output" != "$expected" ]; then
    echo "FAIL: $* printed \"$output\" (exit status $status), expected \"$expected\"" >&2
    exit 1
fi
