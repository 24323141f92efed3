#!/usr/bin/env bash
# Checks with hardening-check that a program carries Debian's hardening; where the
# system's C start files make the control-flow mark impossible, the program's own
# code is looked at for it instead.
# Usage: hardening.sh CXX_COMPILER CF_PROTECTION(yes|no) PROGRAM [HARDENING_CHECK_OPTION...]
set -euo pipefail

compiler=$1 cf_protection=$2 program=$3
shift 3
options=("$@")

# The linker marks a program as protected against jumps to anywhere (IBT, SHSTK)
# only when every object in it is marked, the C library's start files among them.
# Debian 12's are not, so no program linked there carries the mark, whatever its
# own code.
start_files_marked=yes
for start_file in Scrt1.o crti.o crtn.o; do
    if ! readelf --notes "$("$compiler" -print-file-name=$start_file)" |
        grep -q 'x86 feature: IBT, SHSTK'; then
        start_files_marked=no
    fi
done
if [ "$cf_protection" = no ] || [ "$start_files_marked" = no ]; then
    options+=(--nocfprotection)
fi

failures=0
hardening-check "${options[@]}" "$program" || failures=1

# Without the mark, the landing pads themselves: -fcf-protection begins every
# function that may be called through a pointer, most functions of a C++ program,
# with endbr64, where a program built without it has only the start files' two.
if [ "$cf_protection" = yes ] && [ "$start_files_marked" = no ]; then
    functions=$(readelf --debug-dump=frames "$program" | grep -c ' FDE ' || true)
    pads=$(objdump --disassemble "$program" | grep -c $'\tendbr64' || true)
    echo " Control flow landing pads: $pads for $functions functions"
    if [ $((pads * 2)) -lt "$functions" ]; then
        echo "FAIL: $program has landing pads in fewer than half of its functions" >&2
        failures=1
    fi
fi
exit "$failures"
