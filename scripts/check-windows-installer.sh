#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own: installs silently into a chosen
# folder, checks the files, the Start-menu entry and the entry of "Apps and features", starts the
# installed program on a virtual display and closes it, checks that its settings went to the
# user's folder and not into the program's, uninstalls silently and checks that the program's
# folder and entries are gone and the settings stayed.
#   check-windows-installer.sh SETUP_EXE
set -euo pipefail
setup=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# Every step on one virtual display, as a user installs: a Wine desktop first started without a
# display (by the silent installer) stays without one, and the program started later in the same
# prefix then runs with no window to show.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a bash "$0" "$@"; fi
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all
# The prefix's own server goes before its folder.
trap '/usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
# The installed program must find everything in its own folder.
unset WINEPATH WINEQT_QPA_PLATFORM QT_QPA_PLATFORM
wine=/usr/lib/wine/wine64
fail() { echo "$*"; exit 1; }

WINEDLLOVERRIDES="mscoree,mshtml=" $wine wineboot -i >/dev/null 2>&1 || true
/usr/lib/wine/wineserver -w
folder="$work/programs/Vorlat"
mkdir -p "$work/programs"
# /D= is the last parameter and takes the folder unquoted.
$wine "$setup" /S "/D=$($wine winepath -w "$folder" 2>/dev/null | tr -d '\r')"
/usr/lib/wine/wineserver -w

for file in vorlat.exe vorlat-cli.exe Qt6Core.dll libcurl.dll platforms/qwindows.dll Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done
menu=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Vorlat/Vorlat.lnk' | head -n 1)
[ -n "$menu" ] || fail "no Start-menu entry Vorlat"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlat'
registered=$($wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
for value in "DisplayName.*Vorlat" "DisplayVersion.*[0-9]+\.[0-9]+\.[0-9]+" "Publisher.*Vorlat" \
             "UninstallString.*Uninstall.exe" "DisplayIcon.*vorlat.exe"; do
    grep -Eq "$value" <<<"$registered" || fail "Apps and features entry lacks $value"
done

bash "$here/wine-start-and-close.sh" "$folder/vorlat.exe"
settings=$(dirname "$(find "$WINEPREFIX/drive_c/users" -name OpsVorlat.txt | head -n 1)")
[ "$settings" != . ] || fail "no settings written to the user's folder"
for file in OpsVorlat.txt RootLG.txt MirrorLG.txt; do
    [ -f "$settings/$file" ] || fail "no $file in the user's folder $settings"
    [ ! -e "$folder/$file" ] || fail "$file written into the program's folder"
done

$wine "$folder/Uninstall.exe" /S
# The uninstaller runs on from a copy of itself; wait for it.
/usr/lib/wine/wineserver -w
[ ! -e "$folder" ] || fail "the program's folder is still there: $(ls -A "$folder")"
[ ! -e "$menu" ] || fail "the Start-menu entry is still there"
if $wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "still in Apps and features"; fi
for file in OpsVorlat.txt RootLG.txt MirrorLG.txt; do
    [ -f "$settings/$file" ] || fail "uninstalling removed $file from the user's folder"
done
echo "the installer installed, the program ran with its settings in the user's folder, and" \
     "the uninstaller removed the program and left the settings"
