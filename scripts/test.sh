#!/usr/bin/env bash
# Installs what the tests need, builds, runs every test, builds and checks the Debian package, and
# runs every test again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j 2
scripts/check-package.sh "$(scripts/package.sh)"
scripts/test-sanitized.sh
