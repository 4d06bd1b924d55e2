#include "dump/ImportDump.h"

#include <memory>
#include <optional>

#include "dump/DumpEntries.h"
#include "dump/DumpTexts.h"
#include "dump/ImportFolder.h"
#include "dump/LibraryDumpTables.h"
#include "dump/SqlDumpParser.h"
#include "platform/Cp1251.h"
#include "platform/OutputFile.h"
#include "platform/PlatformError.h"
#include "platform/Progress.h"

namespace vorlat {
namespace {

struct ImportStopped {};

std::string_view LastPart(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The CSV file an archive entry of the old packed index becomes: its own name, without folders.
std::optional<std::string> CsvEntryFileName(std::string_view utf8Name) {
    const std::string name(LastPart(utf8Name));
    if (name.empty() || name == "." || name == ".." || name.find(':') != std::string::npos)
        return std::nullopt;
    return name;
}

// Streams the dump's entries: SQL through the parser into the library's tables, CSV files into
// the import folder as they stand.
class DumpImporter final : public DumpEntryConsumer {
public:
    DumpImporter(const FilePath& folder, LibraryDumpTables& tables, bool& stopRequested)
        : folder_(folder), tables_(tables), stopRequested_(stopRequested) {}

    void BeginEntry(DumpEntryKind kind, std::string_view name) override {
        if (kind == DumpEntryKind::Sql) {
            parser_ = std::make_unique<SqlDumpParser>(tables_);
            ++sqlEntries_;
            return;
        }
        if (const auto fileName = CsvEntryFileName(name)) {
            csv_ = std::make_unique<OutputFile>(folder_ / Utf8ToCp1251Lossy(*fileName));
            csvNames_.push_back(*fileName);
        }
    }
    void Data(std::string_view bytes) override {
        if (parser_) parser_->Feed(bytes);
        if (csv_) csv_->Write(bytes);
    }
    void EndEntry() override {
        if (parser_) parser_->Finish();
        if (csv_) csv_->Close();
        parser_.reset();
        csv_.reset();
    }
    void Progress(std::uint64_t done, std::uint64_t total) override {
        constexpr std::uint64_t kMB = 1 << 20;
        ShowProgress(" Import... " + std::to_string(done / kMB) + " MB / " +
                     std::to_string(total / kMB) + " MB");
        if (stopRequested_) throw ImportStopped{};
    }

    int SqlEntries() const { return sqlEntries_; }
    std::size_t CsvEntries() const { return csvNames_.size(); }

private:
    FilePath folder_;
    LibraryDumpTables& tables_;
    bool& stopRequested_;
    std::unique_ptr<SqlDumpParser> parser_;
    std::unique_ptr<OutputFile> csv_;
    int sqlEntries_ = 0;
    std::vector<std::string> csvNames_;
};

std::string Count(std::size_t n) {
    return std::to_string(n);
}

}  // namespace

bool ImportDump(const DumpImportOptions& options, LogSink& log, bool& stopRequested) {
    stopRequested = false;
    if (options.dump.Text().empty()) throw PlatformError(kNoDumpFile.Str());
    const std::string dumpName(LastPart(options.dump.Text()));
    log.Add(kImportStart + options.dump.Text() + kImportInto + options.csvFolder.Text());

    ImportFolder folder(options.csvFolder);
    const std::string baseName = DumpBaseName(options.dump.Text());
    LibraryDumpTables tables(folder.Path(), baseName);
    DumpImporter importer(folder.Path(), tables, stopRequested);
    try {
        ReadDumpEntries(options.dump, importer);
        tables.Finish();
    } catch (const ImportStopped&) {
        log.Add(kImportStopped + options.csvFolder.Text() + kImportStoppedEnd);
        return false;
    }
    if (importer.SqlEntries() == 0 && importer.CsvEntries() == 0)
        throw PlatformError(kNoEntries + options.dump.Text());
    if (importer.SqlEntries() > 0 && !tables.SawLibraryTable() && importer.CsvEntries() == 0)
        throw PlatformError(kNoLibraryTables + options.dump.Text());
    // An empty or misread dump must not replace a good catalogue.
    if (importer.CsvEntries() == 0 && tables.Counts().written == 0)
        throw PlatformError(kNoRecords + options.dump.Text());

    std::vector<std::string> prefixes;
    if (tables.SawLibraryTable()) prefixes = tables.Prefixes();
    folder.Commit(prefixes);

    const DumpImportCounts counts = tables.Counts();
    if (counts.hashTableMissing && counts.written > 0) log.Add(dumpName + kNoHashTable);
    if (importer.CsvEntries() > 0) log.Add(dumpName + kCsvUnpacked + Count(importer.CsvEntries()));
    if (importer.SqlEntries() > 0)
        log.Add(dumpName + kSummaryRecords + Count(counts.written) + kSummaryHidden +
                Count(counts.hidden) + kSummaryWithoutHashes + Count(counts.withoutHashes) +
                kSummaryRepaired + Count(counts.repairedFields) + kSummaryFiles +
                Count(counts.files));
    return true;
}

}  // namespace vorlat
