#!/usr/bin/env bash
# Prints the files that an installed Orvinder has, one a line, relative to the root.
# Usage: expected-files.sh DESKTOP_ID WITH_WINDOW(yes|no)
set -euo pipefail

id=$1 with_window=$2

echo usr/bin/orvinder-cli
echo usr/share/bash-completion/completions/orvinder-cli
echo usr/share/doc/orvinder/changelog.gz
echo usr/share/doc/orvinder/copyright
echo usr/share/man/man1/orvinder-cli.1.gz
if [ "$with_window" = yes ]; then
    echo usr/bin/orvinder
    echo "usr/share/applications/$id.desktop"
    for size in 48 64 128; do
        echo "usr/share/icons/hicolor/${size}x$size/apps/$id.png"
    done
    echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
    echo "usr/share/metainfo/$id.metainfo.xml"
    echo usr/share/man/man1/orvinder.1.gz
    echo usr/share/orvinder/orvinder.qch
fi
