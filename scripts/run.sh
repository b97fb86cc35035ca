#!/usr/bin/env bash
# Installs, builds and starts the desktop program on its own program home (build/run-home, made
# and seeded on the first start; KORVA_HOME chooses another one). When no USB or Bluetooth serial
# device is attached, a simulated scale holding five days of weighings is bound to COM1, the
# default port, so "Waage einlesen" has something to read.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
home="${KORVA_HOME:-$PWD/build/run-home}"
mkdir -p "$home"

sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT
if ! ls /dev/ttyUSB* /dev/ttyACM* /dev/rfcomm* >/dev/null 2>&1; then
    build/bin/scale-sim --demo --map "$home/comports.ini" --com 1 > "$home/scale-sim.txt" &
    sim_pid=$!
    echo "No scale attached: a simulated scale is on COM1 (see $home/scale-sim.txt)." >&2
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting on a virtual screen (xvfb-run)." >&2
    xvfb-run -a build/bin/scale --home "$home"
else
    build/bin/scale --home "$home"
fi
