#!/usr/bin/env bash
# Compares the files under an installed root with the expected list: none missing,
# none more, and every program executable.
# Usage: compare-files.sh ROOT DESKTOP_ID WITH_WINDOW(yes|no)
set -euo pipefail

root=$1 id=$2 with_window=$3
checks=$(dirname "$0")

expected=$(bash "$checks/expected-files.sh" "$id" "$with_window" | LC_ALL=C sort)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
    echo "FAIL: the installed files differ from the expected ones (< missing, > more):" >&2
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | grep '^[<>]' >&2
    exit 1
fi
for program in "$root"/usr/bin/*; do
    if [ ! -x "$program" ]; then
        echo "FAIL: $program is not executable" >&2
        exit 1
    fi
done
