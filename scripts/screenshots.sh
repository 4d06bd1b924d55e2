#!/usr/bin/env bash
# Refreshes the README's screenshots (docs/*.png): builds the program, makes the example data
# in build/screenshots/examples and renders the real window offscreen on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release --target vorlat_screenshots
mkdir -p docs build/screenshots
QT_QPA_PLATFORM=offscreen build/release/tools/screenshots/vorlat_screenshots \
    build/screenshots/examples docs
