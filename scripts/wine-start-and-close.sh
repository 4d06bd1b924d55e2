#!/usr/bin/env bash
# Starts a Windows program under Wine on a virtual X display (the caller's, if it has one), waits
# until its window is shown, checks that it is still running a few seconds later, and closes it as
# a user would (a close message to its window). Uses the caller's WINEPREFIX. When it fails, the
# program's windows are listed by title, so a dialog in the way can be seen in the log.
#   wine-start-and-close.sh EXE
set -euo pipefail
exe=$1
run=$(mktemp)
trap 'rm -f "$run"' EXIT
cat > "$run" <<'RUN'
set -u
exe=$1
name=$(basename "$exe")
# The program's top-level X windows that are shown, a line each with its title; Wine names
# their class after the program.
shown() {
    xwininfo -root -children 2>/dev/null | grep -F "\"$name\"" | while read -r id rest; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id $rest"
    done
}
report() {
    echo "$1"
    echo "its windows on the display:"
    xwininfo -root -children 2>/dev/null | grep -F "\"$name\"" || echo "(none)"
}
/usr/lib/wine/wine64 "$exe" &
pid=$!
# A first start in a new Wine prefix sets the prefix up first, which takes long on a busy
# machine: wait for the window rather than a fixed time.
for _ in $(seq 1 360); do
    [ -n "$(shown)" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "$name ended by itself"; exit 1; }
    sleep 0.5
done
[ -n "$(shown)" ] || { report "$name showed no window"; kill "$pid"; exit 1; }
# Up means: still running a few seconds after its window came.
sleep 3
kill -0 "$pid" 2>/dev/null || { echo "$name ended by itself"; exit 1; }
# A close message to its windows, again until it has gone.
for _ in $(seq 1 240); do
    /usr/lib/wine/wine64 taskkill /IM "$name" >/dev/null 2>&1
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || break
done
if kill -0 "$pid" 2>/dev/null; then report "$name did not close"; kill "$pid"; exit 1; fi
wait "$pid"
RUN
if [ -n "${DISPLAY:-}" ]; then bash "$run" "$exe"; else xvfb-run -a bash "$run" "$exe"; fi
