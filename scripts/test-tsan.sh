#!/usr/bin/env bash
# Builds the catalogue's, the collection audit's and the dump import's tests, without Qt, with
# ThreadSanitizer and runs them: the catalogue files are read, the collection's files hashed and
# a dump's rows joined and written on worker threads. Only these test programs are built, so this
# takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLAT_BUILD_GUI=OFF \
    -DBUILD_TESTING=ON -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
cmake --build build/tsan --target catalog_tests collection_tests dump_tests
# Several threads even on a machine of one core; any report fails the run.
for tests in catalog/catalog_tests collection/collection_tests dump/dump_tests; do
    VORLAT_THREADS=3 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        "build/tsan/tests/$tests"
done
