#include "catalog/DownloadCandidates.h"

#include <cstring>

#include "catalog/FastUtf8.h"

namespace vorlat {
namespace {

// Copies text to out, converted from UTF-8 when asked; returns the end of what was written.
bool IsAscii(std::string_view text) {
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

char* Put(char* out, std::string_view text, bool fromUtf8) {
    // Most fields are ASCII, the same in UTF-8 and 1251: a plain copy is cheaper.
    if (fromUtf8 && !IsAscii(text)) {
        // The reader has checked the whole text; a malformed field would convert to nothing.
        const std::size_t length = ConvertUtf8ToCp1251(text, out);
        return length == kNotUtf8 ? out : out + length;
    }
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

std::uint32_t Length(const char* begin, const char* end) {
    return static_cast<std::uint32_t>(end - begin);
}

}  // namespace

void DownloadCandidates::Add(std::string_view md5, std::string_view tth, const LogParts& log,
                             std::string_view size, bool fromUtf8) {
    // Room for the texts as given; 1251 is never longer, and what is left is given back.
    const std::size_t room = md5.size() + tth.size() + log.title.size() + log.author.size() +
                             log.year.size() + log.pages.size() + 3 + size.size();
    char* const text = arena_.Allocate(room);
    char* const md5End = Put(text, md5, fromUtf8);
    char* const tthEnd = Put(md5End, tth, fromUtf8);
    char* out = Put(tthEnd, log.title, fromUtf8);
    *out++ = ' ';
    out = Put(out, log.author, fromUtf8);
    *out++ = ' ';
    out = Put(out, log.year, fromUtf8);
    *out++ = ' ';
    char* const logEnd = Put(out, log.pages, fromUtf8);
    char* const sizeEnd = Put(logEnd, size, fromUtf8);
    arena_.GiveBack(room - static_cast<std::size_t>(sizeEnd - text));
    rows_.push_back({text, Length(text, md5End), Length(md5End, tthEnd), Length(tthEnd, logEnd),
                     Length(logEnd, sizeEnd)});
    held_.push_back(0);
}

std::string_view DownloadCandidates::Md5(std::size_t i) const {
    if (held_[i]) return {};
    return {rows_[i].text, rows_[i].md5Length};
}

std::string_view DownloadCandidates::Tth(std::size_t i) const {
    const Row& r = rows_[i];
    return {r.text + r.md5Length, r.tthLength};
}

std::string_view DownloadCandidates::LogLine(std::size_t i) const {
    const Row& r = rows_[i];
    return {r.text + r.md5Length + r.tthLength, r.logLength};
}

std::string_view DownloadCandidates::Size(std::size_t i) const {
    const Row& r = rows_[i];
    return {r.text + r.md5Length + r.tthLength + r.logLength, r.sizeLength};
}

void DownloadCandidates::Rewind(const Mark& mark) {
    rows_.resize(mark.count);
    held_.resize(mark.count);
    arena_.Rewind(mark.arena);
}

}  // namespace vorlat
