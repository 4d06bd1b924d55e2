#!/usr/bin/env bash
# Starts a Windows program under Wine on a virtual X display, checks that it is still running a
# few seconds later, and closes it as a user would (a close message to its window). Uses the
# caller's WINEPREFIX.
#   wine-start-and-close.sh EXE
set -euo pipefail
exe=$1
run=$(mktemp)
trap 'rm -f "$run"' EXIT
cat > "$run" <<'RUN'
set -u
exe=$1
name=$(basename "$exe")
/usr/lib/wine/wine64 "$exe" &
pid=$!
# Up means: still running a few seconds after the start.
sleep 5
kill -0 "$pid" 2>/dev/null || { echo "$name ended by itself"; exit 1; }
# A close message to its windows, again until it has gone (one sent before the window is
# there would be lost).
for _ in $(seq 1 120); do
    /usr/lib/wine/wine64 taskkill /IM "$name" >/dev/null 2>&1
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || break
done
if kill -0 "$pid" 2>/dev/null; then echo "$name did not close"; kill "$pid"; exit 1; fi
wait "$pid"
RUN
xvfb-run -a bash "$run" "$exe"
