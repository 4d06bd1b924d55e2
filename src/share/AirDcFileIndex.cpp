/*
 * Asking for an AirDC file index raises a PlatformError for any folder.
 */
#include "platform/PlatformError.h"
#include "share/ShareSourceReaders.h"

namespace vorlat {

std::unique_ptr<ShareSource> OpenAirDcFileIndex(const FilePath& folder) {
    throw PlatformError("not yet");
}

}  // namespace vorlat
