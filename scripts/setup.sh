#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need.
# This is the one place that installs anything; README and .ci/run call it.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkgconf ccache
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-multimedia-dev
    libqt6sql6-sqlite libqt6sql6-mysql qtkeychain-qt6-dev
    # the server upload binds its weights through the MariaDB client library directly
    libmariadb-dev
    libsqlite3-dev rapidjson-dev sqlite3
    # the Debian package (scripts/package.sh): dependencies of the programs' libraries
    dpkg-dev file
    # mailing a report file
    xdg-utils
    # fonts: Tahoma (wine), metric-compatible Arial, Chinese
    fonts-liberation2 fonts-wine fonts-wqy-microhei fonts-dejavu-core
    # tests and running under a virtual display
    xvfb xauth libcpp-httplib-dev libssl-dev openssl mariadb-server poppler-utils
    pulseaudio pulseaudio-utils dbus-daemon gnome-keyring
    # reading window captions back from the X server (xwininfo) in the tests
    x11-utils
    # fuzz targets (tests/fuzz): clang with its libFuzzer and sanitizer runtimes
    clang libclang-rt-14-dev
    # the format check (scripts/check-format.sh)
    clang-format
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
