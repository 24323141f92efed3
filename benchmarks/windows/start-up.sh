#!/usr/bin/env bash
# The start-up figure of the Windows window: orvinder.exe on the two example
# databases against the bare Qt window (bare_window.exe) built with the same Qt,
# each started the same way under Wine on a virtual display, in a prefix of its own
# with one Wine server kept running, and timed from its start until its window is
# shown. Seven rounds take turns; each side's median is set against the other's.
# Usage: start-up.sh BUILD_DIR
set -euo pipefail

build_dir=$(cd "${1:-build-windows}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
source "$source_dir/packaging/checks/wine-window.sh"
on_virtual_display "$0" "$build_dir"

program="$build_dir/app/orvinder.exe"
bare="$build_dir/benchmarks/windows/bare_window.exe"
rounds=7
limit=1.5

scratch="$build_dir/start-up-figure"
rm -rf "$scratch"
mkdir -p "$scratch"
export WINEPREFIX="$scratch/wine-prefix" WINEDEBUG=-all
new_wine_prefix
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT

# Milliseconds from the start of Program (with its arguments) until a shown window
# has the title Pattern; the program is ended afterwards.
start_up() {
    local pattern=$1 started now pid
    shift
    started=$(date +%s%N)
    wine "$@" </dev/null >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; do
        now=$(date +%s%N)
        if [ $(((now - started) / 1000000)) -gt 60000 ]; then
            echo "error: no window $pattern within a minute" >&2
            exit 1
        fi
        sleep 0.01
    done
    now=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Until the window is gone, so that the next round does not find it.
    while xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; do sleep 0.05; done
    echo $(((now - started) / 1000000))
}
median() {
    printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"
}

# One round of each first, which Wine's first start of a program pays for alone.
start_up "$MainWindowTitle" "$program" "$source_dir/examples/Heritage" \
    "$source_dir/examples/Parish" >/dev/null
start_up '^Bare Qt window$' "$bare" >/dev/null
program_times=()
bare_times=()
for _ in $(seq "$rounds"); do
    program_times+=("$(start_up "$MainWindowTitle" "$program" "$source_dir/examples/Heritage" \
        "$source_dir/examples/Parish")")
    bare_times+=("$(start_up '^Bare Qt window$' "$bare")")
done
program_ms=$(median "${program_times[@]}")
bare_ms=$(median "${bare_times[@]}")
ratio=$(awk -v a="$program_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", a / b }')
met=$(awk -v r="$ratio" -v l="$limit" 'BEGIN { print (r <= l) ? "met" : "not met" }')
echo "The window for Windows under Wine (medians of $rounds rounds):"
printf '  %-46s %8s   at most %6s   %-7s %s\n' "orvinder.exe start-up / bare Qt window" "$ratio" \
    "$limit" "$met" "($program_ms ms against $bare_ms ms)"
