#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePath.h"

namespace vorlat {

// The five result columns; row i of every column describes the same hit.
enum ResultColumn : int {
    kColumnFind = 0,  // the title line
    kColumnNameFiles,
    kColumnMD5,
    kColumnTTH,
    kColumnSize,
    kResultColumnCount
};

// The five texts of a row that is not (or no longer) a plain catalogue record, in 1251.
using ResultTexts = std::array<std::string, kResultColumnCount>;

// Where the texts of a row that is a record number come from: the catalogue.
class RecordTexts {
public:
    virtual std::string_view RecordText(std::uint32_t record, ResultColumn column) const = 0;

protected:
    ~RecordTexts() = default;
};

// The rows behind the five result views. A catalogue hit is its record number, its texts read
// from the catalogue when asked for; only rows that carry texts of their own (share hits, rows
// rewritten by a command) keep them. Rows are added and removed in all five columns together,
// so the columns stay aligned by construction.
class ResultRows {
public:
    explicit ResultRows(const RecordTexts& records) : records_(&records) {}

    std::size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    std::string_view Text(std::size_t row, ResultColumn column) const;
    // The catalogue record of a row; false for a row that has texts of its own only.
    bool RecordOf(std::size_t row, std::uint32_t& record) const;

    void Clear();
    void Reserve(std::size_t rows) { rows_.reserve(rows); }
    void AddRecord(std::uint32_t record) { rows_.push_back({record, kNone}); }
    // A row with texts of its own; originalName, when given, is the file's name as the file
    // system or the share index writes it (UTF-8), for display and for file operations, where
    // the 1251 texts may have lost characters.
    void AddTexts(ResultTexts texts, std::string originalName = {});
    // The row's original file name; empty for rows without one.
    std::string_view OriginalName(std::size_t row) const;
    // Whether the title column shows the original name (a share hit whose title column has not
    // been rewritten since).
    bool TitleIsOriginalName(std::size_t row) const;
    // Points the row at another file: its file-name column and its original name.
    void SetFileName(std::size_t row, std::string_view name, std::string_view originalName);
    // Gives the row a text of its own in one column; the others keep theirs.
    void SetText(std::size_t row, ResultColumn column, std::string_view text);
    void Remove(std::size_t row);
    // Keeps the rows whose keep byte is set, in their order.
    void Retain(const std::vector<std::uint8_t>& keep);

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Row {
        std::uint32_t record;  // kNone for a row with texts of its own only
        std::uint32_t texts;   // into texts_, or kNone
    };

    const RecordTexts* records_;
    struct OwnTexts {
        ResultTexts texts;
        std::string originalName;
        bool titleIsName = false;
    };
    OwnTexts& OwnOf(std::size_t row);
    std::vector<Row> rows_;
    std::vector<OwnTexts> texts_;
};

// A shared file's name as the title column shows it: without its drive prefix ("C:") when it
// has one, so that a full path begins at its first separator; whole otherwise.
std::string_view WithoutDrive(std::string_view name);

// The file a row's file name stands for: its original name when it has one, so that a name
// 1251 cannot hold is still found; else its 1251 text.
FilePath LocalFileOf(const ResultRows& rows, std::size_t row);

}  // namespace vorlat
