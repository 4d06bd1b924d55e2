#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"
#include "catalog/DownloadListTexts.h"
#include "catalog/FastUtf8.h"
#include "catalog/ScanFolder.h"
#include "catalog/TextBlockReader.h"
#include "catalog/TthMatcher.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace vorlat {
namespace {

// Formatting a status text per candidate would cost more than the matching itself.
constexpr std::size_t kProgressEvery = 4096;

// The ids of the candidates whose TTH occurs in the file's text. Empty, and false, when the
// file is not valid UTF-8: its converted text is empty then.
bool FindHeld(const std::string& path, TthMatcher& matcher, std::vector<std::uint32_t>& found) {
    found.clear();
    std::unique_ptr<char[]> converted;
    std::size_t convertedCapacity = 0;
    TextBlockReader reader(path);
    for (std::string_view block; reader.Next(block);) {
        if (matcher.Empty() || matcher.SameMatchesInUtf8()) {
            if (!IsValidUtf8Fast(block)) {
                found.clear();
                return false;
            }
        } else {
            if (convertedCapacity < block.size()) {
                converted = std::make_unique_for_overwrite<char[]>(block.size());
                convertedCapacity = block.size();
            }
            const std::size_t length = ConvertUtf8ToCp1251(block, converted.get());
            if (length == kNotUtf8) {
                found.clear();
                return false;
            }
            block = std::string_view(converted.get(), length);
        }
        matcher.Scan(block, found);
        ProcessMessages();
    }
    return true;
}

}  // namespace

void MarkHeldCandidates(const std::string& tthFolder, LogSink& log, bool& stopRequested,
                        DownloadCandidates& candidates) {
    std::vector<std::string> paths;
    ScanFolder(tthFolder + kPathSeparator, "*.xml", paths);
    if (paths.empty()) return;

    const std::size_t count = candidates.Count();
    TthMatcher matcher(static_cast<std::uint32_t>(count),
                       [&candidates](std::uint32_t id) { return candidates.Tth(id); });
    const std::string fileCount = std::to_string(paths.size());
    const std::string candidateCount = std::to_string(count);
    std::vector<std::uint32_t> found;
    for (std::size_t h = 0; h < paths.size(); ++h) {
        const std::string& path = paths[h];
        ShowProgress(std::to_string(h) + " " + fileCount + " Load... " + path);
        if (FindHeld(path, matcher, found)) {
            for (std::uint32_t id : found) candidates.MarkHeld(id);
        } else {
            log.Add(download_list_texts::kFileNotUtf8 + path);
        }

        // Every candidate is still a point where the window is pumped and Stop is honoured.
        const auto showCandidate = [&](std::size_t k) {
            ShowProgress(std::to_string(k + 1) + " " + candidateCount + " in... " + path);
        };
        for (std::size_t k = 0; k < count; ++k) {
            const bool shown = (k + 1) % kProgressEvery == 0 || k + 1 == count;
            if (shown) showCandidate(k);
            if (stopRequested) {
                if (!shown) showCandidate(k);
                break;
            }
            ProcessMessages();
        }
        if (stopRequested) return;
    }
}

}  // namespace vorlat
