#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CatalogTexts.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"
#include "catalog/TthMatcher.h"
#include "platform/FastUtf8.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/ScanFolder.h"
#include "platform/TextBlockReader.h"

namespace vorlat {
namespace {

// Formatting a status text per candidate would cost more than the matching itself.
constexpr std::size_t kProgressEvery = 4096;

// The TTHs found in one file, each once however often it occurs, by the id the matcher gives
// it: memory grows with the catalogue, never with the file.
class FoundInFile {
public:
    explicit FoundInFile(std::size_t candidates) : seen_(candidates, false) {}

    // Takes the ids of a scan and empties scanned.
    void Take(std::vector<std::uint32_t>& scanned) {
        for (std::uint32_t id : scanned) {
            if (seen_[id]) continue;
            seen_[id] = true;
            ids_.push_back(id);
        }
        scanned.clear();
    }
    void Clear() {
        for (std::uint32_t id : ids_) seen_[id] = false;
        ids_.clear();
    }
    const std::vector<std::uint32_t>& Ids() const { return ids_; }

private:
    std::vector<bool> seen_;
    std::vector<std::uint32_t> ids_;
};

// Collects the candidates whose TTH occurs in the file's text. None, and false, when the file
// is not valid UTF-8: its converted text is empty then.
//
// The file is read in blocks of bounded size whatever its lines, so a TTH may be cut between
// blocks: the seam (the text's last bytes before a block, one pattern long but a byte, and the
// block's first as many) is scanned on its own. Those last bytes may reach back over several
// blocks when a TTH is longer than a block. A TTH found in a seam may be found again, which
// does no harm, since each is taken once.
bool FindHeld(const FilePath& file, TthMatcher& matcher, FoundInFile& held) {
    held.Clear();
    std::vector<std::uint32_t> found;
    const bool convert = !matcher.Empty() && !matcher.SameMatchesInUtf8();
    const std::size_t overlap = matcher.Empty() ? 0 : matcher.LongestPattern() - 1;
    std::unique_ptr<char[]> converted;
    std::size_t convertedCapacity = 0;
    std::string seam;  // the last overlap bytes of the text before the block, then the seam
    TextBlockReader reader(file, TextBlockReader::Cut::AtCharacter);
    for (std::string_view block; reader.Next(block);) {
        if (!convert) {
            if (!IsValidUtf8Fast(block)) {
                held.Clear();
                return false;
            }
        } else {
            if (convertedCapacity < block.size()) {
                converted = std::make_unique_for_overwrite<char[]>(block.size());
                convertedCapacity = block.size();
            }
            const std::size_t length = ConvertUtf8ToCp1251(block, converted.get());
            if (length == kNotUtf8) {
                held.Clear();
                return false;
            }
            block = std::string_view(converted.get(), length);
        }
        if (overlap > 0) {
            const bool carried = !seam.empty();
            seam.append(block.substr(0, overlap));
            if (carried) matcher.Scan(seam, found);
            if (block.size() >= overlap)
                seam.assign(block.substr(block.size() - overlap));
            else if (seam.size() > overlap)
                seam.erase(0, seam.size() - overlap);
        }
        // One-byte TTHs have no seam, but are looked for all the same.
        matcher.Scan(block, found);
        held.Take(found);
        ProcessMessages();
    }
    return true;
}

}  // namespace

void MarkHeldCandidates(const std::string& tthFolder, LogSink& log, bool& stopRequested,
                        DownloadCandidates& candidates) {
    std::vector<FilePath> files;
    ScanFolder(tthFolder + kPathSeparator, "*.xml", files);
    if (files.empty()) return;

    const std::size_t count = candidates.Count();
    TthMatcher matcher(static_cast<std::uint32_t>(count),
                       [&candidates](std::uint32_t id) { return candidates.Tth(id); });
    const std::string fileCount = std::to_string(files.size());
    const std::string candidateCount = std::to_string(count);
    const FractionScope bar;
    FoundInFile held(count);
    for (std::size_t h = 0; h < files.size(); ++h) {
        const std::string& path = files[h].Text();
        ShowProgress(std::to_string(h) + " " + fileCount + " Load... " + path);
        if (FindHeld(files[h], matcher, held)) {
            for (std::uint32_t id : held.Ids())
                matcher.EqualPatterns(id, [&](std::uint32_t equal) { candidates.MarkHeld(equal); });
        } else {
            log.Add(catalog_texts::kFileNotUtf8 + path);
        }

        // Every candidate is still a point where the window is pumped and Stop is honoured.
        const auto showCandidate = [&](std::size_t k) {
            ShowProgress(std::to_string(k + 1) + " " + candidateCount + " in... " + path);
            ShowFraction(h * count + k + 1, files.size() * count);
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
