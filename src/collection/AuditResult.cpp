#include "collection/AuditResult.h"

namespace vorlat {

std::filesystem::path AuditResult::PathOf(std::size_t record) const {
    const std::uint8_t root = rootOf[record];
    const auto onDisk = namesOnDisk.find(static_cast<std::uint32_t>(record));
    const std::string_view name =
        onDisk != namesOnDisk.end() ? std::string_view(onDisk->second) : catalog.fileNames[record];
    std::filesystem::path path;
    if (root != kNoRoot)
        path = roots[root].Native();
    else
        for (const FilePath& first : roots)
            if (!first.Empty()) {
                path = first.Native();
                break;
            }
    path /= PathFromUtf8(name);
    return path.make_preferred();
}

std::size_t AuditResult::CountOf(AuditState state) const {
    if (state == AuditState::NotInCatalogue) return strays.size();
    std::size_t count = 0;
    for (std::uint8_t s : states) count += s == static_cast<std::uint8_t>(state) ? 1 : 0;
    return count;
}

}  // namespace vorlat
