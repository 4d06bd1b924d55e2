#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what lands where: the program in bin/, the
# desktop file (valid by desktop-file-validate), the icons and the AppStream entry in the
# freedesktop places.
#   check-install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/vorlat share/applications/vorlat.desktop \
            share/icons/hicolor/scalable/apps/vorlat.svg \
            share/icons/hicolor/48x48/apps/vorlat.png share/icons/hicolor/256x256/apps/vorlat.png \
            share/metainfo/invalid.vorlat.Vorlat.metainfo.xml; do
    [ -e "$prefix/$file" ] || { echo "missing after install: $file"; exit 1; }
done
[ -x "$prefix/bin/vorlat" ] || { echo "bin/vorlat is not executable"; exit 1; }
desktop-file-validate "$prefix/share/applications/vorlat.desktop"
echo "installed and valid"
