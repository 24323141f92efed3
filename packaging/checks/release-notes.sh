#!/usr/bin/env bash
# The changelog's latest entry and the AppStream metadata's latest release name the
# project's version, on the same day: a new version needs both written.
# Usage: release-notes.sh VERSION CHANGELOG METAINFO
set -uo pipefail

version=$1 changelog=$2 metainfo=$3
failures=0

changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version) || exit 1
changelog_day=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F) || exit 1
# The first release listed is the latest.
release=$(grep -o -m 1 '<release [^>]*>' "$metainfo")
release_version=$(sed -n 's/.*version="\([^"]*\)".*/\1/p' <<<"$release")
release_day=$(sed -n 's/.*date="\([^"]*\)".*/\1/p' <<<"$release")

if [ "$changelog_version" != "$version" ]; then
    echo "FAIL: $changelog names version $changelog_version first, the project is $version" >&2
    failures=$((failures + 1))
fi
if [ "$release_version" != "$version" ]; then
    echo "FAIL: $metainfo names release ${release_version:-(none)} first, the project is $version" >&2
    failures=$((failures + 1))
fi
if [ "$release_day" != "$changelog_day" ]; then
    echo "FAIL: the release date ${release_day:-(none)} is not the changelog's $changelog_day" >&2
    failures=$((failures + 1))
fi
exit $((failures > 0))
