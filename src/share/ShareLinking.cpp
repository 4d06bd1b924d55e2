#include "share/ShareLinking.h"

#include <filesystem>
#include <optional>

#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "platform/RootFolders.h"
#include "search/SearchTexts.h"
#include "share/ShareLists.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kFoundInShare{"в шаре найдено"};
constexpr std::size_t kProgressEvery = 100;

// The first shared copy with the TTH that exists on disk: of the entries whose TTH is the
// row's exactly, in the index's order; when only entries that differ in letter case are found,
// the first of them alone is tried.
std::optional<std::uint32_t> ExistingCopy(const ShareLists& share, std::string_view tth) {
    const auto found = share.PrTTHIndex.Find(share.PrTTHs, tth);
    if (found.empty()) return std::nullopt;
    bool anyExact = false;
    for (std::uint32_t entry : found) {
        if (share.PrTTHs[entry] != tth) continue;
        anyExact = true;
        if (FileExists(FilePath::FromUtf8(share.OriginalName(entry)))) return entry;
    }
    if (!anyExact && FileExists(FilePath::FromUtf8(share.OriginalName(found.front()))))
        return found.front();
    return std::nullopt;
}

}  // namespace

void LinkToShare(const ShareLists& share, const std::vector<std::string>& rootFolders,
                 ResultRows& rows) {
    const std::size_t count = rows.Size();
    const std::string total = std::to_string(count).insert(0, 1, '/');
    std::size_t local = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bool hasFile = ExistsUnderRootFolder(rows.Text(i, kColumnNameFiles), rootFolders);
        if (!hasFile) {
            if (const auto entry = ExistingCopy(share, rows.Text(i, kColumnTTH))) {
                rows.SetFileName(i, share.PrFileNames[*entry], share.OriginalName(*entry));
                const std::string_view title = rows.Text(i, kColumnFind);
                if (!title.starts_with("  "))
                    rows.SetText(i, kColumnFind, "  " + std::string(title));
                hasFile = true;
            }
        }
        if (i % kProgressEvery == 0) ShowProgress(std::to_string(i + 1) + total);
        if (hasFile) ++local;
    }
    ShowProgress(kFoundInShare + std::to_string(local) + search_texts::kOf + std::to_string(count));
}

}  // namespace vorlat
