#!/usr/bin/env bash
# Checks that the licence is told the same way everywhere: LICENSE is the GNU GPL
# version 3 as Debian carries it, the copyright file is in Debian's machine-readable
# form with every file under GPL-3.0+ but the AppStream metadata under CC0-1.0, and
# the AppStream metadata names the same licences. lintian checks the installed
# copyright file only when the package is built; this runs with every test.
# Usage: copyright.sh SOURCE_DIR DESKTOP_ID
set -uo pipefail

source_dir=$1
id=$2
copyright=$source_dir/packaging/copyright
metainfo=$source_dir/packaging/$id.metainfo.xml
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3; then
    fail "LICENSE is not the text of /usr/share/common-licenses/GPL-3"
fi

# One line per paragraph of the copyright file: its Files (or "-" for a paragraph
# without), its License name, whether the licence's text follows, and whether it has
# a Copyright field; then the problems found in its form.
paragraphs=$(awk '
    function finish() {
        if (seen) {
            print (files == "" ? "-" : files) "\t" licence "\t" (text ? "text" : "name") \
                "\t" (holder ? "copyright" : "-")
        }
        seen = 0; files = ""; licence = ""; text = 0; holder = 0; field = ""
    }
    NR == 1 && $0 != "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" {
        print "problem\tthe first line is not the Format line"
    }
    /^$/ { finish(); next }
    /^[ \t]/ {
        if (field == "License") { text = 1 }
        if (field == "") { print "problem\ta continuation line without a field: " $0 }
        next
    }
    /^[A-Za-z-]+:/ {
        seen = 1
        field = substr($0, 1, index($0, ":") - 1)
        value = substr($0, index($0, ":") + 1)
        sub(/^[ \t]+/, "", value)
        if (field == "Files") { files = value }
        if (field == "License") { licence = value }
        if (field == "Copyright") { holder = 1 }
        next
    }
    { print "problem\tneither a field nor a continuation: " $0 }
    END { finish() }
' "$copyright")

while IFS=$'\t' read -r files licence form holder; do
    case $files in
    problem) fail "$copyright: $licence" ;;
    -) ;;
    *)
        [ "$holder" = copyright ] || fail "$copyright: Files: $files has no Copyright"
        [ -n "$licence" ] || fail "$copyright: Files: $files has no License"
        if [ "$form" = name ] &&
            ! grep -q "^-	$licence	text	" <<<"$paragraphs"; then
            fail "$copyright: no paragraph gives the text of $licence (Files: $files)"
        fi
        ;;
    esac
done <<<"$paragraphs"

grep -q '^\*	GPL-3.0+	' <<<"$paragraphs" || fail "$copyright: Files: * is not under GPL-3.0+"
grep -q "^packaging/$id.metainfo.xml	CC0-1.0	" <<<"$paragraphs" ||
    fail "$copyright: the AppStream metadata is not under CC0-1.0"
grep -q '/usr/share/common-licenses/GPL-3"\?\.\?$' "$copyright" ||
    fail "$copyright: no pointer to /usr/share/common-licenses/GPL-3"

grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "$metainfo: project_license is not GPL-3.0-or-later"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" ||
    fail "$metainfo: metadata_license is not CC0-1.0"

[ "$failures" -eq 0 ]
