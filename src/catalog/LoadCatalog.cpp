#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/CatalogCommands.h"
#include "catalog/CatalogFileLoop.h"
#include "catalog/CatalogLists.h"
#include "catalog/CsvIndex.h"
#include "platform/Cp1251.h"
#include "platform/FastUtf8.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/ScanFolder.h"
#include "search/SearchTexts.h"

namespace vorlat {
namespace {

// Writes the fields of a record into the lists as the catalogue keeps them, converted to
// 1251 from a UTF-8 file, straight into the lists' memory.
class RecordWriter {
public:
    RecordWriter(const CatalogFileReader& reader, bool fromUtf8, CatalogLists& catalog)
        : reader_(reader), fromUtf8_(fromUtf8), catalog_(catalog) {}

    void AddCurrentRecord() {
        catalog_.BeginRecord();
        const std::string_view titleParts[] = {
            Field(CatalogColumn::Title), Field(CatalogColumn::Author), Field(CatalogColumn::Year),
            Field(CatalogColumn::Pages)};
        const std::size_t room = titleParts[0].size() + titleParts[1].size() +
                                 titleParts[2].size() + titleParts[3].size() + 3;
        catalog_.LgTitles.AddWritten(room, [&](char* out) {
            char* const start = out;
            for (std::size_t k = 0; k < 4; ++k) {
                if (k > 0) *out++ = ' ';
                out += Write(titleParts[k], out);
            }
            return static_cast<std::size_t>(out - start);
        });
        AddTrimmed(catalog_.LgFileNames, CatalogColumn::Filename);
        AddTrimmed(catalog_.LgMD5s, CatalogColumn::MD5);
        AddTrimmed(catalog_.LgTTHs, CatalogColumn::TTH);
        AddTrimmed(catalog_.LgSizes, CatalogColumn::Filesize);
        AddTrimmed(catalog_.LgExts, CatalogColumn::Extension);
        catalog_.AddSearchTextOfLast();
    }

private:
    std::string_view Field(CatalogColumn column) const { return reader_.Field(column); }

    // The 1251 text is never longer than its UTF-8 form.
    std::size_t Write(std::string_view field, char* out) const {
        if (fromUtf8_) return ConvertValidUtf8ToCp1251(field, out);
        if (!field.empty()) std::memcpy(out, field.data(), field.size());
        return field.size();
    }

    // Trimming before converting trims the same: no character converts to a byte below 33.
    void AddTrimmed(TextColumn& column, CatalogColumn field) {
        const std::string_view text = Trim(Field(field));
        column.AddWritten(text.size(), [&](char* out) { return Write(text, out); });
    }

    const CatalogFileReader& reader_;
    const bool fromUtf8_;
    CatalogLists& catalog_;
};

// Makes room for this file's lines and, at the same rate of lines per byte, for the files
// after it: growing the lists file by file would move them again and again. Only a file of
// many lines is a fair sample, and a record's line holds its two dozen fields in a hundred
// bytes or more, so a file of short lines cannot make the lists reserve beyond that.
void ReserveForTheRest(std::size_t lines, std::uintmax_t fileBytes, std::uintmax_t restBytes,
                       CatalogLists& catalog) {
    constexpr std::size_t kFairSample = 1000;
    constexpr std::uintmax_t kFewestBytesPerRecord = 100;
    std::size_t expected = lines;
    if (lines >= kFairSample && fileBytes > 0) {
        const double foreseen = static_cast<double>(lines) * 1.02 * static_cast<double>(restBytes) /
                                static_cast<double>(fileBytes);
        const auto bound = static_cast<double>(restBytes / kFewestBytesPerRecord);
        expected = std::max(lines, static_cast<std::size_t>(std::min(foreseen, bound)));
    }
    catalog.Reserve(catalog.Count() + expected);
}

// Writes every record read into the catalogue; pieces of the files read side by side go into
// lists of their own that the catalogue then takes over.
class CatalogLoader {
public:
    using Part = CatalogLists;
    static constexpr bool kPumpsEveryLine = false;

    CatalogLoader(const std::vector<FilePath>& files, bool fromUtf8, CatalogLists& catalog)
        : fromUtf8_(fromUtf8), catalog_(catalog), bytesFrom_(files.size() + 1, 0) {
        for (std::size_t k = files.size(); k-- > 0;) {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(files[k].Native(), error);
            bytesFrom_[k] = bytesFrom_[k + 1] + (error ? 0 : size);
        }
    }

    CatalogLists& Result() { return catalog_; }
    std::size_t Count(const CatalogLists& part) const { return part.Count(); }
    void Reserve(CatalogLists& part, std::size_t records) const { part.Reserve(records); }
    void AddRecord(CatalogLists& part, const CatalogFileReader& reader) const {
        RecordWriter(reader, fromUtf8_, part).AddCurrentRecord();
    }
    void BeginFile(std::size_t k, std::size_t lines) {
        ReserveForTheRest(lines, bytesFrom_[k] - bytesFrom_[k + 1], bytesFrom_[k], catalog_);
    }
    void Truncate(std::size_t records) { catalog_.Truncate(records); }
    void Append(CatalogLists&& part, std::size_t records) {
        catalog_.Append(std::move(part), records);
    }

private:
    const bool fromUtf8_;
    CatalogLists& catalog_;
    std::vector<std::uintmax_t> bytesFrom_;
};

}  // namespace

void LoadCatalog(const CatalogFileOptions& options, CatalogLists& catalog,
                 const OperationContext& context) {
    const ProgressScope progress(context);
    LogSink& log = context.Log();
    bool& stopRequested = context.StopRequested();
    ShowProgress(search_texts::kLoading);
    log.Clear();
    catalog.Clear();
    stopRequested = false;
    std::vector<FilePath> files;
    ScanFolder(options.csvFolder + kPathSeparator, "*.csv", files);
    CatalogLoader loader(files, options.utf8ToAnsi, catalog);
    try {
        // The load counts its files from 1.
        ReadCatalogFiles(files, options, 1, log, stopRequested, loader);
    } catch (...) {
        // The next search loads afresh once the file is mended.
        catalog.Clear();
        throw;
    }
    catalog.SortTthIndex();
}

}  // namespace vorlat
