#include "catalog/CatalogFileLoop.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"

namespace vorlat {
namespace {

// Keeps the fields of the download list of every record read.
class CandidateCollector {
public:
    CandidateCollector(bool fromUtf8, bool keepFilename, const bool& stopRequested,
                       DownloadCandidates& candidates)
        : fromUtf8_(fromUtf8),
          keepFilename_(keepFilename),
          stopRequested_(stopRequested),
          candidates_(candidates) {}

    void BeginFile(std::size_t, const FilePath&) { fileStart_ = candidates_.Position(); }

    void AddRecord(const CatalogFileReader& reader) {
        candidates_.Add(reader.Field(CatalogColumn::MD5), reader.Field(CatalogColumn::TTH),
                        {reader.Field(CatalogColumn::Title), reader.Field(CatalogColumn::Author),
                         reader.Field(CatalogColumn::Year), reader.Field(CatalogColumn::Pages)},
                        reader.Field(CatalogColumn::Filesize), fromUtf8_,
                        keepFilename_ ? reader.Field(CatalogColumn::Filename) : std::string_view());
    }

    void DropFile() { candidates_.Rewind(fileStart_); }

    bool KeepReading(const CatalogFileReader&) {
        if (stopRequested_) return false;
        ProcessMessages();
        return true;
    }

private:
    const bool fromUtf8_;
    const bool keepFilename_;
    const bool& stopRequested_;
    DownloadCandidates& candidates_;
    DownloadCandidates::Mark fileStart_{};
};

}  // namespace

void GatherCandidates(const std::vector<FilePath>& csvFiles, const DownloadListOptions& options,
                      LogSink& log, bool& stopRequested, DownloadCandidates& candidates) {
    CandidateCollector collector(options.utf8ToAnsi, options.aria2Options, stopRequested,
                                 candidates);
    // The download list counts its files from 0.
    ReadCatalogFiles(csvFiles, options, 0, log, stopRequested, collector);
}

}  // namespace vorlat
