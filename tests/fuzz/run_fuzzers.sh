#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build-fuzz/) and runs each for SECONDS on a working copy of
# its seed corpus, one after the other. Called by `scripts/test --fuzz [SECONDS]`; extra arguments go to every
# fuzzer (for example -jobs=2 -workers=2). Prints each target's executions and whether it found anything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARGAME_FUZZ=ON >/dev/null
targets=()
for source in "$root"/tests/fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    cp -n "$root/tests/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
    log="$build/findings/$target.log"
    if "$build/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
        "$@" "$corpus" >"$log" 2>&1; then
        result="no finding"
    else
        result="FINDING (see $findings and $log)"
        status=1
    fi
    runs=$(grep -h "stat::number_of_executed_units" "$log" | awk '{s += $2} END {print s + 0}')
    echo "fuzz: $target: $runs executions in ${seconds}s, $result"
done
exit $status
