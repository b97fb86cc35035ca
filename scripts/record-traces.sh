#!/usr/bin/env bash
# Records the conversations that test_replay plays back (tests/scale/traces/) again: the simulated
# scale serves the series of scale.json and scale-cli reads them out, as a user would, into a fresh
# program home: once plainly, once with line noise that has STX bytes in it, once with the line
# hanging up in the middle of the second series. Run after a change to what the read-out sends.
#   scripts/record-traces.sh [BUILD_DIR]      (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/bin"
traces=tests/scale/traces
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

record() {
    local name=$1
    shift
    local home="$work/$name"
    "$bin/scale-cli" --home "$home" init > /dev/null
    "$bin/scale-sim" --series "$traces/scale.json" --baud 0 --map "$home/comports.ini" --com 7 \
        --record "$work/$name.trace" "$@" > "$work/$name.sim" 2>&1 &
    local sim=$!
    for _ in $(seq 50); do
        grep -q '^COM7=' "$home/comports.ini" 2> /dev/null && break
        sleep 0.1
    done
    "$bin/scale-cli" --home "$home" readout --all --port COM7 || true
    kill -TERM "$sim" 2> /dev/null || true
    wait "$sim" || true
    # The temporary folders of this run say nothing about the trace.
    sed "s|$work/$name/||g; s|$work/||g; s|$bin/||g" "$work/$name.trace" > "$traces/$name.trace"
    echo "recorded $traces/$name.trace"
}

record normal
record noise-stx --noise --seed 5
record hangup --hangup-after-pages 2 --hangup-series 2
