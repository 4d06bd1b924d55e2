#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorlat {

// Splits one catalogue line into fields by the index's comma rules:
// - blanks (codes 1 to 32) before the first field and after every field are skipped;
// - a field that starts with a double quote runs to the next quote that is not doubled, a
//   doubled quote inside stands for one; an unclosed quote runs to the end of the line;
// - any other field runs up to the next comma or blank;
// - a comma that is the very last character of the line adds one more, empty, field.
// The views point into the line, or into the splitter for quoted fields with doubled quotes, and
// stay valid until the next Split. Nothing is allocated per field once the buffers have grown.
class CsvFieldSplitter {
public:
    // Splits line, stopping once maxFields fields were found. Returns the number found.
    std::size_t Split(std::string_view line, std::size_t maxFields = static_cast<std::size_t>(-1));

    std::size_t Count() const { return count_; }
    std::string_view operator[](std::size_t i) const { return fields_[i]; }

    // The same fields one at a time, for a line of very many: Start, then Next until it gives
    // false. A field stays valid until the next call.
    void Start(std::string_view line);
    bool Next(std::string_view& field);

private:
    // The index quotes every field: "a","b","c". Such fields are taken from the positions of
    // the quotes alone, found 64 bytes at a time. Returns where anything else begins.
    const char* SplitPlainQuoted(const char* p, std::size_t maxFields);
    // One field by the full rules, with the separator after it.
    const char* SplitOneField(const char* p);

    std::vector<std::string_view> fields_;  // sized up front; count_ of them are the line's
    std::size_t count_ = 0;
    std::vector<char> unquoted_;
    char* unquotedEnd_ = nullptr;
    std::string_view line_;
    const char* cursor_ = nullptr;  // where Next goes on
    std::size_t handed_ = 0;        // fields of fields_ that Next gave
};

}  // namespace vorlat
