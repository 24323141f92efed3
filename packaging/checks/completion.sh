#!/usr/bin/env bash
# Completes orvinder-cli command lines through its bash completion, as the shell would.
# Usage: completion.sh COMPLETION_FILE [BASH_COMPLETION]
set -uo pipefail

completion_file=$1
bash_completion=${2:-/usr/share/bash-completion/bash_completion}

# shellcheck source=/dev/null
source "$bash_completion" || exit 1
# shellcheck source=/dev/null
source "$completion_file" || exit 1

# compopt works only while the shell itself runs a completion; here it records.
options=()
compopt() {
    local IFS=' '
    options+=("$*")
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Completes LINE as if the cursor stood at its end: the words split as readline
# splits them, at blanks and around "=", then the function that "complete" names.
complete_line() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    local spaced=${line//=/ = }
    read -ra COMP_WORDS <<<"$spaced"
    if [[ $line == *' ' || $line == *= ]]; then
        COMP_WORDS+=("")
    fi
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    options=()
    local function
    function=$(complete -p orvinder-cli | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$function" orvinder-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
}

# expect LINE WORD... : completing LINE offers exactly these words, in any order.
expect() {
    local line=$1
    shift
    complete_line "$line"
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
    want=$(printf '%s\n' "$@" | sort)
    if [[ $got != "$want" ]]; then
        fail "\"$line\": expected [$(echo $want)], got [$(echo $got)]"
    fi
}

expect_option() {
    local line=$1 option=$2
    if [[ " ${options[*]} " != *" $option "* ]]; then
        fail "\"$line\": expected compopt $option, got [${options[*]}]"
    fi
}

[[ $(complete -p orvinder-cli) == "complete -F _orvinder_cli orvinder-cli" ]] ||
    fail "completion not registered: $(complete -p orvinder-cli 2>&1)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/Heritage" "$scratch/Parish" "$scratch/My Databases"
touch "$scratch/notes.txt" "$scratch/control.ged"

# Commands.
expect "orvinder-cli " show copy compare diff apply history restore --help --version
expect "orvinder-cli a" apply
expect "orvinder-cli c" copy compare
expect "orvinder-cli d" diff
expect "orvinder-cli com" compare
expect "orvinder-cli --v" --version
expect "orvinder-cli --help "
expect "orvinder-cli --version -"

# show: one database folder, and --json.
expect "orvinder-cli show $scratch/" "$scratch/Heritage" "$scratch/Parish" "$scratch/My Databases"
expect_option "show folders" "-o filenames"
expect "orvinder-cli show $scratch/P" "$scratch/Parish"
expect "orvinder-cli show $scratch/Heritage "
expect "orvinder-cli show --" --json --
expect "orvinder-cli show --j" --json
expect "orvinder-cli show --json=" 
expect "orvinder-cli show -- $scratch/H" "$scratch/Heritage"

# copy: two database folders, then nodes; options anywhere, with their values.
expect "orvinder-cli copy $scratch/H" "$scratch/Heritage"
expect "orvinder-cli copy $scratch/Heritage $scratch/P" "$scratch/Parish"
expect "orvinder-cli copy --dry-run $scratch/Heritage $scratch/P" "$scratch/Parish"
expect "orvinder-cli copy --include=yes $scratch/H" "$scratch/Heritage"
expect "orvinder-cli copy $scratch/Heritage $scratch/Parish "
expect "orvinder-cli copy $scratch/Heritage $scratch/Parish Records/PERSON "
expect "orvinder-cli copy -" --include= --replace= --dry-run --diff --plan= --
expect "orvinder-cli copy a b Records/PERSON --" --include= --replace= --dry-run --diff --plan= --
expect "orvinder-cli copy a b Records/PERSON --in" --include=
expect_option "--in" "-o nospace"
expect "orvinder-cli copy a b Records/PERSON --d" --dry-run --diff
expect "orvinder-cli copy a b Records/PERSON --di" --diff
expect "orvinder-cli copy a b Records/PERSON --include=" ask yes no
expect "orvinder-cli copy --replace=" ask yes no
expect "orvinder-cli copy a b Records/PERSON --replace=y" yes
expect "orvinder-cli copy a b Records/PERSON --include=n" no
expect "orvinder-cli copy a b Records/PERSON --dry-run=" 
# compare: a source and one destination folder or more, --only with a list of statuses,
# and --json.
expect "orvinder-cli compare $scratch/H" "$scratch/Heritage"
expect "orvinder-cli compare $scratch/Heritage $scratch/P" "$scratch/Parish"
expect "orvinder-cli compare --json $scratch/Heritage $scratch/P" "$scratch/Parish"
expect "orvinder-cli compare $scratch/Heritage $scratch/Parish $scratch/H" "$scratch/Heritage"
expect "orvinder-cli compare $scratch/Heritage $scratch/Parish --json $scratch/M" \
    "$scratch/My Databases"
expect "orvinder-cli compare -" --only= --json --
expect "orvinder-cli compare a b --o" --only=
expect_option "--o" "-o nospace"
expect "orvinder-cli compare a b --only=" new same differs no-owner no-script
expect "orvinder-cli compare a b --only=n" new no-owner no-script
expect "orvinder-cli compare a b --only=no-s" no-script
expect "orvinder-cli compare a b --only=new,d" new,differs
expect "orvinder-cli compare a b --only=new,same," new,same,new new,same,same new,same,differs \
    new,same,no-owner new,same,no-script
expect "orvinder-cli compare -- --"

# diff: two database folders, then nodes; --json.
expect "orvinder-cli diff $scratch/H" "$scratch/Heritage"
expect "orvinder-cli diff --json $scratch/Heritage $scratch/P" "$scratch/Parish"
expect "orvinder-cli diff $scratch/Heritage $scratch/Parish "
expect "orvinder-cli diff -" --json --
expect "orvinder-cli diff a b Records/PERSON --j" --json
expect "orvinder-cli diff a b Records/PERSON --json="
expect "orvinder-cli diff -- $scratch/H" "$scratch/Heritage"

# apply: a plan, then any number of database folders.
expect "orvinder-cli apply -" --dry-run --diff --json --
expect "orvinder-cli apply plan.json $scratch/P" "$scratch/Parish"
expect "orvinder-cli apply plan.json $scratch/Heritage $scratch/P" "$scratch/Parish"
expect "orvinder-cli copy a b Records/PERSON --pl" --plan=
expect "orvinder-cli apply --json="

# history and restore: one database folder, then restore's number.
expect "orvinder-cli history -" --json --
expect "orvinder-cli restore -" --dry-run --diff --
expect "orvinder-cli restore $scratch/P" "$scratch/Parish"

# After "--" everything is an operand: folders, never options.
expect "orvinder-cli copy -- --"
expect "orvinder-cli copy -- $scratch/H" "$scratch/Heritage"
expect "orvinder-cli copy -- $scratch/Heritage --dry-run $scratch/P"

if ((failures > 0)); then
    echo "$failures completion case(s) failed" >&2
    exit 1
fi
echo "every completion case passed"
