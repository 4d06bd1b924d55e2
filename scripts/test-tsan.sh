#!/usr/bin/env bash
# Builds the core alone, without Qt, with ThreadSanitizer: every core library, vorlat-cli and
# the example generator, so that the core stays free of Qt by a check. Then builds and runs,
# under ThreadSanitizer, the tests of the code that works on threads: the catalogue files are
# read, the collection's files hashed and a dump's rows joined and written on worker threads.
# The core tests all ran with AddressSanitizer in the full build already.
# scripts/test.sh runs this after the full build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
linker=()
if command -v mold >/dev/null; then linker=(-DVORLAT_LINKER=mold); fi
cmake -S . -B build/core -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLAT_BUILD_GUI=OFF \
    -DBUILD_TESTING=ON -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" "${linker[@]}"
cmake --build build/core --target vorlat_platform vorlat_settings vorlat_search vorlat_catalog \
    vorlat_dump vorlat_collection vorlat_share vorlat_queue vorlat_proxytest vorlat-cli \
    vorlat_examples catalog_tests collection_tests dump_tests
# Several threads even on a machine of one core; any report fails the run.
for tests in catalog/catalog_tests collection/collection_tests dump/dump_tests; do
    VORLAT_THREADS=3 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        "build/core/tests/$tests"
done
