#include "catalog/CatalogPieces.h"

#include <bit>
#include <filesystem>

#include "platform/TextRangeReader.h"
#include "platform/ThreadCount.h"

namespace vorlat {
namespace {

// Large enough that a piece's partly used arena chunks cost little memory beside its texts,
// small enough that one big file keeps every core busy.
constexpr std::uint64_t kDefaultPieceBytes = std::uint64_t{192} << 20;

}  // namespace

std::vector<CatalogPiece> PlanCatalogPieces(const std::vector<FilePath>& files,
                                            std::uint64_t pieceBytes) {
    if (pieceBytes == 0) pieceBytes = kDefaultPieceBytes;
    std::vector<CatalogPiece> pieces;
    for (std::size_t k = 0; k < files.size(); ++k) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(files[k].Native(), error);
        const std::uint64_t count =
            error || size <= pieceBytes ? 1 : (size + pieceBytes - 1) / pieceBytes;
        for (std::uint64_t i = 0; i < count; ++i) {
            // The last piece runs to the end, whatever the file has grown to.
            const std::uint64_t end =
                i + 1 == count ? TextRangeReader::kToEnd : size / count * (i + 1);
            pieces.push_back({k, i == 0 ? 0 : size / count * i, end});
        }
    }
    return pieces;
}

std::size_t CatalogThreadCount(std::size_t asked) {
    return WorkerThreadCount(asked);
}

std::size_t PieceOutcome::RecordsIn(std::size_t count) const {
    std::size_t records = 0;
    const std::size_t words = count / 64;
    for (std::size_t w = 0; w < words; ++w) records += std::popcount(kept[w]);
    if (count % 64 != 0)
        records += std::popcount(kept[words] & ((std::uint64_t{1} << (count % 64)) - 1));
    return records;
}

}  // namespace vorlat
