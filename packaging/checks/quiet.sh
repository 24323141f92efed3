#!/usr/bin/env bash
# Runs a checker and fails when it fails or says anything at all: a warning is a failure.
# Usage: quiet.sh PROGRAM ARGUMENT...
set -uo pipefail

output=$("$@" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    printf '%s\n' "$output" >&2
    echo "FAIL: $* (exit status $status, $(printf '%s' "$output" | grep -c '') line(s) of output)" >&2
    exit 1
fi
