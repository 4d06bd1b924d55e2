/*
 * Passes the chosen path to the opener for its format; what that opener throws goes straight to
 * the caller.
 */
#include "share/sources/ShareSourceReaders.h"

namespace vorlat {

std::unique_ptr<ShareSource> OpenShareSource(const ShareSourceChoice& choice) {
    switch (choice.format) {
        case ShareSourceFormat::HashIndex:
            return OpenHashIndex(choice.path);
        case ShareSourceFormat::SqliteDatabase:
            return OpenSqliteShareSource(choice.path);
        case ShareSourceFormat::LevelDbFolder:
            return OpenAirDcFileIndex(choice.path);
        case ShareSourceFormat::FileList:
            return OpenFileList(choice.path);
    }
    // Reached only with a value outside the enum; without a default, compilers can warn of a
    // format lacking its case.
    return nullptr;
}

}  // namespace vorlat
