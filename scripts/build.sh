#!/usr/bin/env bash
# Configures and builds everything into build/ (Ninja). Extra arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DKORVA_WERROR=ON "$@" >/dev/null
cmake --build build -j "$(nproc)"
