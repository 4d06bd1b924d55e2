#!/usr/bin/env python3
"""Writes the first corpus of each fuzz target: the hostile files the readers were mended for,
and a plain example of each format. Usage: make_seeds.py OUTPUT_FOLDER"""
import bz2
import os
import sqlite3
import struct
import sys
import tempfile

out = sys.argv[1]


def seed(target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def utf16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


LIST = ('<?xml version="1.0" encoding="utf-8"?>\n<FileListing Version="1">'
        '<Directory Name="Books"><File Name="a.pdf" Size="1" TTH="TTHA"/>'
        '<Directory Name="sub"><File Name="b.djvu" Size="2" TTH="TTHB"/></Directory></Directory>'
        '<File Name="top.pdf" TTH="TTHC"/></FileListing>')
HOSTILE = ('<FileListing><Directory Name="Books"><File Name=".." TTH="T"/>'
           '<File Name="../../../etc/hosts" TTH="T"/><File Name="/etc/group" TTH="T"/>'
           '<File Name="C:x" TTH="T"/><Directory Name=".."><File Name="passwd" TTH="T"/>'
           '</Directory></Directory><Directory Name="/"><File Name="shadow" TTH="T"/></Directory>'
           '<Directory Name="/etc"><File Name="shadow" TTH="T"/></Directory></FileListing>')
COMMENTED = '<?xml version="1.0"?>\n<!-- ' + "c" * 4096 + ' -->\n' + LIST[LIST.index("<FileListing"):]
DEEP = "<FileListing>" + '<Directory Name="' + "d" * 100 + '"><File Name="f.pdf" TTH="T"/>' * 400 + \
    "</Directory>" * 400 + "</FileListing>"
LONG_PART = '<FileListing><File Name="' + "n" * (2 << 20) + '" TTH="T"/></FileListing>'

seed("fuzz_file_list", "plain.xml", LIST)
seed("fuzz_file_list", "packed.xml.bz2", bz2.compress(LIST.encode()))
seed("fuzz_file_list", "hostile-names.xml", HOSTILE)
seed("fuzz_file_list", "utf16.xml", utf16(LIST.replace("utf-8", "UTF-16")))
seed("fuzz_file_list", "deep.xml.bz2", bz2.compress(DEEP.encode()))
seed("fuzz_file_list", "long-part.xml.bz2", bz2.compress(LONG_PART.encode()))

seed("fuzz_client_share_folders", "settings.xml",
     '<DCPlusPlus><Settings/><Share><Directory Virtual="Books">/srv/books/</Directory>'
     '<Directory Virtual="Books">/</Directory><Directory Virtual="Music" Incoming="0"></Directory>'
     '</Share><ShareExcluded><Directory>/tmp</Directory></ShareExcluded></DCPlusPlus>')

FLYLINK = ("CREATE TABLE fly_path(id integer PRIMARY KEY AUTOINCREMENT NOT NULL, name text NOT NULL UNIQUE);"
           "CREATE TABLE fly_file(dic_path integer not null, name text not null, size int64 not null,"
           " stamp int64 not null, tth_id int64 not null, hit int64 default 0);")
HASH_BLOCK = ("CREATE TABLE fly_hash_block(tth_id integer PRIMARY KEY NOT NULL, tiger_tree blob,"
              " file_size int64 not null, block_size int64, tth char(24) NOT NULL);")
FLY_ROWS = ("INSERT INTO fly_path VALUES (1, 'c:\\b\\');"
            "INSERT INTO fly_file(dic_path, name, size, stamp, tth_id) VALUES (1, 'a.pdf', 1, 0, 1);")
NCDC = ("CREATE TABLE hashdata (root TEXT NOT NULL PRIMARY KEY, size INTEGER NOT NULL, tthl BLOB NOT NULL);"
        "CREATE TABLE hashfiles (id INTEGER PRIMARY KEY, filename TEXT NOT NULL UNIQUE,"
        " tth TEXT NOT NULL, lastmod INTEGER NOT NULL);")


def database(sql, wal=False):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "db")
        db = sqlite3.connect(path)
        if wal:
            db.execute("PRAGMA journal_mode=WAL")
        db.executescript(sql)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return f.read()


seed("fuzz_sqlite", "flylink.sqlite", database(
    FLYLINK + HASH_BLOCK + FLY_ROWS + "INSERT INTO fly_hash_block VALUES (1, NULL, 1, 1, zeroblob(24));"))
