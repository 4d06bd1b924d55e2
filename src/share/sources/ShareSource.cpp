/*
 * Builds the one read-failure message; pass the reason as a bare phrase, since the closing full
 * stop is added here.
 */
#include "share/sources/ShareSource.h"

#include <string>

#include "platform/PlatformError.h"

namespace vorlat {

void ThrowShareDataError(const FilePath& path, std::string_view reason) {
    throw PlatformError("Cannot read the share data in \"" + path.Text() +
                        "\": " + std::string(reason) + ".");
}

}  // namespace vorlat
