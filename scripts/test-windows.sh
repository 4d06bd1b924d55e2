#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows with MinGW-w64, runs every test under Wine with a
# Russian locale, as the program's users have it, and packs build/windows/vorlat-windows-x86_64.zip,
# which a test then starts under Wine.
#
# Qt for MinGW comes from the archive named by VORLAT_QT_MINGW (default
# ../shared/windows/qt6-mingw.tar.xz); without it only the core is built and tested.
# No sanitizers and no benchmarks here: they stay on the Linux build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
qt_archive="${VORLAT_QT_MINGW:-$root/../shared/windows/qt6-mingw.tar.xz}"
qt=/opt/qt6-mingw
curl_archive="${VORLAT_CURL_MINGW:-$root/../shared/windows/curl-mingw.tar.xz}"
curl=/opt/curl-mingw
share_archive="${VORLAT_SHARE_LIBS_MINGW:-$root/../shared/windows/share-libs-mingw.tar.xz}"
share_libs=/opt/share-libs-mingw
archive_archive="${VORLAT_ARCHIVE_LIBS_MINGW:-$root/../shared/windows/archive-libs-mingw.tar.xz}"
archive_libs=/opt/archive-libs-mingw

bash scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest \
    locales xz-utils fonts-dejavu-core qt6-base-dev qt6-base-dev-tools xvfb xauth librsvg2-bin \
    python3 nsis x11-utils libcli11-dev

if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
fi

# Unpacks an archive into /opt once, and again when the archive changes.
unpack() {
    local archive=$1 folder=$2 stamp="$2/.vorlat-archive"
    if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$(stat -c %s-%Y "$archive")" ]; then
        rm -rf "$folder"
        tar -xJf "$archive" -C "$(dirname "$folder")"
        stat -c %s-%Y "$archive" > "$stamp"
    fi
}
unpack "$curl_archive" "$curl"
# SQLite, LevelDB with Snappy, bzip2 and Expat, static, for reading the DC clients' share data.
unpack "$share_archive" "$share_libs"
# libarchive with zlib, liblzma and bzip2, static, for the library's packed dumps.
unpack "$archive_archive" "$archive_libs"

build=build/windows
[ -f "$qt_archive" ] || build=build/windows-core
export WINEPREFIX="$root/$build/wine" WINEDEBUG=-all
mkdir -p "$build"
if [ -f "$qt_archive" ]; then
    unpack "$qt_archive" "$qt"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64 \
        -DVORLAT_GTEST_SOURCE_DIR=/usr/src/googletest -DVORLAT_WINDOWS_QT_DIR="$qt" \
        -DCURL_DIR="$curl/lib/cmake/CURL" \
        -DQT_ADDITIONAL_PACKAGES_PREFIX_PATH="$share_libs;$archive_libs"
    export WINEPATH="Z:${qt//\//\\}\\bin;Z:${curl//\//\\}\\bin"
else
    echo "No Qt for MinGW at $qt_archive: building and testing the core only."
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVORLAT_BUILD_GUI=OFF \
        -DVORLAT_GTEST_SOURCE_DIR=/usr/src/googletest -DCURL_DIR="$curl/lib/cmake/CURL" \
        -DCMAKE_FIND_ROOT_PATH="$share_libs;$archive_libs"
    runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    export WINEPATH="Z:${runtime//\//\\};Z:\\usr\\x86_64-w64-mingw32\\lib;Z:${curl//\//\\}\\bin"
fi
cmake --build "$build"
if [ -f "$qt_archive" ]; then
    bash scripts/package-windows.sh "$build" "$qt" "$curl" "$build/vorlat-windows-x86_64.zip"
fi

# The first start of Wine makes its prefix; done once here, and waited for, not inside the
# first test. Wine's .NET and HTML engines are not needed and not offered for installing. On a
# virtual display, so that the prefix's desktop is never set up without one.
WINEDLLOVERRIDES="mscoree,mshtml=" xvfb-run -a /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 ||
    true
/usr/lib/wine/wineserver -w
# Two at a time: a program's start under Wine costs seconds of waiting, not of work.
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 ctest --test-dir "$build" --output-on-failure --timeout 600 -j2
