#include "queue/OutputGuard.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kBefore{"Файл \""};
constexpr Cp1251Literal kAfter{"\" - это сам файл очереди, он не будет заменён."};

}  // namespace

void EnsureOutputIsNotQueue(const FilePath& queueFile, const FilePath& outputFile) {
    std::error_code ec;
    // equivalent() sees through relative names and links; it is false when either is missing.
    if (!std::filesystem::equivalent(queueFile.Native(), outputFile.Native(), ec)) return;
    throw PlatformError(kBefore + outputFile.Text() + kAfter);
}

}  // namespace vorlat
