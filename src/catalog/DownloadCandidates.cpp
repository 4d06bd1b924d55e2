#include "catalog/DownloadCandidates.h"

#include <cstring>

namespace vorlat {
namespace {

char* Put(char* out, std::string_view text) {
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

std::uint32_t Length(std::size_t size) {
    return static_cast<std::uint32_t>(size);
}

}  // namespace

void DownloadCandidates::Add(std::string_view md5, std::string_view tth, const LogParts& log,
                             std::string_view size) {
    const std::size_t logLength =
        log.title.size() + log.author.size() + log.year.size() + log.pages.size() + 3;
    const std::size_t total = md5.size() + tth.size() + logLength + size.size();
    char* const text = arena_.Allocate(total);
    char* out = Put(text, md5);
    out = Put(out, tth);
    out = Put(out, log.title);
    *out++ = ' ';
    out = Put(out, log.author);
    *out++ = ' ';
    out = Put(out, log.year);
    *out++ = ' ';
    out = Put(out, log.pages);
    Put(out, size);
    rows_.push_back(
        {text, Length(md5.size()), Length(tth.size()), Length(logLength), Length(size.size())});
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
