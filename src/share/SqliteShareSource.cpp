#include "platform/PlatformError.h"
#include "share/ShareSourceReaders.h"

namespace vorlat {

std::unique_ptr<ShareSource> OpenSqliteShareSource(const FilePath& database) {
    throw PlatformError("not yet");
}

}  // namespace vorlat
