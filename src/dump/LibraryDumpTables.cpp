/*
 * Turns the rows of two record tables and their hashes tables into catalogue CSV files, joining
 * them by MD5. OnCreateTable remembers column layouts, and PlanInsert maps a statement's columns
 * to slots and gives the target number that the row methods take. A row then goes through TakeRow
 * in one step, or through PrepareRow and TakePreparedRow in two, with Foresee as an optional hint
 * between them. Each collection holds its own hash store, writer and counters. Finish must follow
 * the last row, because it closes the writers and rewrites files whose records came before some
 * hashes; the final counts are ready after it.
 */
#include "dump/LibraryDumpTables.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "dump/DumpTexts.h"
#include "platform/AsciiText.h"
#include "platform/Files.h"
#include "platform/OutputFile.h"
#include "platform/PlatformError.h"
#include "platform/TextBlockReader.h"
#include "platform/TextLines.h"

namespace vorlat {
namespace {

// The columns taken from a record table, by slot.
enum RecordSlot {
    kID,
    kTitle,
    kAuthor,
    kYear,
    kPages,
    kIdentifier,
    kFilesize,
    kExtension,
    kMD5,
    kVisible,
    kRecordSlotCount
};
// In the order of RecordSlot: PlanInsert uses a name's index here as its slot number.
constexpr std::string_view kRecordColumns[kRecordSlotCount] = {
    "ID",         "Title",    "Author",    "Year", "Pages",
    "Identifier", "Filesize", "Extension", "MD5",  "Visible"};

enum HashSlot { kHashMD5, kHashCRC32, kHashEDonkey, kHashTTH, kHashSlotCount };
// In the order of HashSlot, for the same reason.
constexpr std::string_view kHashColumns[kHashSlotCount] = {"md5", "crc32", "edonkey", "tth"};

// NULL and the empty string become the same thing, so a NULL Visible leaves a record shown and a
// NULL hash counts as absent.
std::string_view Text(const SqlValue& value) {
    return value.isNull ? std::string_view() : value.text;
}

// The file's place in the library's folder tree, into name: the thousand its ID falls in, then
// the MD5 in lower case, and for fiction the extension too. Empty without a numeric ID or an MD5.
void LibraryFilename(std::string_view id, std::string_view md5, std::string_view extension,
                     bool withExtension, std::string& name) {
    name.clear();
    unsigned long long number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    // The whole ID must be digits that fit the number: "12a" stops before its end and is refused,
    // as is a value out of range.
    if (error != std::errc() || end != id.data() + id.size() || md5.empty()) return;
    // ID 1234567 gives the folder 1234000, and an ID below 1000 gives 0.
    name = std::to_string(number - number % 1000);
    name += '/';
    ascii::AppendLower(name, md5);
    if (withExtension && !extension.empty()) {
        name += '.';
        ascii::AppendLower(name, extension);
    }
}

// A record's fields but its hashes.
CsvRow RecordFields(const std::vector<SqlValue>& slots, std::string_view filename) {
    CsvRow row;
    row[kFieldID] = Text(slots[kID]);
    row[kFieldTitle] = Text(slots[kTitle]);
    row[kFieldAuthor] = Text(slots[kAuthor]);
    row[kFieldYear] = Text(slots[kYear]);
    row[kFieldIdentifier] = Text(slots[kIdentifier]);
    row[kFieldPages] = Text(slots[kPages]);
    row[kFieldFilesize] = Text(slots[kFilesize]);
    row[kFieldMD5] = Text(slots[kMD5]);
    row[kFieldExtension] = Text(slots[kExtension]);
    row[kFieldFilename] = filename;
    return row;
}

// A prepared row as pieces of text and numbers, each piece after its size.
class PreparedPieces {
public:
    explicit PreparedPieces(std::string& out) : out_(out) {}
    void AddNumber(std::size_t number) {
        // Four bytes in the machine's own order, which PreparedReader reads back the same way; a
        // larger number would lose its upper bits.
        const std::uint32_t value = static_cast<std::uint32_t>(number);
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Add(std::string_view text) {
        AddNumber(text.size());
        out_ += text;
    }
    // A piece appended to the string between Begin and End.
    void Begin() {
        // The size is not known yet, so a zero holds its place until End. The start is kept as an
        // offset because appending may move the string's memory. There is one start_, so pieces
        // cannot nest.
        AddNumber(0);
        start_ = out_.size();
    }
    void End() {
        // If Begin leaves start_ at 8 and ten bytes are appended, 10 is written over the four
        // bytes at offset 4.
        const std::uint32_t size = static_cast<std::uint32_t>(out_.size() - start_);
        std::memcpy(out_.data() + start_ - sizeof size, &size, sizeof size);
    }

private:
    std::string& out_;
    std::size_t start_ = 0;
};

// Takes the pieces back in the order they were written. It checks no bounds, so the calls must
// match those of PrepareRow exactly, and the views it returns last as long as the prepared bytes
// do.
class PreparedReader {
public:
    explicit PreparedReader(std::string_view bytes) : bytes_(bytes) {}
    std::size_t NextNumber() {
        std::uint32_t value = 0;
        // Copied rather than read through a pointer, since a number after a piece of text can
        // stand at any address.
        std::memcpy(&value, bytes_.data(), sizeof value);
        bytes_.remove_prefix(sizeof value);
        return value;
    }
    std::string_view Next() {
        const std::size_t size = NextNumber();
        const std::string_view text = bytes_.substr(0, size);
        bytes_.remove_prefix(size);
        return text;
    }

private:
    std::string_view bytes_;
};

// The lines of a file written by CatalogCsvWriter (CR LF, no field spans lines), a block at a
// time.
template <class OnLine>
void ForEachLine(const FilePath& path, OnLine onLine) {
    TextBlockReader reader(path);
    std::string_view block;
    while (reader.Next(block)) {
        LineCursor lines(block);
        for (std::string_view line; lines.Next(line);) onLine(line);
    }
}

}  // namespace

// One record table with its hashes table and all that is gathered from them. Index 0 is `updated`,
// index 1 is `fiction`.
struct LibraryDumpTables::Collection {
    std::string recordTable;
    std::string hashTable;
    bool fiction = false;
    std::string prefix;
    HashStore hashes;
    // Null until the first record is to be written, so a collection without shown records makes no
    // files.
    std::unique_ptr<CatalogCsvWriter> writer;
    // Set by the table's CREATE TABLE or by an INSERT into it, so an empty hashes table does not
    // count as missing.
    bool hashTableSeen = false;
    // A hash row came after records were written: every written row is joined again at the end.
    bool hashesAfterRecords = false;
    std::size_t hidden = 0;
    std::size_t withoutHashes = 0;
    std::size_t repairedByJoin = 0;
};

LibraryDumpTables::LibraryDumpTables(FilePath folder, std::string prefix)
    : folder_(std::move(folder)), prefix_(std::move(prefix)) {
    collections_[0] = std::make_unique<Collection>();
    collections_[0]->recordTable = "updated";
    collections_[0]->hashTable = "hashes";
    // Each collection has files of its own whatever the dump is called: a dump named after
    // fiction names its non-fiction files with "_libgen" added.
    const bool fictionName = ascii::ToLower(prefix_).find("fiction") != std::string::npos;
    collections_[0]->prefix = fictionName ? prefix_ + "_libgen" : prefix_;
    collections_[1] = std::make_unique<Collection>();
    collections_[1]->recordTable = "fiction";
    collections_[1]->hashTable = "fiction_hashes";
    collections_[1]->fiction = true;
    // "libgen" gives "libgen" and "libgen_fiction"; "fiction" gives "fiction_libgen" and
    // "fiction".
    collections_[1]->prefix = fictionName ? prefix_ : prefix_ + "_fiction";
}

// Defined here, where Collection is a complete type, as deleting it through unique_ptr requires.
LibraryDumpTables::~LibraryDumpTables() = default;

void LibraryDumpTables::OnCreateTable(std::string_view table,
                                      const std::vector<std::string>& columns) {
    const std::string name = ascii::ToLower(table);
    // Kept for every table, under its name in lower case, for INSERT statements that list no
    // columns. A later definition of the same table replaces the earlier one.
    layouts_[name] = columns;
    for (auto& collection : collections_)
        if (name == collection->hashTable) collection->hashTableSeen = true;
}

SqlRowPlan LibraryDumpTables::PlanInsert(std::string_view table,
                                         const std::vector<std::string>& statementColumns,
                                         int& target) {
    const std::string name = ascii::ToLower(table);
    // The rows' target: the collection's index, twice, and 1 for its hashes table.
    target = -1;
    // The four targets are 0 for `updated`, 1 for `hashes`, 2 for `fiction` and 3 for
    // `fiction_hashes`; halving gives the collection and the remainder tells records from hashes.
    for (int c = 0; c < int(collections_.size()) && target < 0; ++c) {
        if (name == collections_[c]->recordTable) target = 2 * c;
        if (name == collections_[c]->hashTable) target = 2 * c + 1;
    }
    // A table of no interest: an empty plan, with the target left at -1.
    if (target < 0) return {};
    Collection& collection = *collections_[static_cast<std::size_t>(target / 2)];
    sawLibraryTable_ = true;

    const auto layout = layouts_.find(name);
    // The statement's own column list wins over the table's layout. With neither, this refers to
    // the empty list and the check below throws, since values cannot be assigned to columns by
    // guessing.
    const std::vector<std::string>& columns =
        !statementColumns.empty() ? statementColumns
                                  : (layout != layouts_.end() ? layout->second : statementColumns);
    if (columns.empty()) throw PlatformError(kNoColumnsOf + ("`" + name + "`"));

    const bool records = target % 2 == 0;
    const std::string_view* wanted = records ? kRecordColumns : kHashColumns;
    const int wantedCount = records ? int(kRecordSlotCount) : int(kHashSlotCount);
    SqlRowPlan plan;
    plan.slotCount = wantedCount;
    // -1 marks a column that is not taken: ID, Title, Foo, MD5 become 0, 1, -1, 8.
    plan.slotOfColumn.assign(columns.size(), -1);
    std::vector<bool> found(static_cast<std::size_t>(wantedCount), false);
    // Names match in either letter case, and the first of two columns with one name keeps the
    // slot.
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (int s = 0; s < wantedCount; ++s)
            if (!found[s] && ascii::SameLetters(columns[c], wanted[s])) {
                plan.slotOfColumn[c] = s;
                found[s] = true;
            }
    // Without the MD5 nothing can be joined, and a record needs its ID for the file name. Other
    // columns may be missing.
    const int key = records ? int(kMD5) : int(kHashMD5);
    if (!found[key] || (records && !found[kID]))
        throw PlatformError(kNoColumnIn + std::string(found[key] ? "ID" : wanted[key]) + kOfTable +
                            ("`" + name + "`"));
    if (!records) collection.hashTableSeen = true;
    return plan;
}

void LibraryDumpTables::TakeRow(int target, const std::vector<SqlValue>& slots) {
    Collection& collection = *collections_[static_cast<std::size_t>(target / 2)];
    if (target % 2 == 1) {
        AddHashes(collection, Text(slots[kHashMD5]), Text(slots[kHashCRC32]),
                  Text(slots[kHashEDonkey]), Text(slots[kHashTTH]));
        return;
    }
    // Any text in Visible hides the record; it is counted but not written.
    if (!Text(slots[kVisible]).empty()) {
        ++collection.hidden;
        return;
    }
    const std::string_view md5 = Text(slots[kMD5]);
    LibraryFilename(Text(slots[kID]), md5, Text(slots[kExtension]), collection.fiction, filename_);
    CsvRow row = RecordFields(slots, filename_);
    // This refers to hashes_, which the next look-up overwrites, so the row must be written before
    // then.
    const FileHashTexts& hashes = HashesOf(collection, md5);
    row[kFieldCRC32] = hashes.crc32;
    row[kFieldEDonkey] = hashes.edonkey;
    row[kFieldTTH] = hashes.tth;
    WriterOf(collection).Write(row);
}

// A prepared record: its CSV line before the CRC32, the MD5 as it is and as a field, the line
// after the TTH, and the fields repaired; a prepared hashes row: its four texts.
void LibraryDumpTables::PrepareRow(int target, const std::vector<SqlValue>& slots,
                                   std::string& out) {
    // Of the members this reads just what the constructor settled, and it builds the file name in
    // a buffer of its own. It leaves the hash store, the writer and the counters to
    // TakePreparedRow.
    PreparedPieces pieces(out);
    if (target % 2 == 1) {
        for (const int slot : {kHashMD5, kHashCRC32, kHashEDonkey, kHashTTH})
            pieces.Add(Text(slots[slot]));
        return;
    }
    const bool hidden = !Text(slots[kVisible]).empty();
    // The first number tells TakePreparedRow and Foresee whether anything follows: a hidden record
    // is the number 1 alone.
    pieces.AddNumber(hidden ? 1 : 0);
    if (hidden) return;
    const Collection& collection = *collections_[static_cast<std::size_t>(target / 2)];
    const std::string_view md5 = Text(slots[kMD5]);
    LibraryFilename(Text(slots[kID]), md5, Text(slots[kExtension]), collection.fiction,
                    preparedFilename_);
    const CsvRow row = RecordFields(slots, preparedFilename_);
    std::size_t repaired = 0;
    pieces.Begin();
    // The ranges exclude their end. These three pieces and the two hash ranges that
    // TakePreparedRow adds must meet without a gap or overlap to make one whole line.
    repaired += AppendCsvFields(out, row, 0, kFieldCRC32);
    pieces.End();
    // The MD5 goes in twice: here as it came, for the look-up, and next as a CSV field, for the
    // line.
    pieces.Add(md5);
    pieces.Begin();
    repaired += AppendCsvFields(out, row, kFieldMD5, kFieldMD5 + 1);
    pieces.End();
    pieces.Begin();
    repaired += AppendCsvFields(out, row, kFieldExtension, kCsvFieldCount);
    out += "\r\n";
    pieces.End();
    pieces.AddNumber(repaired);
}

void LibraryDumpTables::TakePreparedRow(int target, std::string_view prepared) {
    Collection& collection = *collections_[static_cast<std::size_t>(target / 2)];
    PreparedReader pieces(prepared);
    if (target % 2 == 1) {
        // The variables of one declaration are initialised from left to right, so the pieces are
        // read in the order PrepareRow added them.
        const std::string_view md5 = pieces.Next(), crc32 = pieces.Next();
        const std::string_view edonkey = pieces.Next(), tth = pieces.Next();
        AddHashes(collection, md5, crc32, edonkey, tth);
        return;
    }
    if (pieces.NextNumber() != 0) {
        ++collection.hidden;
        return;
    }
    const std::string_view before = pieces.Next(), md5 = pieces.Next();
    const std::string_view md5Field = pieces.Next(), after = pieces.Next();
    std::size_t repaired = pieces.NextNumber();
    const FileHashTexts& hashes = HashesOf(collection, md5);
    CsvRow row;
    row[kFieldCRC32] = hashes.crc32;
    row[kFieldEDonkey] = hashes.edonkey;
    row[kFieldTTH] = hashes.tth;
    // The line is put together in its field order: the prepared start, the CRC32, the prepared
    // MD5, the eDonkey hash and TTH, the prepared rest with its line end. The buffer is reused
    // from row to row.
    line_.assign(before);
    repaired += AppendCsvFields(line_, row, kFieldCRC32, kFieldMD5);
    line_ += md5Field;
    repaired += AppendCsvFields(line_, row, kFieldEDonkey, kFieldExtension);
    line_ += after;
    WriterOf(collection).WriteLine(line_, repaired);
}

void LibraryDumpTables::Foresee(int target, std::string_view prepared, bool near) {
    const Collection& collection = *collections_[static_cast<std::size_t>(target / 2)];
    // Hashes rows look nothing up, and once hashes have followed records HashesOf stops looking
    // too, so fetching would be wasted.
    if (target % 2 == 1 || collection.hashesAfterRecords) return;
    PreparedReader pieces(prepared);
    if (pieces.NextNumber() != 0) return;
    // Skips the start of the line to reach the plain MD5.
    pieces.Next();
    collection.hashes.Prefetch(pieces.Next(), near);
}

void LibraryDumpTables::AddHashes(Collection& collection, std::string_view md5,
                                  std::string_view crc32, std::string_view edonkey,
                                  std::string_view tth) {
    // Rows already written may lack the hash that arrives now. Hidden records do not matter here,
    // as they are in no file.
    if (collection.writer && collection.writer->Rows() > 0) collection.hashesAfterRecords = true;
    collection.hashes.Add(md5, crc32, edonkey, tth);
}

// The flag is tested first so that Find is not called. A Find after an Add sorts the whole store
// again, which would happen over and over in a dump where hashes and records alternate. The result
// is hashes_, valid until the next call.
const FileHashTexts& LibraryDumpTables::HashesOf(Collection& collection, std::string_view md5) {
    // Once hashes have come after records, every row is joined at the end anyway.
    if (collection.hashesAfterRecords || !collection.hashes.Find(md5, hashes_)) {
        hashes_.crc32.clear();
        hashes_.edonkey.clear();
        hashes_.tth.clear();
        ++collection.withoutHashes;
    }
    return hashes_;
}

CatalogCsvWriter& LibraryDumpTables::WriterOf(Collection& collection) {
    if (!collection.writer)
        collection.writer = std::make_unique<CatalogCsvWriter>(folder_, collection.prefix);
    return *collection.writer;
}

// Rewrites the files of records that came before some of the hashes, each row with its hashes
// now; the rows without hashes are counted afresh.
void LibraryDumpTables::JoinWrittenRows(Collection& collection) {
    // The first pass also counted rows that were not looked up at all, so its number is dropped.
    collection.withoutHashes = 0;
    std::array<std::string, kCsvFieldCount> fields;
    std::string line;
    for (const FilePath& path : collection.writer->Files()) {
        std::filesystem::path joinedNative = path.Native();
        joinedNative += ".join";
        const FilePath joined(joinedNative, path.Text() + ".join");
        {
            // The inner block ends the output file before it is renamed below.
            OutputFile out(joined);
            bool header = true;
            ForEachLine(path, [&](std::string_view written) {
                // The first line is the header and is copied without being split. A later line
                // that does not split into fields is copied unchanged too, and is not counted as
                // lacking hashes.
                if (header || !SplitWrittenCsvRow(written, fields)) {
                    header = false;
                    out.Write(written);
                    out.Write("\r\n");
                    return;
                }
                // New for each row: Find leaves its output untouched when it finds nothing, so a
                // shared one would hand this row the hashes of the row before.
                FileHashTexts hashes;
                if (!collection.hashes.Find(fields[kFieldMD5], hashes)) ++collection.withoutHashes;
                fields[kFieldCRC32] = hashes.crc32;
                fields[kFieldEDonkey] = hashes.edonkey;
                fields[kFieldTTH] = hashes.tth;
                line.clear();
                for (int i = 0; i < kCsvFieldCount; ++i) {
                    if (i > 0) line += ',';
                    const bool repaired = AppendCsvField(line, fields[i]);
                    // Repairs to the other fields were counted when the row was first written;
                    // counting them again would inflate the total.
                    if (repaired && (i == kFieldCRC32 || i == kFieldEDonkey || i == kFieldTTH))
                        ++collection.repairedByJoin;
                }
                line += "\r\n";
                out.Write(line);
            });
            out.Close();
        }
        std::error_code error;
        std::filesystem::remove(path.Native(), error);
        // The new file takes the old name, so the paths the writer reports stay valid.
        if (!error) std::filesystem::rename(joined.Native(), path.Native(), error);
        if (error)
            throw PlatformError("Cannot write file \"" + path.Text() + "\". " +
                                SystemErrorText(error.value()));
    }
}

void LibraryDumpTables::Finish() {
    for (auto& collection : collections_) {
        if (!collection->writer) continue;
        // The writer has to be finished before its files are read back. The join waits until here
        // because a hash may come as late as the dump's last row.
        collection->writer->Finish();
        if (collection->hashesAfterRecords) JoinWrittenRows(*collection);
    }
}

DumpImportCounts LibraryDumpTables::Counts() const {
    DumpImportCounts counts;
    for (const auto& collection : collections_) {
        // Added before the writer is tested, since a collection may consist of hidden records
        // alone.
        counts.hidden += collection->hidden;
        if (!collection->writer) continue;
        counts.written += collection->writer->Rows();
        counts.withoutHashes += collection->withoutHashes;
        counts.repairedFields += collection->writer->RepairedFields() + collection->repairedByJoin;
        counts.files += collection->writer->Files().size();
        // One collection with written records and no hashes table is enough to set this; a
        // collection without a writer has no say.
        counts.hashTableMissing |= !collection->hashTableSeen;
    }
    return counts;
}

std::vector<FilePath> LibraryDumpTables::Files() const {
    std::vector<FilePath> files;
    for (const auto& collection : collections_)
        if (collection->writer)
            files.insert(files.end(), collection->writer->Files().begin(),
                         collection->writer->Files().end());
    return files;
}

// Both prefixes are given even when the dump held one collection, so Commit also replaces the
// numbered files an earlier import left for the other.
std::vector<std::string> LibraryDumpTables::Prefixes() const {
    return {collections_[0]->prefix, collections_[1]->prefix};
}

}  // namespace vorlat
