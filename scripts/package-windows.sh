#!/usr/bin/env bash
# Packs the cross-built program as a zip a Windows user can unpack and run: vorlat.exe with the
# Qt and MinGW runtime DLLs and the plugins it needs beside it, and the console program
# vorlat-cli.exe. The settings files are written
# beside vorlat.exe, as with any portable program. The licences of the libraries linked in
# statically go along in licenses/ (libarchive's asks for its notice beside a binary holding it).
# The same files also become the installer vorlat-<version>-win64-setup.exe beside the zip
# (CPack's NSIS generator with the build's WindowsInstaller.cmake; needs makensis).
#   package-windows.sh BUILD_DIR QT_DIR CURL_DIR OUTPUT_ZIP [ARCHIVE_LIBS_DIR]
set -euo pipefail
build=$1 qt=$2 curl=$3 output=$4 archive_libs=${5:-/opt/archive-libs-mingw}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/vorlat/platforms" "$stage/vorlat/styles"
cp "$build/src/app/vorlat.exe" "$build/src/cli/vorlat-cli.exe" "$stage/vorlat/"
for dll in Qt6Core Qt6Gui Qt6Widgets libstdc++-6 libgcc_s_seh-1 libwinpthread-1; do
    cp "$qt/bin/$dll.dll" "$stage/vorlat/"
done
cp "$curl/bin/libcurl.dll" "$stage/vorlat/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/vorlat/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/vorlat/styles/"
if [ -d "$archive_libs/share/doc" ]; then
    for licence in "$archive_libs"/share/doc/*/*; do
        mkdir -p "$stage/vorlat/licenses"
        cp "$licence" "$stage/vorlat/licenses/$(basename "$(dirname "$licence")")-$(basename "$licence").txt"
    done
fi
rm -f "$output"
output=$(realpath "$output")
(cd "$stage" && cmake -E tar cf "$output" --format=zip vorlat)
echo "packed $output"
cpack --config "$build/WindowsInstaller.cmake" -D "CPACK_INSTALLED_DIRECTORIES=$stage/vorlat;." \
    -B "$stage/installer" >/dev/null
installer=$(ls "$stage"/installer/vorlat-*-win64-setup.exe)
cp "$installer" "$(dirname "$output")/"
echo "packed $(dirname "$output")/$(basename "$installer")"
