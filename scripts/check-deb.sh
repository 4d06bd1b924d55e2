#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get (which brings its dependencies), checks
# its software-centre entry (AppStream), menu entry and icons, starts the installed program
# offscreen, ends it as a logout would, checks that it wrote its settings
# into the user's configuration folder and nothing beside itself, and removes the package.
# Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package-deb.sh
bash scripts/install-deps.sh appstream desktop-file-utils file
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
package=$(ls build/deb/vorlat_*.deb | head -n 1)
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "./$package"
home=$(mktemp -d)
cleanup() {
    rm -rf "$home"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y vorlat >/dev/null || true
}
trap cleanup EXIT
appstreamcli validate --no-net /usr/share/metainfo/invalid.vorlat.Vorlat.metainfo.xml
desktop-file-validate /usr/share/applications/vorlat.desktop
/usr/bin/vorlat-cli --help >/dev/null || { echo "the installed vorlat-cli does not run"; exit 1; }
[ -f /usr/share/man/man1/vorlat-cli.1 ] || { echo "no manual page of vorlat-cli"; exit 1; }
[ -f /usr/share/bash-completion/completions/vorlat-cli ] || { echo "no bash completion"; exit 1; }
[ -f /usr/share/icons/hicolor/scalable/apps/vorlat.svg ] || { echo "no scalable icon"; exit 1; }
for size in 48 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/vorlat.png
    file "$icon" | grep -q "PNG image data, $size x $size," || { echo "no $size pixel icon"; exit 1; }
done
HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen /usr/bin/vorlat &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { echo "the installed vorlat ended by itself"; exit 1; }
kill -TERM "$pid"
wait "$pid" || { echo "the installed vorlat did not end cleanly"; exit 1; }
for file in OpsVorlat.txt RootLG.txt MirrorLG.txt; do
    [ -f "$home/.config/vorlat/$file" ] || { echo "no $file in the configuration folder"; exit 1; }
done
for file in OpsVorlat.txt RootLG.txt MirrorLG.txt; do
    [ ! -e "/usr/bin/$file" ] || { echo "$file written beside the program"; exit 1; }
done
trap - EXIT
cleanup
[ ! -e /usr/bin/vorlat ] || { echo "vorlat still installed after removal"; exit 1; }
[ ! -e /usr/bin/vorlat-cli ] || { echo "vorlat-cli still installed after removal"; exit 1; }
echo "the package installed with a valid software-centre entry, started, closed with its settings written, and was removed"
