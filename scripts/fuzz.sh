#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a short, fixed time, starting from the hostile
# files the share readers and the dump import were mended for. FUZZ_SECONDS sets the time per
# target (20 s); FUZZ_TARGETS names the targets to build and run (all of them).
# Exits non-zero when a target finds a fault; its input is left in build/fuzz/crashes/.
# Then, where MariaDB is installed, the dump import is compared with a real server over
# MARIADB_ROUNDS rounds of random rows (200; 0 skips them), from a round chosen at random.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CXX=clang++ CC=clang cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORLAT_BUILD_FUZZ=ON -DVORLAT_BUILD_GUI=OFF -DBUILD_TESTING=OFF "${launcher[@]}"
targets=(${FUZZ_TARGETS:-fuzz_file_list fuzz_client_share_folders fuzz_sqlite fuzz_leveldb
         fuzz_share_load fuzz_md5_cache fuzz_sql_reader fuzz_dump_import})
cmake --build build/fuzz --target "${targets[@]}"

rm -rf build/fuzz/seeds
python3 fuzz/make_seeds.py build/fuzz/seeds
mkdir -p build/fuzz/crashes
status=0
for target in "${targets[@]}"; do
    corpus="build/fuzz/corpus/$target"
    mkdir -p "$corpus"
    dict=()
    case "$target" in fuzz_sql_reader | fuzz_dump_import) dict=(-dict=fuzz/sql.dict) ;; esac
    echo "== $target: $seconds s"
    # New inputs go to the corpus, which later runs go on from; the seeds are read each time.
    if ! "build/fuzz/fuzz/$target" "$corpus" "build/fuzz/seeds/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4194304 \
        -artifact_prefix="build/fuzz/crashes/$target-" -print_final_stats=1 "${dict[@]}" \
        >"build/fuzz/$target.log" 2>&1; then
        echo "$target found a fault: see build/fuzz/$target.log"
        status=1
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "build/fuzz/$target.log" || true
done

rounds="${MARIADB_ROUNDS:-200}"
if [ "$rounds" -gt 0 ] && command -v mariadbd >/dev/null; then
    cmake -S . -B build/fuzz-mariadb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVORLAT_BUILD_GUI=OFF "${launcher[@]}" >/dev/null
    cmake --build build/fuzz-mariadb --target mariadb_random_tests
    # Each run starts at another round, so runs add up; VORLAT_MARIADB_FIRST_ROUND repeats one.
    first="${VORLAT_MARIADB_FIRST_ROUND:-$((RANDOM * 1000))}"
    echo "== MariaDB random rows: $rounds rounds from round $first"
    if ! VORLAT_MARIADB_ROUNDS="$rounds" VORLAT_MARIADB_FIRST_ROUND="$first" \
        bash tests/dump/with-mariadb.sh build/fuzz-mariadb/server \
        build/fuzz-mariadb/tests/dump/mariadb_random_tests \
        >build/fuzz/mariadb-random.log 2>&1; then
        echo "the import differs from the server: see build/fuzz/mariadb-random.log"
        status=1
    fi
fi
exit $status
