#include "dump/ImportDump.h"

#include <filesystem>
#include <memory>
#include <new>
#include <set>

#include "dump/DumpEntries.h"
#include "dump/DumpTexts.h"
#include "dump/ImportFolder.h"
#include "dump/LibraryDumpTables.h"
#include "dump/RowPipeline.h"
#include "dump/SqlDumpParser.h"
#include "platform/AsciiText.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/OutputFile.h"
#include "platform/PlatformError.h"
#include "platform/Progress.h"
#include "platform/ThreadCount.h"
#include "platform/Utf8Decoding.h"

namespace vorlat {
namespace {

struct ImportStopped {};

// Why the CSV file an archive entry would become cannot be made, or empty when it can: its
// name is the entry's own without folders, in UTF-8, and must be a plain file name.
std::string_view BadCsvEntryName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return kEntryNameInvalid;
    for (const char* p = name.data(); p < name.data() + name.size();) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127 || c == ':') return kEntryNameInvalid;
        if (c < 128) {
            ++p;
            continue;
        }
        const std::size_t length = utf8::SequenceLength(p, name.data() + name.size());
        if (length == 0) return kEntryNameInvalid;
        p += length;
    }
    return {};
}

// A name for the log: control characters and stray bytes as "?".
std::string ShownName(std::string_view name) {
    std::string shown;
    for (const char* p = name.data(); p < name.data() + name.size();) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const std::size_t length = c < 128 ? 1 : utf8::SequenceLength(p, name.data() + name.size());
        if (c < 32 || c == 127 || length == 0) {
            shown += '?';
            ++p;
        } else {
            shown.append(p, length);
            p += length;
        }
    }
    return shown;
}

// Streams the dump's entries: SQL through the parser into the library's tables, CSV files into
// the import folder as they stand. A CSV file is written under a name of its own first and
// takes its real name only at the end, when it is known that no table's file has that name.
class DumpImporter final : public DumpEntryConsumer {
public:
    DumpImporter(const FilePath& folder, LibraryDumpTables& tables, SqlDumpHandler& rows,
                 std::string_view dumpName, LogSink& log, bool& stopRequested)
        : folder_(folder),
          tables_(tables),
          rows_(rows),
          dumpName_(Cp1251ToUtf8(dumpName)),
          log_(log),
          stopRequested_(stopRequested) {}

    void BeginEntry(DumpEntryKind kind, std::string_view name) override {
        if (kind == DumpEntryKind::Sql) {
            parser_ = std::make_unique<SqlDumpParser>(rows_);
            ++sqlEntries_;
            return;
        }
        const std::string fileName(ascii::LastPathPart(name));
        std::string_view refused = BadCsvEntryName(fileName);
        if (refused.empty() && !taken_.insert(ascii::ToLower(fileName)).second)
            refused = kEntryNameTaken;
        if (!refused.empty()) {
            log_.AddUtf8(dumpName_ + Cp1251ToUtf8(refused) + ShownName(name));
            return;
        }
        unpacked_.push_back({folder_ / ("unpacked-" + std::to_string(unpacked_.size())), fileName});
        csv_ = std::make_unique<OutputFile>(unpacked_.back().first);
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
        ShowFraction(done, total);
        if (stopRequested_) throw ImportStopped{};
    }

    // Gives the CSV files their names; throws when a table's file has one of them.
    void NameUnpackedFiles() {
        for (const FilePath& written : tables_.Files()) {
            const std::u8string utf8 = written.Native().filename().u8string();
            const std::string name = ascii::ToLower(
                std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
            if (taken_.count(name)) throw PlatformError(kEntryNameOfTable + written.Text());
        }
        for (const auto& [path, name] : unpacked_) {
            const FilePath to(folder_.Native() / PathFromUtf8(name), Utf8ToCp1251Lossy(name));
            std::error_code error;
            std::filesystem::rename(path.Native(), to.Native(), error);
            if (error)
                throw PlatformError("Cannot write file \"" + to.Text() + "\". " +
                                    SystemErrorText(error.value()));
        }
    }

    int SqlEntries() const { return sqlEntries_; }
    std::size_t CsvEntries() const { return unpacked_.size(); }

private:
    FilePath folder_;
    LibraryDumpTables& tables_;
    SqlDumpHandler& rows_;  // the tables' rows, through the pipeline
    std::string dumpName_;  // UTF-8
    LogSink& log_;
    bool& stopRequested_;
    std::unique_ptr<SqlDumpParser> parser_;
    std::unique_ptr<OutputFile> csv_;
    int sqlEntries_ = 0;
    std::vector<std::pair<FilePath, std::string>> unpacked_;  // where written, and its name
    std::set<std::string> taken_;                             // the names in lower case
};

std::string Count(std::size_t n) {
    return std::to_string(n);
}

bool ImportInto(const DumpImportOptions& options, const std::string& dumpName, LogSink& log,
                bool& stopRequested) {
    ImportFolder folder(options.csvFolder);
    const std::string baseName = DumpBaseName(options.dump.Text());
    LibraryDumpTables tables(folder.Path(), baseName);
    // Joined before the tables and the folder go: its thread writes their files.
    RowPipeline rows(tables, WorkerThreadCount() > 1);
    DumpImporter importer(folder.Path(), tables, rows, dumpName, log, stopRequested);
    try {
        try {
            ReadDumpEntries(options.dump, importer);
        } catch (const ImportStopped&) {
            throw;
        } catch (...) {
            // A row before the fault may have failed on the row thread: its error comes first.
            rows.Finish();
            throw;
        }
        rows.Finish();
        tables.Finish();
        importer.NameUnpackedFiles();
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

}  // namespace

bool ImportDump(const DumpImportOptions& options, const OperationContext& context) {
    const ProgressScope progress(context);
    LogSink& log = context.Log();
    bool& stopRequested = context.StopRequested();
    stopRequested = false;
    if (options.dump.Text().empty()) throw PlatformError(kNoDumpFile.Str());
    const std::string dumpName(ascii::LastPathPart(options.dump.Text()));
    log.Add(kImportStart + options.dump.Text() + kImportInto + options.csvFolder.Text());
    try {
        return ImportInto(options, dumpName, log, stopRequested);
    } catch (const std::bad_alloc&) {
        // Thrown here, the import folder is gone already.
        throw PlatformError(kOutOfMemory + options.dump.Text());
    }
}

}  // namespace vorlat