seed("fuzz_sqlite", "ncdc.sqlite3", database(
    NCDC + "INSERT INTO hashdata VALUES ('TTHA', 1, X'00');"
    "INSERT INTO hashfiles VALUES (1, '/a.pdf', 'TTHA', 0), (2, '" + "n" * 40000 + "', 'TTHA', 0);"))
seed("fuzz_sqlite", "endless-view.sqlite", database(
    FLYLINK + FLY_ROWS + "CREATE VIEW fly_hash_block AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
    "SELECT i + 1 FROM n) SELECT 1 AS tth_id, zeroblob(24) AS tth FROM n;"))
seed("fuzz_sqlite", "generated-blob.sqlite", database(
    "CREATE TABLE fly_path(id integer PRIMARY KEY, name text NOT NULL);"
    "CREATE TABLE fly_file(dic_path integer not null, stamp int64, size int64, tth_id int64 not null,"
    " name GENERATED ALWAYS AS (zeroblob(900000000)));" + HASH_BLOCK +
    "INSERT INTO fly_path VALUES (1, 'c:\\b\\');"
    "INSERT INTO fly_file(dic_path, size, stamp, tth_id) VALUES (1, 1, 0, 1);"
    "INSERT INTO fly_hash_block VALUES (1, NULL, 1, 1, zeroblob(24));"))
wal = bytearray(database(NCDC + "INSERT INTO hashdata VALUES ('T', 1, X'00');"
                         "INSERT INTO hashfiles VALUES (1, '/a.pdf', 'T', 0);", wal=True))
wal[18] = 1
seed("fuzz_sqlite", "wal-read-version.sqlite3", bytes(wal))


