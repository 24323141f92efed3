#!/usr/bin/env bash
# Installs the build into a scratch prefix and compares its files with the expected ones.
# Usage: install-layout.sh CMAKE BUILD_DIR DESKTOP_ID WITH_WINDOW(yes|no)
set -euo pipefail

cmake=$1 build_dir=$2 id=$3 with_window=$4
checks=$(dirname "$0")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

"$cmake" --install "$build_dir" --prefix "$root/usr" >/dev/null
bash "$checks/compare-files.sh" "$root" "$id" "$with_window"
