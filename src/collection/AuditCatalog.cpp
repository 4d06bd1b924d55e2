/*
 * Loads the catalogue's *.csv files into the columns the audit works on. LoadAuditCatalog lists
 * the files and gives ReadCatalogFiles an AuditCollector, which adds each record to a part,
 * appends parts to the catalogue and notes where each file starts. One record index runs through
 * all columns, so they must grow and shrink together. CollectionOf later finds a record's
 * collection from the file starts.
 */
#include "collection/AuditCatalog.h"

#include <algorithm>
#include <charconv>

#include "catalog/CatalogFileLoop.h"
#include "platform/AsciiText.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/ScanFolder.h"
#include "search/SearchTexts.h"

namespace vorlat {
namespace {

// The whole text has to be a number: "1024" gives 1024, while an empty text, "12 KB", "-5" or a
// number too large for 64 bits gives kNoSize.
std::uint64_t SizeOf(std::string_view text) {
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return AuditCatalog::kNoSize;
    return size;
}

// The fiction import names its files after the "fiction" dump.
Collection CollectionOfFile(const FilePath& file) {
    // Looks at the file name alone, in lower case, so Fiction_2.csv counts as fiction whatever its
    // folder is called.
    const std::string name = ascii::ToLower(FromNativePath(file.Native().filename()));
    return name.find("fiction") != std::string::npos ? Collection::Fiction : Collection::Main;
}

// Keeps references to the file list and the catalogue, so both must outlive it.
class AuditCollector {
public:
    using Part = AuditCatalog;
    static constexpr bool kPumpsEveryLine = false;

    AuditCollector(const std::vector<FilePath>& files, bool fromUtf8, AuditCatalog& catalog)
        : files_(files), fromUtf8_(fromUtf8), catalog_(catalog) {}

    AuditCatalog& Result() { return catalog_; }
    std::size_t Count(const AuditCatalog& part) const { return part.Count(); }
    void Reserve(AuditCatalog& part, std::size_t records) const { part.sizes.reserve(records); }
    // Adds exactly one entry to every column, even an empty one or kNoSize; a skipped column would
    // shift all later records against each other.
    void AddRecord(AuditCatalog& part, const CatalogFileReader& reader) const {
        const std::string_view fileName = Trim(reader.Field(CatalogColumn::Filename));
        // The file system names files in UTF-8; a catalogue read as 1251 is converted back.
        if (fromUtf8_)
            part.fileNames.Add(fileName);
        else
            part.fileNames.Add(Cp1251ToUtf8(fileName));
        part.ids.Add(Trim(reader.IdField()));
        part.md5s.Add(Trim(reader.Field(CatalogColumn::MD5)));
        part.tths.Add(Trim(reader.Field(CatalogColumn::TTH)));
        part.sizes.push_back(SizeOf(Trim(reader.Field(CatalogColumn::Filesize))));
    }
    void BeginFile(std::size_t, std::size_t) {}
    // The starts must stay in rising order of firstRecord, as CollectionOf searches them by
    // halves.
    void StartFile(std::size_t k, std::size_t firstRecord) {
        catalog_.files.push_back({firstRecord, CollectionOfFile(files_[k])});
    }
    void Truncate(std::size_t records) { catalog_.Truncate(records); }
    void Append(AuditCatalog&& part, std::size_t records) {
        catalog_.Append(std::move(part), records);
    }

private:
    const std::vector<FilePath>& files_;
    const bool fromUtf8_;
    AuditCatalog& catalog_;
};

}  // namespace

// Finds the first start beyond the record and steps back one. With starts 0, 500 and 800, record
// 600 stops at 800 and belongs to the file at 500. If an empty file shares its start with the next
// one, the later entry wins, which is the one holding the record.
Collection AuditCatalog::CollectionOf(std::size_t record) const {
    const auto after = std::upper_bound(
        files.begin(), files.end(), record,
        [](std::size_t r, const FileStart& start) { return r < start.firstRecord; });
    return after == files.begin() ? Collection::Main : std::prev(after)->collection;
}

void AuditCatalog::Clear() {
    for (TextColumn* column : {&fileNames, &ids, &md5s, &tths}) column->Clear();
    sizes.clear();
    files.clear();
    withoutFilename = 0;
}

// Leaves the file starts alone; LoadAuditCatalog drops those beyond the last record at the end.
void AuditCatalog::Truncate(std::size_t records) {
    for (TextColumn* column : {&fileNames, &ids, &md5s, &tths}) column->Truncate(records);
    if (records < sizes.size()) sizes.resize(records);
}

// Takes the first records entries of the part, which must hold at least that many. The part's own
// file starts are not carried over, since StartFile enters them in the catalogue directly.
void AuditCatalog::Append(AuditCatalog&& part, std::size_t records) {
    fileNames.Append(std::move(part.fileNames), records);
    ids.Append(std::move(part.ids), records);
    md5s.Append(std::move(part.md5s), records);
    tths.Append(std::move(part.tths), records);
    sizes.insert(sizes.end(), part.sizes.begin(),
                 part.sizes.begin() + static_cast<std::ptrdiff_t>(records));
    part.Clear();
}

bool LoadAuditCatalog(const CatalogFileOptions& options, AuditCatalog& catalog, LogSink& log,
                      bool& stopRequested) {
    ShowProgress(search_texts::kLoading);
    catalog.Clear();
    std::vector<FilePath> files;
    ScanFolder(options.csvFolder + kPathSeparator, "*.csv", files);
    if (files.empty()) return false;
    CatalogFileOptions every = options;
    // Every record counts: those without a Filename are counted apart, not checked.
    every.extensions.clear();
    every.requireFilename = false;
    AuditCollector collector(files, options.utf8ToAnsi, catalog);
    try {
        ReadCatalogFiles(files, every, 1, log, stopRequested, collector);
    } catch (...) {
        // A failed load leaves an empty catalogue, not a half-read one.
        catalog.Clear();
        throw;
    }
    // A file stopped or found bad as it began may leave its start behind.
    while (!catalog.files.empty() && catalog.files.back().firstRecord > catalog.Count())
        catalog.files.pop_back();
    // Counted once the load is over, because Truncate may take records away again while it runs.
    for (std::size_t r = 0; r < catalog.Count(); ++r)
        if (catalog.fileNames[r].empty()) ++catalog.withoutFilename;
    // True says that there were files, not that all were read: a stopped load ends here too.
    return true;
}

}  // namespace vorlat
