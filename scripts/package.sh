#!/usr/bin/env bash
# Builds the Debian package of the programs into build/ (korva_<version>_<arch>.deb) and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >&2
(cd build && cpack -G DEB >&2)
ls -t build/korva_*.deb | head -n 1
