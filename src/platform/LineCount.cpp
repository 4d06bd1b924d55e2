#include "platform/LineCount.h"

#include <cstring>
#include <string_view>

#include "platform/TextBlockReader.h"

namespace vorlat {
namespace {

// Calls found(i) for each position of byte c in text; memchr finds the rare break bytes far
// faster than a byte loop.
template <class Found>
void ForEach(std::string_view text, char c, Found found) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const void* at = std::memchr(p, c, static_cast<std::size_t>(end - p));
        if (!at) return;
        p = static_cast<const char*>(at);
        found(static_cast<std::size_t>(p - text.data()));
        ++p;
    }
}

}  // namespace

void LineCounter::Feed(std::string_view block) {
    if (block.empty()) return;
    // Each LF ends a line, and each CR that no LF follows.
    if (crAtBlockEnd_ && block.front() != '\n') ++breaks_;
    crAtBlockEnd_ = false;
    ForEach(block, '\n', [&](std::size_t) { ++breaks_; });
    ForEach(block, '\r', [&](std::size_t i) {
        if (i + 1 == block.size())
            crAtBlockEnd_ = true;
        else if (block[i + 1] != '\n')
            ++breaks_;
    });
    lastByte_ = block.back();
}

std::size_t LineCounter::Lines() const {
    // A last line without a break of its own counts too.
    return breaks_ + (crAtBlockEnd_ ? 1 : 0) + (lastByte_ == '\n' || lastByte_ == '\r' ? 0 : 1);
}

std::size_t CountLinesInFile(const std::filesystem::path& path) {
    TextBlockReader reader(path, TextBlockReader::Cut::AtCharacter);
    LineCounter counter;
    for (std::string_view block; reader.Next(block);) counter.Feed(block);
    return counter.Lines();
}

}  // namespace vorlat
