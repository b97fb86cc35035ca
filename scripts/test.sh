#!/usr/bin/env bash
# Installs what the tests need, builds, runs every test, builds and checks the Debian package, and
# runs every test again in a build with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every fuzz target for 30 s as a regression check.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j 2
scripts/check-package.sh "$(scripts/package.sh)"
scripts/test-sanitized.sh
scripts/fuzz-all.sh 30
