#!/usr/bin/env bash
# Installs the Debian packages the build and the tests use; skips apt when all are present.
# shared-mime-info lets GIO guess a document's type from its name (tested for real); tinyproxy
# is the real proxy server one test fetches through; libarchive reads the library's packed
# dumps; rsvg-convert renders the program's icon. Other scripts pass their own list instead.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libglib2.0-dev
          libgtest-dev shared-mime-info libcurl4-openssl-dev tinyproxy desktop-file-utils
          libssl-dev libsqlite3-dev libleveldb-dev libsnappy-dev libbz2-dev libexpat1-dev libarchive-dev
          librsvg2-bin libcli11-dev)
[ $# -gt 0 ] && packages=("$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
