#pragma once

#include "platform/FilePath.h"

namespace vorlat {

// How the share data named by the settings is stored, told by what the name points at, then by
// the file's first bytes, and for XML by its root element.
enum class ShareSourceFormat {
    HashIndex,       // HashIndex.xml of the DC++ family (any XML that is not a file list)
    SqliteDatabase,  // FlylinkDC.sqlite or ncdc's db.sqlite3: the tables tell which
    LevelDbFolder,   // AirDC++'s FileIndex folder
    FileList,        // files.xml or files.xml.bz2 of any client
};

struct ShareSourceChoice {
    ShareSourceFormat format;
    FilePath path;  // the folder for LevelDbFolder, even when its CURRENT file was named
};

// For an existing file or folder. A name that promises a format (*.sqlite, *.sqlite3, *.db,
// *.bz2, *.bz2.bak) is that format or throws PlatformError saying what it is not, whatever the
// content; so does UTF-16 text that is not a file list, which the hash index reader cannot read.
ShareSourceChoice DetectShareSourceFormat(const FilePath& path);

}  // namespace vorlat
