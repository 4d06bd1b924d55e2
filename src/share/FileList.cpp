#include "platform/PlatformError.h"
#include "share/ShareSourceReaders.h"

namespace vorlat {

std::unique_ptr<ShareSource> OpenFileList(const FilePath& list) {
    throw PlatformError("not yet");
}

}  // namespace vorlat
