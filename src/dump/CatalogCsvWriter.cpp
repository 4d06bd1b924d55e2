#include "dump/CatalogCsvWriter.h"

#include <cstdio>

#include "dump/ByteScan.h"
#include "platform/OutputFile.h"
#include "platform/Utf8Decoding.h"

namespace vorlat {
namespace {

constexpr std::string_view kHeaderNames[kCsvFieldCount] = {
    "ID",    "Title", "Author",  "Year", "Identifier", "Pages",   "Filesize",
    "CRC32", "MD5",   "eDonkey", "TTH",  "Extension",  "Filename"};

}  // namespace

bool AppendCsvField(std::string& line, std::string_view field) {
    line += '"';
    bool repaired = false;
    const char* p = field.data();
    const char* end = p + field.size();
    while (p < end) {
        const char* run = p;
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
                ++p;
            } else {
                line.append(p, length);
                p += length;
            }
        }
    }
    line += '"';
    return repaired;
}

CatalogCsvWriter::CatalogCsvWriter(FilePath folder, std::string prefix, std::size_t rowsPerFile)
    : folder_(std::move(folder)), prefix_(std::move(prefix)), rowsPerFile_(rowsPerFile) {}

CatalogCsvWriter::~CatalogCsvWriter() = default;

void CatalogCsvWriter::OpenNextFile() {
    if (file_) file_->Close();
    char number[32];
    std::snprintf(number, sizeof number, "_%03zu.csv", files_.size());
    files_.push_back(folder_ / (prefix_ + number));
    file_ = std::make_unique<OutputFile>(files_.back());
    line_.clear();
    for (int i = 0; i < kCsvFieldCount; ++i) {
        if (i > 0) line_ += ',';
        AppendCsvField(line_, kHeaderNames[i]);
    }
    line_ += "\r\n";
    file_->Write(line_);
    rowsInFile_ = 0;
}

void CatalogCsvWriter::Write(const CsvRow& row) {
    if (!file_ || rowsInFile_ == rowsPerFile_) OpenNextFile();
    line_.clear();
    for (int i = 0; i < kCsvFieldCount; ++i) {
        if (i > 0) line_ += ',';
        if (AppendCsvField(line_, row[i])) ++repaired_;
    }
    line_ += "\r\n";
    file_->Write(line_);
    ++rowsInFile_;
    ++rows_;
}

void CatalogCsvWriter::Finish() {
    if (file_) file_->Close();
    file_.reset();
}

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
            if (at < line.size() && line[at] == '"') {
                field += '"';
                ++at;
            } else {
                break;
            }
        }
    }
    return at == line.size();
}

}  // namespace vorlat
