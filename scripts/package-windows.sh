#!/usr/bin/env bash
# Packs the cross-built program as a zip a Windows user can unpack and run: vorlat.exe with the
# Qt and MinGW runtime DLLs and the plugins it needs beside it. The settings files are written
# beside vorlat.exe, as with any portable program.
#   package-windows.sh BUILD_DIR QT_DIR CURL_DIR OUTPUT_ZIP
set -euo pipefail
build=$1 qt=$2 curl=$3 output=$4
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/vorlat/platforms" "$stage/vorlat/styles"
cp "$build/src/app/vorlat.exe" "$stage/vorlat/"
for dll in Qt6Core Qt6Gui Qt6Widgets libstdc++-6 libgcc_s_seh-1 libwinpthread-1; do
    cp "$qt/bin/$dll.dll" "$stage/vorlat/"
done
cp "$curl/bin/libcurl.dll" "$stage/vorlat/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/vorlat/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/vorlat/styles/"
rm -f "$output"
output=$(realpath "$output")
(cd "$stage" && cmake -E tar cf "$output" --format=zip vorlat)
echo "packed $output"
