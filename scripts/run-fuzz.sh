#!/usr/bin/env bash
# Runs every fuzz target for a given time and prints libFuzzer's figures.
#   scripts/run-fuzz.sh BUILD_DIR SECONDS [PARALLEL [keep|fresh]]
# One target per folder of fuzz/corpus/, whose files are its seeds. With "keep"
# (the default) the inputs a run finds worth keeping go to BUILD_DIR/fuzz-corpus/
# and the next run starts from them; with "fresh" each run starts from the seeds
# alone and forgets what it found, so that it takes the same time however many
# inputs earlier runs kept. Crashes go to BUILD_DIR/fuzz-artifacts/. PARALLEL
# targets run at a time (default 1). Fails when any target fails: a crash, a
# leak, a sanitizer report, a failed check, an input that takes too long, or a
# target that is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:?build folder}"
seconds="${2:?seconds per target}"
parallel="${3:-1}"
corpus_mode="${4:-keep}"

logs="$build_dir/fuzz-logs"
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$logs" "$artifacts"
case "$corpus_mode" in
keep) corpora="$build_dir/fuzz-corpus" ;;
fresh)
    corpora="$(mktemp -d "${TMPDIR:-/tmp}/orvinder-fuzz-corpus.XXXXXX")"
    trap 'rm -rf "$corpora"' EXIT
    ;;
*)
    echo "unknown corpus mode $corpus_mode (keep or fresh)" >&2
    exit 2
    ;;
esac

targets=()
for seeds in fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
done

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"

run_one() {
    local name="$1"
    local program="$build_dir/fuzz/fuzz_$name"
    local corpus="$corpora/$name"
    mkdir -p "$corpus"
    if [ ! -x "$program" ]; then
        echo "missing fuzz target $program" >"$logs/$name.log"
        return 1
    fi
    # Lines are read and written one at a time, so short files reach every case of
    # the grammar at many more runs a second; a copy needs room for two databases.
    local max_len=16384
    local dict=fuzz/definitions.dict
    if [ "$name" = read_write ]; then
        max_len=4096
    elif [ "$name" = plan ]; then
        # A plan is JSON, not a definition file: its own words.
        max_len=4096
        dict=fuzz/plans.dict
    fi
    # New inputs go to the first folder only, so the seeds in the repository stay as they are.
    "$program" "$corpus" "fuzz/corpus/$name" \
        -max_total_time="$seconds" -print_final_stats=1 -timeout=60 -max_len="$max_len" \
        -dict="$dict" -artifact_prefix="$artifacts/$name-" \
        >"$logs/$name.log" 2>&1
}

declare -A status
pending=()
for name in "${targets[@]}"; do
    run_one "$name" &
    pending+=("$!:$name")
    if [ "${#pending[@]}" -ge "$parallel" ]; then
        entry="${pending[0]}"
        pending=("${pending[@]:1}")
        if wait "${entry%%:*}"; then status[${entry#*:}]=0; else status[${entry#*:}]=$?; fi
    fi
done
for entry in "${pending[@]}"; do
    if wait "${entry%%:*}"; then status[${entry#*:}]=0; else status[${entry#*:}]=$?; fi
done

failed=0
printf '%-12s %14s %10s %10s %8s  %s\n' target executions exec/s new-units rss-mb result
for name in "${targets[@]}"; do
    log="$logs/$name.log"
    figure() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
    if [ "${status[$name]}" -eq 0 ]; then
        result=passed
    else
        result="FAILED (exit ${status[$name]})"
        failed=1
    fi
    printf '%-12s %14s %10s %10s %8s  %s\n' "$name" "$(figure number_of_executed_units)" \
        "$(figure average_exec_per_sec)" "$(figure new_units_added)" "$(figure peak_rss_mb)" \
        "$result"
done
for name in "${targets[@]}"; do
    if [ "${status[$name]}" -ne 0 ]; then
        echo
        echo "=== $name failed; the end of $logs/$name.log:"
        tail -n 60 "$logs/$name.log"
    fi
done
exit "$failed"
