#!/usr/bin/env bash
# Runs the tests of the Windows build under Wine: in a Wine prefix of the build
# folder's own, made afresh for every run (a user's ~/.wine is never touched,
# and nothing an earlier run left behind is seen), with one wineserver kept
# running for the whole run and stopped at its end.
set -euo pipefail

build=${1:?usage: test-windows.sh BUILD_FOLDER [JOBS]}
jobs=${2:-2}

# The same prefix that the toolchain gives every test through its emulator.
WINEPREFIX="$(cd "$build" && pwd)/wine-prefix"
export WINEPREFIX WINEDEBUG=-all
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"

# The prefix is made in a session of its own, which is waited for to its end:
# the setting-up goes on in the background after wineboot returns, and a test
# started meanwhile can fail to start its child processes.
wine wineboot --init </dev/null >/dev/null 2>&1
wineserver -w

wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# The first Wine program of a session starts Wine's own background programs,
# which keep that program's standard output open until the session ends. Started
# here, away from the tests' output, they neither make a test wait for them nor
# stall the tests that run beside it.
wine wineboot </dev/null >/dev/null 2>&1
# Under load Wine now and then fails to start a test program at all (no output,
# not even the test runner's first line). A test that fails is therefore run once
# more; one that fails for a reason of its own fails both times and is reported.
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300 \
    --repeat until-pass:2
