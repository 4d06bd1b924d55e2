#!/usr/bin/env bash
# Unpacks the Windows zip and starts its vorlat.exe under Wine, on a virtual X display with the
# real Windows platform plugin; closes it as a user would (a close message to its window) and
# checks that it came up and wrote its three settings files beside itself at exit; and that the
# console program vorlat-cli.exe runs from the zip too.
#   check-windows-package.sh ZIP
set -euo pipefail
zip=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
export WINEPREFIX="${WINEPREFIX:-$work/wine}" WINEDEBUG=-all
# The zip must carry everything it needs: no search path into the build or the Qt folder.
unset WINEPATH WINEQT_QPA_PLATFORM QT_QPA_PLATFORM
bash "$(dirname "$0")/wine-start-and-close.sh" "$work/vorlat/vorlat.exe"
for file in OpsVorlat.txt RootLG.txt MirrorLG.txt; do
    [ -f "$work/vorlat/$file" ] || { echo "no $file written beside vorlat.exe"; exit 1; }
done
# Read whole first: a grep that stops at the first match must not cut the program's output short.
help=$(/usr/lib/wine/wine64 "$work/vorlat/vorlat-cli.exe" --help) || true
grep -q "Usage: vorlat-cli" <<<"$help" || { echo "vorlat-cli.exe did not run from the zip"; exit 1; }
echo "vorlat.exe came up under Wine and wrote its settings at exit; vorlat-cli.exe runs"
