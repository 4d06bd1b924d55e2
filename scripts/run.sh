#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. On the first start (no settings
# beside the built program yet) it makes the example data in examples/ and settings pointing
# at it, so every tab can be tried at once; later starts keep the user's own settings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/release --target vorlat vorlat_examples
program_folder=build/release/src/app
if [ ! -f "$program_folder/OpsVorlat.txt" ]; then
    build/release/tools/make-examples/vorlat_examples examples --settings "$program_folder"
fi
exec "$program_folder/vorlat"
