#!/usr/bin/env bash
# Runs one fuzz target of tests/fuzz for SECONDS (default 300), e.g. scripts/fuzz.sh fuzz_report_file 600.
# Builds build-fuzz (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) when needed.
# The target works on build-fuzz/corpus/TARGET, a copy of its seed corpus that keeps what earlier runs
# found; an input that crashes it is written to build-fuzz/crashes/TARGET/ and the script fails.
# Worth keeping: add the crash input to tests/fuzz/corpus/TARGET/ once the fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: scripts/fuzz.sh TARGET [SECONDS]   (targets: $(ls tests/fuzz/corpus | tr '\n' ' '))" >&2
    exit 2
fi
target=$1
seconds=${2:-300}
if [ ! -d "tests/fuzz/corpus/$target" ]; then
    echo "fuzz.sh: no fuzz target $target (targets: $(ls tests/fuzz/corpus | tr '\n' ' '))" >&2
    exit 2
fi

build=build-fuzz
source scripts/ccache-env.sh
if [ ! -f "$build/build.ninja" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKORVA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
        "${launcher[@]}" >/dev/null
fi
cmake --build "$build" --target "$target"

corpus=$PWD/$build/corpus/$target
crashes=$PWD/$build/crashes/$target
mkdir -p "$corpus" "$crashes"
cp -n tests/fuzz/corpus/"$target"/* "$corpus"/

# A report, a settings file or a port map that takes more than 20 s for one input hangs the program
# for its user: that counts as a fault like a crash.
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/fuzz/ubsan.supp
# FUZZ_SEED makes a run repeatable (the regression check of scripts/fuzz-all.sh uses one).
"$build/fuzz/$target" ${FUZZ_SEED:+-seed="$FUZZ_SEED"} -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$corpus"
