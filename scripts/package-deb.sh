#!/usr/bin/env bash
# Builds the Debian package build/deb/vorlat_<version>_<arch>.deb: a release build installed
# under /usr, its library dependencies found by dpkg-shlibdeps. Install it with
#   sudo apt-get install ./build/deb/vorlat_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/install-deps.sh dpkg-dev file
cmake -S . -B build/deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build/deb --target vorlat vorlat-cli
(cd build/deb && cpack -G DEB)
ls build/deb/vorlat_*.deb
