#!/usr/bin/env bash
# Starts the window on scratch copies of the example databases.
set -euo pipefail
build_dir="${1:-build}"
program="$build_dir/app/orvinder"
demo_dir="$build_dir/demo"

if [ ! -x "$program" ]; then
    echo "The window is not there yet: $program was not built."
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: set DISPLAY (or WAYLAND_DISPLAY) to start the window, or try"
    echo "  xvfb-run make run"
    exit 1
fi
if [ ! -d "$demo_dir" ]; then
    mkdir -p "$demo_dir"
    cp -R examples/. "$demo_dir/"
    echo "Example databases copied to $demo_dir"
fi
exec "$program" "$demo_dir/Heritage" "$demo_dir/Parish"
