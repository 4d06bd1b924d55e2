#pragma once

#include <memory>

#include "platform/FilePath.h"
#include "share/sources/ShareSource.h"
#include "share/sources/ShareSourceFormat.h"

// The readers of the share data of each DC client. Each opens its source read-only, and throws
// PlatformError with a message the user can act on when it cannot.
namespace vorlat {

// The reader of the format told by DetectShareSourceFormat.
std::unique_ptr<ShareSource> OpenShareSource(const ShareSourceChoice& choice);

// HashIndex.xml of the DC++ family (EiskaltDC++ and others), read line by line.
std::unique_ptr<ShareSource> OpenHashIndex(const FilePath& index);

// FlylinkDC++'s FlylinkDC.sqlite (table fly_file) or ncdc's db.sqlite3 (tables hashfiles and
// hashdata), told by their tables; any other database is refused.
std::unique_ptr<ShareSource> OpenSqliteShareSource(const FilePath& database);

// AirDC++'s FileIndex: a LevelDB folder.
std::unique_ptr<ShareSource> OpenAirDcFileIndex(const FilePath& folder);

// A client's own file list, files.xml or files.xml.bz2 (told by its first bytes). With the
// client's DCPlusPlus.xml beside it, top-level virtual folders become their real folders.
std::unique_ptr<ShareSource> OpenFileList(const FilePath& list);

}  // namespace vorlat
