#!/usr/bin/env bash
# Installs what the tests need, checks the format of the C++ files, builds, runs every test, builds
# and checks the Debian package, runs every test again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every fuzz target for 30 s as a regression check. The builds
# are unity builds (a few source files compiled as one), which halves a build from nothing. Each
# stage prints its name and, when it ends, how long it took, so a slow run shows where its time went.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
stage() {
    local name=$1
    shift
    local begin=$SECONDS
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - begin)) s"
}

stage "setup" scripts/setup.sh
stage "format" scripts/check-format.sh
stage "build" scripts/build.sh -DCMAKE_UNITY_BUILD=ON
stage "tests" ctest --test-dir build --output-on-failure -j 2
stage "package" sh -c 'scripts/check-package.sh "$(scripts/package.sh)"'
stage "sanitized tests" scripts/test-sanitized.sh
stage "fuzz regression" scripts/fuzz-all.sh 30
echo "== all stages: $((SECONDS - started)) s"
