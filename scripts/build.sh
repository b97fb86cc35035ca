#!/usr/bin/env bash
# Configures and builds everything into build/ (Ninja). Extra arguments go to the configure step.
# ccache, where installed, keeps repeated builds short. build/ keeps the settings it was configured
# with (scripts/test.sh makes it a unity build) until an argument changes them.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
source scripts/ccache-env.sh
cmake -S . -B build -G Ninja -DKORVA_WERROR=ON "${launcher[@]}" "$@" >/dev/null
cmake --build build -j "$(nproc)"
