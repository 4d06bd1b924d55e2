#include "platform/TextColumn.h"

#include <algorithm>
#include <cstring>

namespace vorlat {

void TextColumn::Add(std::string_view text) {
    char* place = bytes_.Allocate(text.size());
    if (!text.empty()) std::memcpy(place, text.data(), text.size());
    AddStart(place);
}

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

std::vector<TextColumn::Chunk> TextColumn::Chunks() const {
    std::vector<Chunk> chunks;
    for (std::size_t i = 0; i < starts_.size();) {
        const std::size_t chunk = ChunkOf(starts_[i]);
        std::size_t end = i + 1;
        while (end < starts_.size() && ChunkOf(starts_[end]) == chunk) ++end;
        chunks.push_back({{bytes_.ChunkStart(chunk), bytes_.ChunkUsed(chunk)}, i, end - i});
        i = end;
    }
    return chunks;
}

std::size_t TextColumn::CapacityBytes() const {
    return bytes_.CapacityBytes() + starts_.capacity() * sizeof(std::uint64_t);
}

}  // namespace vorlat
