#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "catalog/CatalogTexts.h"
#include "catalog/CsvIndex.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace vorlat {
namespace {

// A size too long for 64 bits is left out like any other size that is not a number; a total
// that would overflow stays at the largest value.
void AddSize(std::string_view size, std::int64_t& total) {
    if (!IsAllDigits(size)) return;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), value);
    if (error != std::errc() || end != size.data() + size.size()) return;
    if (total > std::numeric_limits<std::int64_t>::max() - value)
        total = std::numeric_limits<std::int64_t>::max();
    else
        total += value;
}

constexpr std::string_view kOutOption = "  out=";
constexpr std::string_view kChecksumOption = "  checksum=md5=";

// aria2 compares digests as written, so the catalogue's upper-case MD5 is lowered.
void AppendLowerAscii(std::string& out, std::string_view text) {
    for (char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void AppendAria2Options(std::string& out, std::string_view filename, std::string_view md5) {
    if (!filename.empty()) {
        out += kOutOption;
        out += filename;
        out += "\r\n";
    }
    out += kChecksumOption;
    AppendLowerAscii(out, md5);
    out += "\r\n";
}

}  // namespace

void WriteDownloadList(const DownloadListOptions& options, const DownloadCandidates& candidates,
                       LogSink& log, const bool& stopRequested) {
    namespace texts = catalog_texts;
    const std::size_t count = candidates.Count();
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t md5 = candidates.Md5(k).size();
        if (md5 == 0) continue;
        bytes += options.url.size() + md5 + 2;
        if (options.aria2Options)
            bytes += kOutOption.size() + candidates.Filename(k).size() + 2 +
                     kChecksumOption.size() + md5 + 2;
    }
    std::string addresses;
    addresses.reserve(bytes);
    std::int64_t total = 0;
    for (std::size_t k = 0; k < count && !stopRequested; ++k) {
        const std::string_view md5 = candidates.Md5(k);
        if (md5.empty()) continue;
        addresses += options.url;
        addresses += md5;
        addresses += "\r\n";
        if (options.aria2Options) AppendAria2Options(addresses, Trim(candidates.Filename(k)), md5);
        log.Add(candidates.LogLine(k));
        AddSize(Trim(candidates.Size(k)), total);
    }
    log.Add(texts::kTotalSize + std::to_string(total));
    // A stopped run has gathered only part of the list; the user's last full list is kept.
    if (stopRequested) {
        log.Add(texts::kStopped);
        return;
    }
    WriteFileBytes(FilePath(options.outputPath), addresses);
}

}  // namespace vorlat
