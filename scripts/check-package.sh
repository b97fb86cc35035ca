#!/usr/bin/env bash
# Checks that a Debian package holds the programs, the desktop entry, the icon and the report file
# type, and that it declares what the programs load at run time.
set -euo pipefail
deb="$1"
contents=$(dpkg-deb -c "$deb")
missing=0
for path in ./usr/bin/scale ./usr/bin/scale-cli ./usr/bin/scale-sim ./usr/bin/Quelbo \
            ./usr/share/applications/korva-scale.desktop \
            ./usr/share/icons/hicolor/scalable/apps/korva-scale.svg \
            ./usr/share/mime/packages/korva-report.xml \
            ./usr/share/korva/seed/Translator.sqlite; do
    if ! grep -q " $path\$" <<<"$contents"; then
        echo "package lacks $path" >&2
        missing=1
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libqt6sql6-sqlite qt6-qpa-plugins fonts-wqy-microhei; do
    if ! grep -q "$dependency" <<<"$depends"; then
        echo "package does not depend on $dependency (Depends: $depends)" >&2
        missing=1
    fi
done
[ "$missing" -eq 0 ] && echo "package $deb holds the programs, desktop entry and icon"
exit "$missing"
