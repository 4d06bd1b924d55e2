#!/usr/bin/env bash
# Peak memory and time of the share load over hostile files, each made small (packed, or only
# as large as the fault needs) in a temporary folder that is removed afterwards.
#
#   bench/hostile-share.sh BUILD_DIR     (a Release build with -DVORLAT_BUILD_BENCH=ON)
set -euo pipefail
probe="$(cd "$1" && pwd)/bench/share_load_probe"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import bz2, os, sqlite3, sys
work = sys.argv[1]

def packed(name, parts):
    c = bz2.BZ2Compressor(9)
    with open(os.path.join(work, name), "wb") as f:
        for part in parts:
            f.write(c.compress(part.encode()))
        f.write(c.flush())

def bomb():  # two million files two folders deep, names and TTHs alike
    yield "<FileListing>"
    for d in range(2000):
        yield ('<Directory Name="Library of a collector number %d"><Directory Name="Books of '
               'one author with a long name">' % d + "".join(
                   '<File Name="file %d.pdf" TTH="%039d"/>' % (i, i) for i in range(1000)) +
               "</Directory></Directory>")
    yield "</FileListing>"

packed("bomb.xml.bz2", bomb())
packed("deep.xml.bz2", ["<FileListing>"] +
       ['<Directory Name="d"><File Name="f" TTH="T"/>'] * 20000 + ["</Directory>"] * 20000 +
       ["</FileListing>"])
packed("attribute.xml.bz2", ['<FileListing><File Name="', "n" * (50 << 20), '" TTH="T"/></FileListing>'])
db = sqlite3.connect(os.path.join(work, "db.sqlite3"))
db.executescript("CREATE TABLE hashdata (root TEXT PRIMARY KEY, size INTEGER, tthl BLOB);"
                 "CREATE TABLE hashfiles (id INTEGER PRIMARY KEY, filename TEXT, tth TEXT, lastmod INTEGER);"
                 "INSERT INTO hashdata VALUES ('T', 1, X'00');")
db.execute("INSERT INTO hashfiles VALUES (1, ?, 'T', 0)", ("/" + "p" * (100 << 20),))
db.commit()
db.close()
PY
"$probe" make-leveldb "$work/FileIndex" 100
for file in bomb.xml.bz2 deep.xml.bz2 attribute.xml.bz2 db.sqlite3 FileIndex; do
    echo "== $file ($(du -sh "$work/$file" | cut -f1))"
    /usr/bin/time -v "$probe" load "$work/$file" 2>"$work/time.txt"
    grep -E "Maximum resident|Elapsed \(wall" "$work/time.txt"
done
