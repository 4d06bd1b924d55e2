/*
 * Turns a record or a relative path into a full path, a map cell or a count per state. Cells are
 * found by parsing the leading folder number with LayoutFolder and packing it with the collection
 * into one key, so the lookups work only once cellIndex is filled.
 */
#include "collection/AuditResult.h"

namespace vorlat {

std::filesystem::path AuditResult::PathOf(std::size_t record) const {
    const std::uint8_t root = rootOf[record];
    const auto onDisk = namesOnDisk.find(static_cast<std::uint32_t>(record));
    const std::string_view name =
        onDisk != namesOnDisk.end() ? std::string_view(onDisk->second) : catalog.fileNames[record];
    std::filesystem::path path;
    // A record found in no root is placed under the first non-empty root; with none, the path
    // stays relative.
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

int AuditResult::CellOf(std::size_t record) const {
    std::uint64_t folder = 0;
    if (!LayoutFolder(catalog.fileNames[record], folder)) return -1;
    const auto found = cellIndex.find(CellKey(catalog.CollectionOf(record), folder));
    return found == cellIndex.end() ? -1 : found->second;
}

int AuditResult::CellOfPath(std::string_view relative) const {
    std::uint64_t folder = 0;
    if (!LayoutFolder(relative, folder)) return -1;
    for (Collection collection : {Collection::Main, Collection::Fiction}) {
        const auto found = cellIndex.find(CellKey(collection, folder));
        if (found != cellIndex.end()) return found->second;
    }
    return -1;
}

bool LayoutFolder(std::string_view name, std::uint64_t& folder) {
    const std::size_t end = name.find_first_of("/\\");
    // At most 18 digits are taken, so neither the sum below nor the doubling in CellKey can
    // overflow. "123000/ab" gives 123000; a name with no separator has no layout folder.
    if (end == 0 || end == std::string_view::npos || end > 18) return false;
    folder = 0;
    for (char c : name.substr(0, end)) {
        if (c < '0' || c > '9') return false;
        folder = folder * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

std::uint64_t CellKey(Collection collection, std::uint64_t folder) {
    // Main folder 1000 becomes 2000 and fiction folder 1000 becomes 2001.
    return folder * 2 + (collection == Collection::Fiction ? 1 : 0);
}

std::size_t AuditResult::CountOf(AuditState state) const {
    if (state == AuditState::NotInCatalogue) return strays.size();
    std::size_t count = 0;
    for (std::uint8_t s : states) count += s == static_cast<std::uint8_t>(state) ? 1 : 0;
    return count;
}

}  // namespace vorlat
