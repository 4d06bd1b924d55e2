#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all (the benchmarks are built, not run, so they keep
# compiling). Then builds the core alone, without Qt, under ThreadSanitizer, and runs the tests of
# its threaded code there (scripts/test-tsan.sh). Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The real DC client whose share data one test reads, and the TTHs it is checked against; the
# real aria2 one test downloads with.
bash scripts/install-deps.sh ncdc rhash tmux aria2
# Dozens of test programs are linked; mold links them in a fraction of the time.
bash scripts/install-deps.sh mold
# The database server that writes the dumps the import is checked against, and the packers and
# the source package of libarchive (its RAR samples) that the archive tests use.
bash scripts/install-deps.sh mariadb-server mariadb-client libarchive-tools gzip bzip2 xz-utils \
    perl
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLAT_SANITIZE=ON -DBUILD_TESTING=ON \
    -DVORLAT_BUILD_BENCH=ON -DVORLAT_LINKER=mold
cmake --build build/test
# Two at a time: most tests wait on files, servers and child processes more than on a core.
ctest --test-dir build/test --output-on-failure --timeout 300 -j2

bash scripts/test-tsan.sh
