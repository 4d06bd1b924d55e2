/*
 * Turns search hits into one UTF-8 string, as title lines, CSV or JSON. FormatHits walks the rows
 * once and fetches each cell through Field, which converts it from 1251 before CsvField or
 * JsonString escapes it. The CSV header and the JSON keys both come from kFieldNames.
 */
#include "cli/SearchOutput.h"

#include <array>
#include <cstdio>

#include "platform/Cp1251.h"

namespace vorlat::cli {
namespace {

// In the order of ResultColumn: the same index picks the name here and the cell in Field.
constexpr std::array<const char*, kResultColumnCount> kFieldNames = {"title", "filename", "md5",
                                                                     "tth", "size"};

// Quotes only a field that needs it and doubles the quotes inside: a"b becomes "a""b", while ab
// stays as it is.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string Field(const ResultRows& rows, std::size_t row, int column) {
    return Cp1251ToUtf8(rows.Text(row, static_cast<ResultColumn>(column)));
}

}  // namespace

std::string FormatHits(const ResultRows& rows, HitFormat format) {
    std::string out;
    if (format == HitFormat::Csv) {
        for (int column = 0; column < kResultColumnCount; ++column)
            out += std::string(column ? "," : "") + kFieldNames[column];
        out += '\n';
    }
    if (format == HitFormat::Json) out += "[";
    for (std::size_t row = 0; row < rows.Size(); ++row) {
        switch (format) {
            case HitFormat::Text:
                out += Field(rows, row, kColumnFind) + '\n';
                break;
            case HitFormat::Csv:
                for (int column = 0; column < kResultColumnCount; ++column)
                    out += (column ? "," : "") + CsvField(Field(rows, row, column));
                out += '\n';
                break;
            case HitFormat::Json:
                // The separator goes before each row but the first, so no comma trails the last
                // one.
                out += row ? ",\n {" : "\n {";
                for (int column = 0; column < kResultColumnCount; ++column)
                    out += std::string(column ? ", " : "") + JsonString(kFieldNames[column]) +
                           ": " + JsonString(Field(rows, row, column));
                out += "}";
                break;
        }
    }
    // Without hits the opening bracket is closed at once, giving a valid empty array.
    if (format == HitFormat::Json) out += rows.Empty() ? "]\n" : "\n]\n";
    return out;
}

}  // namespace vorlat::cli
