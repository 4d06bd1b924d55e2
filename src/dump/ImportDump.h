#pragma once

#include "platform/FilePath.h"
#include "platform/OperationContext.h"

namespace vorlat {

struct DumpImportOptions {
    FilePath dump;       // a .sql file or an archive holding .sql or .csv files
    FilePath csvFolder;  // the catalogue folder the CSV files go to
};

// Turns the library's database dump into the catalogue's CSV files in the folder: the records
// of `updated` and `fiction` with the hashes of their files, or the .csv files of an archive as
// they stand. Shows " Import... i MB / N MB", tests the stop flag after every block read, and
// ends the log with what was written. The folder changes only when the import succeeds; stopped
// it stays as it was (false is returned). Errors throw PlatformError, the folder unchanged.
bool ImportDump(const DumpImportOptions& options, const OperationContext& context);

}  // namespace vorlat
