#include "queue/OutputGuard.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"

namespace vorlat {

void EnsureOutputIsNotQueue(std::string_view queueFile, std::string_view outputFile) {
    std::error_code ec;
    // equivalent() sees through relative names and links; it is false when either is missing.
    if (!std::filesystem::equivalent(NativePath(queueFile), NativePath(outputFile), ec)) return;
    static const std::string kBefore = Utf8ToCp1251("Файл \"");
    static const std::string kAfter =
        Utf8ToCp1251("\" - это сам файл очереди, он не будет заменён.");
    throw PlatformError(kBefore + std::string(outputFile) + kAfter);
}

}  // namespace vorlat
