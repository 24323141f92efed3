#!/usr/bin/env bash
# Runs a program and checks that it prints exactly one expected line and succeeds.
# Usage: version.sh EXPECTED_LINE PROGRAM ARGUMENT...
set -uo pipefail

expected=$1
shift
output=$("$@")
status=$?
if [ "$status" -ne 0 ] || [ "$output" != "$expected" ]; then
    echo "FAIL: $* printed \"$output\" (exit status $status), expected \"$expected\"" >&2
    exit 1
fi
