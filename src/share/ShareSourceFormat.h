#pragma once

#include "platform/FilePath.h"

namespace vorlat {

// How the share data named by the settings is stored, told by what the name points at and by
// the file's first bytes.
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

// For an existing file or folder. A name that promises a format its content does not have
// (a *.sqlite that is not SQLite, a *.bz2 that is not bzip2) throws PlatformError saying so.
ShareSourceChoice DetectShareSourceFormat(const FilePath& path);

}  // namespace vorlat
