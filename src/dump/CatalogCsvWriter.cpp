/*
 * Turns rows into CSV text and spreads them over numbered files. Rows come in two ways: Write
 * quotes and repairs the fields itself and sends long ones out in slices, while WriteLine takes a
 * line already built. Both share the open file, the counters and the opening of the next file on
 * demand. Finish closes the last file and leaves the counts and the file list readable.
 * SplitWrittenCsvRow undoes the quoting, but not the repairs, which lose the bytes they replace.
 */
#include "dump/CatalogCsvWriter.h"

#include <cstdio>

#include "dump/ByteScan.h"
#include "platform/OutputFile.h"
#include "platform/Utf8Decoding.h"

namespace vorlat {
namespace {

// In the order of CsvField, since the header goes through the same column indexes as the rows.
constexpr CsvRow kHeaderNames = {"ID",    "Title",     "Author",  "Year", "Identifier",
                                 "Pages", "Filesize",  "CRC32",   "MD5",  "eDonkey",
                                 "TTH",   "Extension", "Filename"};

}  // namespace

namespace {

// A long field goes out in slices of this size, so that a row is not built whole in memory.
constexpr std::size_t kSliceSize = 1 << 20;

// Appends a field's text, repaired, without its quotes.
bool AppendCsvFieldText(std::string& line, std::string_view field) {
    // Set only for malformed UTF-8; a doubled quote or a control character turned into a blank
    // does not count as a repair.
    bool repaired = false;
    const char* p = field.data();
    const char* end = p + field.size();
    while (p < end) {
        const char* run = p;
        // Copies a whole run of plain bytes at once, then handles the one byte or sequence that
        // stopped it.
        p = bytescan::NotPlainCsv(p, end);
        line.append(run, p);
        if (p == end) break;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"') {
            line += "\"\"";
            ++p;
        } else if (c < 32) {
            line += ' ';
            ++p;
        } else {
            const std::size_t length = utf8::SequenceLength(p, end);
            if (length == 0) {
                line += '?';
                repaired = true;
                // Goes on just one byte further, so a valid character right after a broken one is
                // kept.
                ++p;
            } else {
                line.append(p, length);
                p += length;
            }
        }
    }
    return repaired;
}

// Where to cut a long field before at most limit bytes: not inside a UTF-8 sequence, so each
// slice is repaired as the whole field would be.
std::size_t SliceEnd(std::string_view field, std::size_t limit) {
    if (limit >= field.size()) return field.size();
    // A UTF-8 sequence has at most four bytes, so three steps back reach its first byte: with
    // limit 10 and a character in bytes 7 to 10, the cut moves from 10 to 7. In a longer run of
    // stray continuation bytes it stops there too, so a slice is never empty. The limit must be
    // above 3, or the subtraction would wrap.
    std::size_t cut = limit;
    while (cut > limit - 3 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace

bool AppendCsvField(std::string& line, std::string_view field) {
    line += '"';
    const bool repaired = AppendCsvFieldText(line, field);
    line += '"';
    return repaired;
}

std::size_t AppendCsvFields(std::string& line, const CsvRow& row, int begin, int end) {
    std::size_t repaired = 0;
    for (int i = begin; i < end; ++i) {
        // Tests the column, not begin, so a row appended in parts, say [0, 5) and then [5, 13),
        // gets its comma at the seam.
        if (i > 0) line += ',';
        if (AppendCsvField(line, row[static_cast<std::size_t>(i)])) ++repaired;
    }
    return repaired;
}

CatalogCsvWriter::CatalogCsvWriter(FilePath folder, std::string prefix, std::size_t rowsPerFile)
    : folder_(std::move(folder)), prefix_(std::move(prefix)), rowsPerFile_(rowsPerFile) {}

CatalogCsvWriter::~CatalogCsvWriter() = default;

void CatalogCsvWriter::OpenNextFile() {
    if (file_) file_->Close();
    char number[32];
    // The count of files so far is the number, so the first is _000; past _999 the number simply
    // grows to four digits.
    std::snprintf(number, sizeof number, "_%03zu.csv", files_.size());
    files_.push_back(folder_ / (prefix_ + number));
    file_ = std::make_unique<OutputFile>(files_.back());
    line_.clear();
    AppendCsvFields(line_, kHeaderNames, 0, kCsvFieldCount);
    line_ += "\r\n";
    file_->Write(line_);
    rowsInFile_ = 0;
}

void CatalogCsvWriter::Write(const CsvRow& row) {
    // Opened only when a row needs it: without rows there is no file, and a last file that is
    // exactly full is not followed by one holding just a header.
    if (!file_ || rowsInFile_ == rowsPerFile_) OpenNextFile();
    line_.clear();
    for (int i = 0; i < kCsvFieldCount; ++i) {
        if (i > 0) line_ += ',';
        line_ += '"';
        bool repaired = false;
        for (std::string_view rest = row[i]; !rest.empty();) {
            const std::size_t cut = SliceEnd(rest, kSliceSize);
            repaired |= AppendCsvFieldText(line_, rest.substr(0, cut));
            rest.remove_prefix(cut);
            // Flushing here keeps line_ below about 3 MiB: under one before a slice is added, and
            // a slice of quotes alone doubles to two.
            if (line_.size() >= kSliceSize) {
                file_->Write(line_);
                line_.clear();
            }
        }
        line_ += '"';
        // Counted once per field, however many slices or bytes were repaired.
        if (repaired) ++repaired_;
    }
    line_ += "\r\n";
    file_->Write(line_);
    ++rowsInFile_;
    ++rows_;
}

void CatalogCsvWriter::WriteLine(std::string_view line, std::size_t repairedFields) {
    if (!file_ || rowsInFile_ == rowsPerFile_) OpenNextFile();
    file_->Write(line);
    ++rowsInFile_;
    ++rows_;
    repaired_ += repairedFields;
}

void CatalogCsvWriter::Finish() {
    if (file_) file_->Close();
    // Makes a second Finish do nothing, and a later row start a new file with the next number.
    file_.reset();
}

// On false, fields may already hold part of the row.
bool SplitWrittenCsvRow(std::string_view line, std::array<std::string, kCsvFieldCount>& fields) {
    std::size_t at = 0;
    for (int i = 0; i < kCsvFieldCount; ++i) {
        if (i > 0) {
            if (at >= line.size() || line[at] != ',') return false;
            ++at;
        }
        if (at >= line.size() || line[at] != '"') return false;
        ++at;
        std::string& field = fields[i];
        field.clear();
        for (;;) {
            const std::size_t quote = line.find('"', at);
            if (quote == std::string_view::npos) return false;
            field.append(line.substr(at, quote - at));
            at = quote + 1;
            // A quote followed by another is one quote of the text, and the field goes on;
            // otherwise it was the closing one. So "a""b" gives a"b.
            if (at < line.size() && line[at] == '"') {
                field += '"';
                ++at;
            } else {
                break;
            }
        }
    }
    // Anything after the last field, a line end included, makes the line invalid.
    return at == line.size();
}

}  // namespace vorlat
