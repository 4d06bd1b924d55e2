#include "catalog/CsvFieldSplitter.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/Simd.h"

namespace vorlat {
namespace {

bool IsBlank(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    return p;
}

const char* FindUnquotedEnd(const char* p, const char* end) {
    while (p < end && *p != ',' && !IsBlank(*p)) ++p;
    return p;
}

const char* FindQuote(const char* p, const char* end) {
    const void* quote = std::memchr(p, '"', static_cast<std::size_t>(end - p));
    return quote ? static_cast<const char*>(quote) : end;
}

// Bit i is set when byte word + i of the line is a double quote.
inline std::uint64_t QuoteBits(const char* line, std::size_t size, std::size_t word) {
    const char* p = line + word;
#ifdef VORLAT_HAVE_SSE2
    if (size - word >= 64) {
        const __m128i quote = _mm_set1_epi8('"');
        std::uint64_t bits = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + part * 16));
            const auto mask =
                static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
            bits |= std::uint64_t{mask} << (part * 16);
        }
        return bits;
    }
#endif
    const std::size_t count = size - word < 64 ? size - word : 64;
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (p[i] == '"') bits |= std::uint64_t{1} << i;
    return bits;
}

}  // namespace

const char* CsvFieldSplitter::SplitPlainQuoted(const char* p, std::size_t maxFields) {
    const char* const base = line_.data();
    const std::size_t size = line_.size();
    std::size_t open = static_cast<std::size_t>(p - base);
    if (open >= size || base[open] != '"') return p;

    std::size_t word = open & ~std::size_t{63};
    std::uint64_t bits = QuoteBits(base, size, word) & (~std::uint64_t{0} << (open & 63));
    // The position of the next quote in the line, its size when there is none.
    const auto nextQuote = [&]() -> std::size_t {
        while (bits == 0) {
            word += 64;
            if (word >= size) return size;
            bits = QuoteBits(base, size, word);
        }
        const std::size_t quote = word + static_cast<std::size_t>(std::countr_zero(bits));
        bits &= bits - 1;
        return quote;
    };

    std::string_view* const first = fields_.data();
    std::string_view* out = first + count_;
    std::string_view* const limit = first + maxFields;
    const char* rest = base + size;
    nextQuote();  // the one at open
    for (;;) {
        const std::size_t close = nextQuote();
        const std::size_t after = close + 1;
        if (close >= size || (after < size && base[after] != ',')) {
            rest = base + open;  // unclosed, a doubled quote, or blanks after the field
            break;
        }
        *out++ = std::string_view(base + open + 1, close - open - 1);
        if (after == size || out == limit) break;
        if (after + 1 == size) {
            *out++ = std::string_view();  // a comma ending the line
            break;
        }
        if (base[after + 1] != '"') {
            rest = SkipBlanks(base + after + 1, base + size);
            break;
        }
        open = after + 1;
        nextQuote();  // the one at open, as the byte before it is a comma
    }
    count_ = static_cast<std::size_t>(out - first);
    return rest;
}

const char* CsvFieldSplitter::SplitOneField(const char* p) {
    const char* const end = line_.data() + line_.size();
    if (*p == '"') {
        const char* begin = p + 1;
        const char* close = FindQuote(begin, end);
        if (close + 1 < end && close[1] == '"') {
            char* const start = unquotedEnd_;
            for (;;) {
                std::memcpy(unquotedEnd_, begin, static_cast<std::size_t>(close - begin));
                unquotedEnd_ += close - begin;
                if (!(close + 1 < end && close[1] == '"')) break;
                *unquotedEnd_++ = '"';
                begin = close + 2;
                close = FindQuote(begin, end);
            }
            fields_[count_++] =
                std::string_view(start, static_cast<std::size_t>(unquotedEnd_ - start));
        } else {
            fields_[count_++] = std::string_view(begin, static_cast<std::size_t>(close - begin));
        }
        p = close < end ? close + 1 : end;
    } else {
        const char* stop = FindUnquotedEnd(p, end);
        fields_[count_++] = std::string_view(p, static_cast<std::size_t>(stop - p));
        p = stop;
    }
    p = SkipBlanks(p, end);
    if (p < end && *p == ',') {
        ++p;
        if (p == end) {
            fields_[count_++] = std::string_view();
            return end;
        }
        p = SkipBlanks(p, end);
    }
    return p;
}

std::size_t CsvFieldSplitter::Split(std::string_view line, std::size_t maxFields) {
    line_ = line;
    count_ = 0;
    // A line of n bytes has at most n + 1 fields; one more slot takes the empty field of a
    // final comma that goes past maxFields.
    if (maxFields > line.size() + 1) maxFields = line.size() + 1;
    if (fields_.size() < maxFields + 1) fields_.resize(maxFields + 1);
    // Sized to the line up front: a collapsed field is never longer, and views into it must
    // survive the rest of the line.
    if (unquoted_.size() < line.size()) unquoted_.resize(line.size());
    unquotedEnd_ = unquoted_.data();

    const char* const end = line.data() + line.size();
    const char* p = SkipBlanks(line.data(), end);
    while (p < end && count_ < maxFields) {
        p = SplitPlainQuoted(p, maxFields);
        if (p < end && count_ < maxFields) p = SplitOneField(p);
    }
    if (count_ > maxFields) count_ = maxFields;
    return count_;
}

void CsvFieldSplitter::Start(std::string_view line) {
    line_ = line;
    count_ = handed_ = 0;
    // One field, and the empty one of a comma that ends the line.
    if (fields_.size() < 2) fields_.resize(2);
    if (unquoted_.size() < line.size()) unquoted_.resize(line.size());
    cursor_ = SkipBlanks(line.data(), line.data() + line.size());
}

bool CsvFieldSplitter::Next(std::string_view& field) {
    if (handed_ == count_) {
        if (cursor_ >= line_.data() + line_.size()) return false;
        count_ = handed_ = 0;
        unquotedEnd_ = unquoted_.data();
        cursor_ = SplitOneField(cursor_);
    }
    field = fields_[handed_++];
    return true;
}

}  // namespace vorlat
