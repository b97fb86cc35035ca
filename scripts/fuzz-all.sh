#!/usr/bin/env bash
# Regression check of the readers of outside input: builds every fuzz target of tests/fuzz and runs
# each for SECONDS (default 30) on its seed corpus (scripts/fuzz.sh). Fails when any target crashes,
# hangs or reports undefined behaviour; the inputs that did are in build-fuzz/crashes/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
# The same seed every time, so a regression check fails for a change, not for a lucky draw; set
# FUZZ_SEED= (empty) to explore at random.
export FUZZ_SEED=${FUZZ_SEED-1}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=()
for dir in tests/fuzz/corpus/*/; do
    target=$(basename "$dir")
    if scripts/fuzz.sh "$target" "$seconds" >"$log" 2>&1; then
        echo "$target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no fault"
    else
        tail -n 60 "$log" >&2
        echo "$target: FAULT (input in build-fuzz/crashes/$target/)" >&2
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz-all: ${failed[*]} failed" >&2
    exit 1
fi
