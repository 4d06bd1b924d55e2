#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what lands where: the programs in bin/, the
# desktop file (valid by desktop-file-validate), the icons and the AppStream entry in the
# freedesktop places, vorlat-cli's manual page and its bash completion.
#   check-install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/vorlat share/applications/vorlat.desktop \
            share/icons/hicolor/scalable/apps/vorlat.svg \
            share/icons/hicolor/48x48/apps/vorlat.png share/icons/hicolor/256x256/apps/vorlat.png \
            share/metainfo/invalid.vorlat.Vorlat.metainfo.xml bin/vorlat-cli \
            share/man/man1/vorlat-cli.1 share/bash-completion/completions/vorlat-cli; do
    [ -e "$prefix/$file" ] || { echo "missing after install: $file"; exit 1; }
done
[ -x "$prefix/bin/vorlat" ] || { echo "bin/vorlat is not executable"; exit 1; }
desktop-file-validate "$prefix/share/applications/vorlat.desktop"
"$prefix/bin/vorlat-cli" --help >/dev/null
# The manual page renders without a warning.
if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/vorlat-cli.1" 2>&1)
    [ -z "$warnings" ] || { echo "vorlat-cli.1: $warnings"; exit 1; }
fi
echo "installed and valid"
