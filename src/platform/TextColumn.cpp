/*
 * Packs texts end to end in arena chunks and keeps one 64-bit start per text: the chunk number
 * above the low 40 bits, the offset below. No length is stored, so the starts must follow the
 * order of the bytes, and whatever drops entries must cut the arena at the same place. Append
 * moves whole runs of entries between columns, one run per source chunk, and has to rewrite their
 * starts for the new chunk numbers.
 */
#include "platform/TextColumn.h"

#include <algorithm>
#include <cstring>

namespace vorlat {

void TextColumn::Add(std::string_view text) {
    char* place = bytes_.Allocate(text.size());
    if (!text.empty()) std::memcpy(place, text.data(), text.size());
    AddStart(place);
}

// Looks for place in the last chunk, so it must run before the next allocation.
void TextColumn::AddStart(const char* place) {
    const std::size_t chunk = bytes_.ChunkCount() - 1;
    const auto offset = static_cast<std::uint64_t>(place - bytes_.ChunkStart(chunk));
    starts_.push_back((std::uint64_t{chunk} << kOffsetBits) | offset);
}

void TextColumn::Reserve(std::size_t entries) {
    if (entries > starts_.capacity()) starts_.reserve(std::max(entries, 2 * starts_.capacity()));
}

std::string_view TextColumn::operator[](std::size_t i) const {
    const std::uint64_t start = starts_[i];
    const std::size_t chunk = ChunkOf(start);
    const std::size_t end = i + 1 < starts_.size() && ChunkOf(starts_[i + 1]) == chunk
                                ? OffsetOf(starts_[i + 1])
                                : bytes_.ChunkUsed(chunk);
    return {bytes_.ChunkStart(chunk) + OffsetOf(start), end - OffsetOf(start)};
}

void TextColumn::Clear() {
    bytes_.Clear();
    starts_.clear();
    starts_.shrink_to_fit();
}

void TextColumn::Rewind(const Mark& mark) {
    starts_.resize(mark.entries);
    bytes_.Rewind(mark.bytes);
}

void TextColumn::Truncate(std::size_t entries) {
    if (entries >= starts_.size()) return;
    const std::uint64_t start = starts_[entries];
    starts_.resize(entries);
    // The first dropped text's start is where the kept bytes end: chunk 2, offset 100 leaves 3
    // chunks, the last filled to 100.
    bytes_.Rewind({ChunkOf(start) + 1, OffsetOf(start)});
}

void TextColumn::Append(TextColumn&& other, std::size_t entries) {
    // Copying a chunk costs less than leaving most of one unused below this size.
    constexpr std::size_t kCopiedUpTo = 1 << 20;
    const std::size_t base = starts_.size();
    Reserve(base + entries);
    starts_.resize(base + entries);
    const auto& from = other.starts_;
    for (std::size_t i = 0; i < entries;) {
        const std::size_t chunk = ChunkOf(from[i]);
        std::size_t j = i + 1;
        while (j < entries && ChunkOf(from[j]) == chunk) ++j;
        const std::size_t first = OffsetOf(from[i]);
        // Checked against from.size(), not entries: the first text left behind may share the
        // chunk, and its start ends the bytes taken.
        const std::size_t end = j < from.size() && ChunkOf(from[j]) == chunk
                                    ? OffsetOf(from[j])
                                    : other.bytes_.ChunkUsed(chunk);
        const std::size_t size = end - first;
        if (size <= kCopiedUpTo && size <= bytes_.Room()) {
            char* place = bytes_.Allocate(size);
            if (size > 0) std::memcpy(place, other.bytes_.ChunkStart(chunk) + first, size);
            const std::size_t own = bytes_.ChunkCount() - 1;
            const std::size_t at = static_cast<std::size_t>(place - bytes_.ChunkStart(own));
            // A run from offset 300 copied to 1000 puts the text at 340 to 1040.
            for (std::size_t k = i; k < j; ++k)
                starts_[base + k] = StartOf(own, at + OffsetOf(from[k]) - first);
        } else {
            // Offsets hold in an adopted chunk; only its number changes.
            const std::size_t own = bytes_.AdoptChunk(other.bytes_, chunk, end);
            for (std::size_t k = i; k < j; ++k) starts_[base + k] = StartOf(own, OffsetOf(from[k]));
        }
        i = j;
    }
    other.Clear();
}

std::vector<TextColumn::Chunk> TextColumn::Chunks() const {
    std::vector<Chunk> chunks;
    for (std::size_t i = 0; i < starts_.size();) {
        const std::size_t chunk = ChunkOf(starts_[i]);
        std::size_t end = i + 1;
        while (end < starts_.size() && ChunkOf(starts_[end]) == chunk) ++end;
        // The view starts at the chunk's first byte, so OffsetInChunk indexes it directly.
        chunks.push_back({{bytes_.ChunkStart(chunk), bytes_.ChunkUsed(chunk)}, i, end - i});
        i = end;
    }
    return chunks;
}

std::size_t TextColumn::CapacityBytes() const {
    return bytes_.CapacityBytes() + starts_.capacity() * sizeof(std::uint64_t);
}

}  // namespace vorlat
