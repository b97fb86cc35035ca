#!/usr/bin/env bash
# Installs, builds and starts the desktop program on its own program home (build/run-home, made
# and seeded on the first start; KORVA_HOME chooses another one).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
home="${KORVA_HOME:-$PWD/build/run-home}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting on a virtual screen (xvfb-run)." >&2
    exec xvfb-run -a build/bin/scale --home "$home"
fi
exec build/bin/scale --home "$home"
