/*
 * Stores each candidate as one run of bytes in an arena plus a fixed-size row holding the run's
 * start and the lengths of its five pieces. Add writes both, and the accessors find a piece by
 * summing the lengths before it, so the writing order in Add and the sums in the accessors must
 * agree. Rows lie in blocks of 131072, whose number Rewind, Truncate and Append bring back into
 * line with count_ through ResizeBlocks.
 */
#include "catalog/DownloadCandidates.h"

#include <cstring>

#include "platform/FastUtf8.h"

namespace vorlat {
namespace {

// Copies text to out, converted from UTF-8 when asked; returns the end of what was written.
char* Put(char* out, std::string_view text, bool fromUtf8) {
    if (fromUtf8) return out + ConvertValidUtf8ToCp1251(text, out);
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

std::uint32_t Length(const char* begin, const char* end) {
    return static_cast<std::uint32_t>(end - begin);
}

}  // namespace

void DownloadCandidates::Add(std::string_view md5, std::string_view tth, const LogParts& log,
                             std::string_view size, bool fromUtf8, std::string_view filename) {
    // Room for the texts as given; 1251 is never longer, and what is left is given back.
    const std::size_t room = md5.size() + tth.size() + log.title.size() + log.author.size() +
                             log.year.size() + log.pages.size() + 3 + size.size() + filename.size();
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
    char* const filenameEnd = Put(sizeEnd, filename, fromUtf8);
    // A title of two Cyrillic letters takes 4 bytes of room in UTF-8 but 2 once written, so 2 go
    // back.
    arena_.GiveBack(room - static_cast<std::size_t>(filenameEnd - text));
    // Row count_ falls in a block not yet there: with 131072 rows the shift gives 1, equal to the
    // one block held.
    if ((count_ >> kRowsPerBlockBits) == blocks_.size()) {
        blocks_.emplace_back(static_cast<Row*>(AllocateLarge(sizeof(Row) << kRowsPerBlockBits)));
    }
    RowAt(count_++) = {text,
                       Length(text, md5End),
                       Length(md5End, tthEnd),
                       Length(tthEnd, logEnd),
                       Length(logEnd, sizeEnd),
                       Length(sizeEnd, filenameEnd)};
}

std::string_view DownloadCandidates::Md5(std::size_t i) const {
    const Row& r = RowAt(i);
    // The mark is only the top bit, so the length below it survives and the other accessors, which
    // mask the bit, still find their texts.
    if (r.md5Length & kHeld) return {};
    return {r.text, r.md5Length};
}

std::string_view DownloadCandidates::Tth(std::size_t i) const {
    const Row& r = RowAt(i);
    return {r.text + (r.md5Length & ~kHeld), r.tthLength};
}

std::string_view DownloadCandidates::LogLine(std::size_t i) const {
    const Row& r = RowAt(i);
    return {r.text + (r.md5Length & ~kHeld) + r.tthLength, r.logLength};
}

std::string_view DownloadCandidates::Size(std::size_t i) const {
    const Row& r = RowAt(i);
    return {r.text + (r.md5Length & ~kHeld) + r.tthLength + r.logLength, r.sizeLength};
}

std::string_view DownloadCandidates::Filename(std::size_t i) const {
    const Row& r = RowAt(i);
    return {r.text + (r.md5Length & ~kHeld) + r.tthLength + r.logLength + r.sizeLength,
            r.filenameLength};
}

void DownloadCandidates::ResizeBlocks() {
    // Rounds up: 131072 rows need one block, 131073 need two, and 0 need none.
    const std::size_t blocksNeeded =
        (count_ + (std::size_t{1} << kRowsPerBlockBits) - 1) >> kRowsPerBlockBits;
    if (blocksNeeded < blocks_.size()) blocks_.resize(blocksNeeded);
    while (blocks_.size() < blocksNeeded)
        blocks_.emplace_back(static_cast<Row*>(AllocateLarge(sizeof(Row) << kRowsPerBlockBits)));
}

void DownloadCandidates::Rewind(const Mark& mark) {
    count_ = mark.count;
    ResizeBlocks();
    arena_.Rewind(mark.arena);
}

void DownloadCandidates::Truncate(std::size_t count) {
    if (count >= count_) return;
    count_ = count;
    ResizeBlocks();
}

void DownloadCandidates::Append(DownloadCandidates&& part, std::size_t count) {
    // The rows hold pointers into these chunks, so taking the chunks over as they are lets the
    // rows be copied unchanged below.
    for (std::size_t chunk = 0; chunk < part.arena_.ChunkCount(); ++chunk)
        arena_.AdoptChunk(part.arena_, chunk, part.arena_.ChunkUsed(chunk));
    const std::size_t base = count_;
    // Raised before ResizeBlocks, which works from count_ and must provide the blocks that RowAt
    // then writes to.
    count_ += count;
    ResizeBlocks();
    for (std::size_t i = 0; i < count; ++i) RowAt(base + i) = part.RowAt(i);
    part = DownloadCandidates();
}

}  // namespace vorlat
