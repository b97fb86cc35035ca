#!/usr/bin/env bash
# Installs, builds and starts the desktop program on its own program home (build/run-home, made
# and seeded on the first start; KORVA_HOME chooses another one). When no USB or Bluetooth serial
# device is attached, a simulated scale holding five days of weighings is bound to COM1, the
# default port, so "Waage einlesen" has something to read, and a simulated chick balance streams
# on the chick weighing's port.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
home="${KORVA_HOME:-$PWD/build/run-home}"
mkdir -p "$home"

sim_pid=""
balance_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
    [ -n "$balance_pid" ] && kill "$balance_pid" 2>/dev/null
    true
}
trap cleanup EXIT

# The chick balance's port: [kern] comport of settings.ini, "1" by default.
kern_port() {
    local port
    port=$(sed -n '/^\[kern\]/I,/^\[/ s/^comport=\([0-9][0-9]*\).*/\1/Ip' "$home/settings.ini" 2>/dev/null | head -n1)
    echo "${port:-1}"
}

# Writes [kern] comport, replacing the file in one step as the program does.
set_kern_port() {
    local ini="$home/settings.ini"
    if grep -qi '^\[kern\]' "$ini"; then
        if sed -n '/^\[kern\]/I,/^\[/p' "$ini" | grep -qi '^comport='; then
            sed "/^\[kern\]/I,/^\[/ s/^comport=.*/comport=$1/I" "$ini" > "$ini.run"
        else
            sed "/^\[kern\]/I a comport=$1" "$ini" > "$ini.run"
        fi
    else
        { cat "$ini"; printf '\n[kern]\ncomport=%s\n' "$1"; } > "$ini.run"
    fi
    mv "$ini.run" "$ini"
}

# A simulated chick balance streaming boxes of chicks (tools/scale-sim/balance-demo.json) on the
# [kern] port. The default port 1 is the simulated scale's, so the balance then goes to COM2 and
# [kern] comport follows; on a fresh home that happens as soon as the program has made settings.ini.
start_balance() {
    local port
    port=$(kern_port)
    [ "$port" = 1 ] && port=2
    build/bin/scale-sim --balance ds8 --script tools/scale-sim/balance-demo.json \
        --map "$home/comports.ini" --com "$port" < /dev/null > "$home/balance-sim.txt" &
    balance_pid=$!
    if [ -f "$home/settings.ini" ]; then
        [ "$(kern_port)" = "$port" ] || set_kern_port "$port"
    else
        ( for _ in $(seq 300); do
              if [ -f "$home/settings.ini" ]; then set_kern_port "$port"; break; fi
              sleep 0.1
          done ) &
    fi
    echo "A simulated chick balance is on COM$port (Kükenwiegung; see $home/balance-sim.txt)." >&2
}
if ! ls /dev/ttyUSB* /dev/ttyACM* /dev/rfcomm* >/dev/null 2>&1; then
    build/bin/scale-sim --demo --map "$home/comports.ini" --com 1 > "$home/scale-sim.txt" &
    sim_pid=$!
    echo "No scale attached: a simulated scale is on COM1 (see $home/scale-sim.txt)." >&2
    start_balance
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting on a virtual screen (xvfb-run)." >&2
    xvfb-run -a build/bin/scale --home "$home"
else
    build/bin/scale --home "$home"
fi