def crc32c(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ (0x82F63B78 if crc & 1 else 0)
    return crc ^ 0xFFFFFFFF


def varint(n):
    out = b""
    while n >= 0x80:
        out += bytes([n & 0x7F | 0x80])
        n >>= 7
    return out + bytes([n])


def log(records):
    """LevelDB's log of one write batch of (key, value) records, in 32 KB blocks."""
    batch = struct.pack("<QI", 1, len(records))
    for key, value in records:
        batch += b"\x01" + varint(len(key)) + key + varint(len(value)) + value
    out, at, first = b"", 0, True
    while True:
        room = 32768 - len(out) % 32768
        if room < 7:
            out += b"\x00" * room
            continue
        part = batch[at:at + room - 7]
        at += len(part)
        last = at >= len(batch)
        kind = (1 if last else 2) if first else (4 if last else 3)
        crc = crc32c(bytes([kind]) + part)
        masked = (((crc >> 15) | (crc << 17)) + 0xA282EAD8) & 0xFFFFFFFF
        out += struct.pack("<IHB", masked, len(part), kind) + part
        first = False
        if last:
            return out


def value(root):
    return b"\x01" + b"\x00" * 8 + root + b"\x00" * 8


seed("fuzz_leveldb", "records.log", log([(b"c:\\share\\a.pdf", value(b"\x5d" * 24)),
                                         (b"/home/me/b.djvu", value(b"\xff" * 24))]))
seed("fuzz_leveldb", "long-key.log", log([(b"k" * 40000, value(b"\x00" * 24)),
                                          (b"/a.pdf", value(b"\x01" * 24))]))

sqlite_bytes = database(NCDC)
seed("fuzz_share_load", "commented-list", b"\x01" + COMMENTED.encode())
seed("fuzz_share_load", "utf16-list", b"\x01" + utf16(LIST.replace("utf-8", "UTF-16")))
seed("fuzz_share_load", "utf16-hash-index", b"\x00" + utf16("<HashStore/>"))
seed("fuzz_share_load", "bzip2-named-sqlite", b"\x03" + bz2.compress(LIST.encode()))
seed("fuzz_share_load", "sqlite-named-bzip2", b"\x02" + sqlite_bytes)
seed("fuzz_share_load", "hash-index", b"\x00" + b'<HashStore>\n<File Name="/a.pdf" Root="TTHA"/>\n</HashStore>\n')

seed("fuzz_md5_cache", "cache.txt",
     b"vorlat-md5-cache 1\r\n"
     b"900150983cd24fb0d6963f7d28e17f72 3 17 /lib/1000/a%0Ab%25c \r\n"
     b"d41d8cd98f00b204e9800998ecf8427e 0 -5 /lib/1000/\xd0\xba\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0\r\n"
     b"end 2\r\n")
seed("fuzz_md5_cache", "cut-short.txt",
     b"vorlat-md5-cache 1\r\n900150983cd24fb0d6963f7d28e17f72 3 17 /a\r\n")

# The dump targets start from dumps a real mariadb-dump wrote (tests/dump/make-mariadb-dumps.sh)
# and from small dumps of each kind the reader was mended for.
REAL_DUMPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
COLUMNS = "(`ID`,`Title`,`Author`,`Filesize`,`Extension`,`MD5`,`Visible`)"
CREATE_UPDATED = ("CREATE TABLE `updated` (`ID` int, `Title` varchar(2000), `Author` varchar(300),"
                  " `Filesize` bigint, `Extension` varchar(50), `MD5` char(32), `Visible` char(3));\n")
CREATE_HASHES = "CREATE TABLE `hashes` (`md5` char(32), `crc32` char(8), `edonkey` char(32), `tth` char(39));\n"
RECORDS = ("INSERT INTO `updated` " + COLUMNS + " VALUES (1,'Алгебра','Иванов',10,'pdf',"
           "'7B2A4D53FDE834E801C26A2BAB7E0240',''),(2,'x','y',1,'djvu','0cc175b9c0f1b6a831c399e269772661','ban');\n")
HASHES = ("INSERT INTO `hashes` VALUES ('7b2a4d53fde834e801c26a2bab7e0240','1A2B3C4D',"
          "'0123456789ABCDEF0123456789ABCDEF','ZBJ4GWLNVIHMMZ7QPMFHXGPJSGGYI2BM3OD5JBI');\n")
FICTION = ("CREATE TABLE `fiction` (`ID` int, `MD5` char(32), `Title` varchar(2000), `Extension` varchar(10),"
           " `Visible` char(3));\nCREATE TABLE `fiction_hashes` (`md5` char(32), `tth` char(39));\n"
           "INSERT INTO `fiction` VALUES (7,'D41D8CD98F00B204E9800998ECF8427E','Война и мир','FB2','');\n"
           "INSERT INTO `fiction_hashes` VALUES ('d41d8cd98f00b204e9800998ecf8427e','LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ');\n")
MENDED = {
    "both-collections.sql": CREATE_UPDATED + CREATE_HASHES + RECORDS + HASHES + FICTION,
    "hashes-created-first.sql": CREATE_HASHES + CREATE_UPDATED + RECORDS + HASHES,
    "trigger.sql": CREATE_UPDATED + RECORDS + CREATE_HASHES +
    "DELIMITER ;;\n/*!50003 CREATE*/ /*!50003 TRIGGER t BEFORE UPDATE ON updated FOR EACH ROW SET"
    " NEW.Title = CONCAT(NEW.Title, ' */ ; INSERT INTO updated VALUES (1);') */;;\nDELIMITER ;\n" + HASHES,
    "routine.sql": CREATE_UPDATED + "DELIMITER ;;\nCREATE PROCEDURE p()\nBEGIN\n  INSERT INTO updated"
    " (ID, MD5) VALUES (9, 'FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF');\nEND ;;\nDELIMITER ;\n" + RECORDS,
    "if-not-exists.sql": CREATE_UPDATED.replace("TABLE", "TABLE /*!32312 IF NOT EXISTS*/") + RECORDS,
    "comments-between-rows.sql": CREATE_UPDATED + "INSERT INTO `updated` " + COLUMNS + " VALUES -- a\n"
    "(1,'a','b',1,'pdf','7B2A4D53FDE834E801C26A2BAB7E0240','') /* c */ , # d\n"
    "(2,'c','d',2,'pdf','0cc175b9c0f1b6a831c399e269772661','') /*!40000 */;\n",
    "bit-literals.sql": CREATE_UPDATED + "INSERT INTO `updated` " + COLUMNS +
    " VALUES (b'101','x',B'1000001',0b11,'pdf',0x3742,'');\n",
}


def dump_seeds():
    for name in sorted(os.listdir(REAL_DUMPS)):
        with open(os.path.join(REAL_DUMPS, name), "rb") as f:
            yield "mariadb-" + name, f.read()
    for name, text in MENDED.items():
        yield name, text.encode()


for name, data in dump_seeds():
    seed("fuzz_dump_import", name, data)
    # No cut, and the same text cut in three places.
    seed("fuzz_sql_reader", name, b"\x00" + data)
    seed("fuzz_sql_reader", "cut-" + name, b"\x03\x00\x07\x00\x40\x01\x10" + data)
