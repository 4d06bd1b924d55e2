#!/usr/bin/env bash
# Unpacks the Windows zip and starts its vorlat.exe under Wine, on a virtual X display with the
# real Windows platform plugin; closes it as a user would (a close message to its window) and
# checks that it came up and wrote its three settings files beside itself at exit.
#   check-windows-package.sh ZIP
set -euo pipefail
zip=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
export WINEPREFIX="${WINEPREFIX:-$work/wine}" WINEDEBUG=-all
# The zip must carry everything it needs: no search path into the build or the Qt folder.
unset WINEPATH WINEQT_QPA_PLATFORM QT_QPA_PLATFORM
cat > "$work/run.sh" <<'RUN'
set -u
exe=$1
/usr/lib/wine/wine64 "$exe" &
pid=$!
# Up means: still running a few seconds after the start.
sleep 5
kill -0 "$pid" 2>/dev/null || { echo "vorlat.exe ended by itself"; exit 1; }
# A close message to its windows, again until it has gone (one sent before the window is
# there would be lost).
for _ in $(seq 1 120); do
    /usr/lib/wine/wine64 taskkill /IM vorlat.exe >/dev/null 2>&1
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || break
done
if kill -0 "$pid" 2>/dev/null; then echo "vorlat.exe did not close"; kill "$pid"; exit 1; fi
wait "$pid"
RUN
xvfb-run -a bash "$work/run.sh" "$work/vorlat/vorlat.exe"
for file in OpsVorlat.txt RootLG.txt MirrorLG.txt; do
    [ -f "$work/vorlat/$file" ] || { echo "no $file written beside vorlat.exe"; exit 1; }
done
echo "vorlat.exe came up under Wine and wrote its settings at exit"
