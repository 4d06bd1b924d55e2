#!/usr/bin/env bash
# Fetches RAR4 and RAR5 samples from libarchive's own test data (the source package Debian
# ships), decodes them and unpacks each with bsdtar beside it, so a test can stream them through
# the program's archive reader and compare. Prints a note and exits 0 where the source package
# cannot be had; the test then skips. Usage: fetch-libarchive-samples.sh OUTPUT_FOLDER
set -uo pipefail
out=$1
samples=(test_read_format_rar.rar test_read_format_rar_compress_best.rar
         test_read_format_rar5_compressed.rar test_read_format_rar5_multiple_files_solid.rar)
mkdir -p "$out"
out=$(cd "$out" && pwd)
[ -f "$out/${samples[-1]}" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$work/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
             -o "Dir::State::Lists=$work/lists" -o "APT::Sandbox::User=root")
if ! (apt-get "${apt_options[@]}" update && cd "$work" &&
      apt-get "${apt_options[@]}" source --download-only libarchive) >"$work/apt.log" 2>&1; then
    echo "libarchive's source package could not be fetched; the RAR samples test skips"
    exit 0
fi
orig=$(ls "$work"/libarchive_*.orig.tar.* | head -n 1)
for sample in "${samples[@]}"; do
    tar -xf "$orig" -C "$work" --wildcards --strip-components=3 "*/libarchive/test/$sample.uu"
    # uudecode: the "begin" line, then the encoded lines up to "end".
    perl -ne 'print unpack("u", $_) if /^begin/../^end/ and !/^(begin|end)/' \
        "$work/$sample.uu" >"$out/$sample"
    mkdir -p "$out/$sample.d"
    bsdtar -xf "$out/$sample" -C "$out/$sample.d"
done
echo "libarchive's RAR samples are in $out"
