#!/usr/bin/env bash
# Checks that a Debian package holds the programs, the desktop entry, the icon, the report file
# type, the copyright file and a manual page for each program, that the pages read without
# warnings, that the long description is clean, and that it declares what the programs load at run
# time.
set -euo pipefail
deb="$1"
contents=$(dpkg-deb -c "$deb")
missing=0
for path in ./usr/bin/scale ./usr/bin/scale-cli ./usr/bin/scale-sim ./usr/bin/Quelbo \
            ./usr/share/applications/korva-scale.desktop \
            ./usr/share/icons/hicolor/scalable/apps/korva-scale.svg \
            ./usr/share/mime/packages/korva-report.xml \
            ./usr/share/korva/seed/Translator.sqlite \
            ./usr/share/doc/korva/copyright \
            ./usr/share/man/man1/scale.1.gz ./usr/share/man/man1/scale-cli.1.gz \
            ./usr/share/man/man1/scale-sim.1.gz ./usr/share/man/man1/Quelbo.1.gz; do
    if ! grep -q " $path\$" <<<"$contents"; then
        echo "package lacks $path" >&2
        missing=1
    fi
done
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
    [ -e "$page" ] || continue
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "manual page $(basename "$page") has warnings: $warnings" >&2
        missing=1
    fi
done
if [ -e "$unpacked/usr/share/man/man1/scale-cli.1.gz" ]; then
    for command in init readout "flock days" "curve import" register-device; do
        if ! zgrep -q -- "$(sed 's/-/\\\\-/g' <<<"$command")" "$unpacked/usr/share/man/man1/scale-cli.1.gz"; then
            echo "manual page of scale-cli lacks the command $command" >&2
            missing=1
        fi
    done
fi
description=$(dpkg-deb -f "$deb" Description)
if grep -q ';' <<<"$description"; then
    echo "the package description holds a stray ';': $description" >&2
    missing=1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libqt6sql6-sqlite qt6-qpa-plugins fonts-wqy-microhei; do
    if ! grep -q "$dependency" <<<"$depends"; then
        echo "package does not depend on $dependency (Depends: $depends)" >&2
        missing=1
    fi
done
[ "$missing" -eq 0 ] && echo "package $deb holds the programs, desktop entry, icon, copyright and manual pages"
exit "$missing"
