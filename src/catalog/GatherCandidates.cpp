#include "catalog/CatalogFileLoop.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"

namespace vorlat {
namespace {

// Keeps the fields of the download list of every record read; pieces of the files read side by
// side go into tables of their own that the list then takes over.
class CandidateCollector {
public:
    using Part = DownloadCandidates;
    static constexpr bool kPumpsEveryLine = true;

    CandidateCollector(bool fromUtf8, bool keepFilename, DownloadCandidates& candidates)
        : fromUtf8_(fromUtf8), keepFilename_(keepFilename), candidates_(candidates) {}

    DownloadCandidates& Result() { return candidates_; }
    std::size_t Count(const DownloadCandidates& part) const { return part.Count(); }
    void Reserve(DownloadCandidates&, std::size_t) const {}
    void AddRecord(DownloadCandidates& part, const CatalogFileReader& reader) const {
        part.Add(reader.Field(CatalogColumn::MD5), reader.Field(CatalogColumn::TTH),
                 {reader.Field(CatalogColumn::Title), reader.Field(CatalogColumn::Author),
                  reader.Field(CatalogColumn::Year), reader.Field(CatalogColumn::Pages)},
                 reader.Field(CatalogColumn::Filesize), fromUtf8_,
                 keepFilename_ ? reader.Field(CatalogColumn::Filename) : std::string_view());
    }
    void BeginFile(std::size_t, std::size_t) {}
    void Truncate(std::size_t records) { candidates_.Truncate(records); }
    void Append(DownloadCandidates&& part, std::size_t records) {
        candidates_.Append(std::move(part), records);
    }

private:
    const bool fromUtf8_;
    const bool keepFilename_;
    DownloadCandidates& candidates_;
};

}  // namespace

void GatherCandidates(const std::vector<FilePath>& csvFiles, const DownloadListOptions& options,
                      LogSink& log, bool& stopRequested, DownloadCandidates& candidates) {
    CandidateCollector collector(options.utf8ToAnsi, options.aria2Options, candidates);
    // The download list counts its files from 0.
    ReadCatalogFiles(csvFiles, options, 0, log, stopRequested, collector);
}

}  // namespace vorlat
