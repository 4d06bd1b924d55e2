#include "catalog/CsvFieldSplitter.h"

#include <cstdint>
#include <cstring>

namespace vorlat {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

std::uint64_t LoadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether some byte of the word is zero, or below n (n at most 128). Exact as a yes/no test.
bool HasZeroByte(std::uint64_t word) {
    return ((word - kOnes) & ~word & kHighs) != 0;
}
bool HasByteBelow(std::uint64_t word, unsigned n) {
    return ((word - kOnes * n) & ~word & kHighs) != 0;
}

bool IsBlank(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    return p;
}

// Titles are long, so eight bytes are tested at a time before the exact byte is looked for.
const char* FindQuote(const char* p, const char* end) {
    while (end - p >= 8 && !HasZeroByte(LoadWord(p) ^ (kOnes * '"'))) p += 8;
    while (p < end && *p != '"') ++p;
    return p;
}

const char* FindUnquotedEnd(const char* p, const char* end) {
    while (end - p >= 8) {
        const std::uint64_t word = LoadWord(p);
        if (HasByteBelow(word, 33) || HasZeroByte(word ^ (kOnes * ','))) break;
        p += 8;
    }
    while (p < end && *p != ',' && !IsBlank(*p)) ++p;
    return p;
}

}  // namespace

std::size_t CsvFieldSplitter::Split(std::string_view line, std::size_t maxFields) {
    fields_.clear();
    // Sized to the line up front: a collapsed field is never longer, and views into it must
    // survive the rest of the line.
    if (unquoted_.size() < line.size()) unquoted_.resize(line.size());
    char* out = unquoted_.data();

    const char* p = line.data();
    const char* const end = p + line.size();
    p = SkipBlanks(p, end);
    while (p < end && fields_.size() < maxFields) {
        if (*p == '"') {
            const char* begin = p + 1;
            const char* close = FindQuote(begin, end);
            if (close + 1 < end && close[1] == '"') {
                char* const start = out;
                for (;;) {
                    std::memcpy(out, begin, static_cast<std::size_t>(close - begin));
                    out += close - begin;
                    if (!(close + 1 < end && close[1] == '"')) break;
                    *out++ = '"';
                    begin = close + 2;
                    close = FindQuote(begin, end);
                }
                fields_.emplace_back(start, static_cast<std::size_t>(out - start));
            } else {
                fields_.emplace_back(begin, static_cast<std::size_t>(close - begin));
            }
            p = close < end ? close + 1 : end;
        } else {
            const char* stop = FindUnquotedEnd(p, end);
            fields_.emplace_back(p, static_cast<std::size_t>(stop - p));
            p = stop;
        }
        p = SkipBlanks(p, end);
        if (p < end && *p == ',') {
            ++p;
            if (p == end) {
                if (fields_.size() < maxFields) fields_.emplace_back();
                break;
            }
            p = SkipBlanks(p, end);
        }
    }
    return fields_.size();
}

}  // namespace vorlat
