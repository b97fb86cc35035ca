#!/usr/bin/env bash
# Configures and builds everything into build/ (Ninja). Extra arguments go to the configure step.
# ccache, where installed, keeps repeated builds short.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Precompiled headers are cached too when ccache may ignore their macros and time stamps; the inode
# cache keeps ccache from hashing the large precompiled headers again for every file.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_INODECACHE=true
cmake -S . -B build -G Ninja -DKORVA_WERROR=ON "${launcher[@]}" "$@" >/dev/null
cmake --build build -j "$(nproc)"
