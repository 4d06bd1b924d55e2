#include "share/ShareLists.h"

#include <cstdint>

#include "platform/Cp1251.h"
#include "platform/Paths.h"

namespace vorlat {
namespace {

// Names seldom hold one: memchr passes over them.
std::size_t QuestionMarks(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find('?', at)) != std::string_view::npos; ++at) ++count;
    return count;
}

}  // namespace

void ShareLists::Add(std::string_view fileName, std::string_view tth,
                     std::string_view originalName) {
    PrTTHIndex.Add(static_cast<std::uint32_t>(Count()));
    PrFileNames.Add(fileName);
    PrTTHs.Add(tth);
    // Every character that 1251 lacks becomes one "?", and every other one converts back to
    // itself: the name holds as many "?" as its original exactly when nothing was lost.
    const bool lossless = QuestionMarks(fileName) == QuestionMarks(originalName);
    originalsNotIn1251_.Add(lossless ? std::string_view() : originalName);
}

std::string ShareLists::OriginalName(std::size_t i) const {
    const std::string_view own = originalsNotIn1251_[i];
    return own.empty() ? Cp1251ToUtf8(PrFileNames[i]) : std::string(own);
}

std::string_view ShareFileExtension(std::string_view name) {
    // The file part: after the last separator (and on Windows after a drive's colon).
#ifdef _WIN32
    const std::size_t cut = name.find_last_of("\\/:");
#else
    const std::size_t cut = name.rfind(kPathSeparator);
#endif
    const std::string_view file = cut == std::string_view::npos ? name : name.substr(cut + 1);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return {};
    return dot + 1 == file.size() ? std::string_view(".") : file.substr(dot + 1);
}

void ShareLists::Clear() {
    PrFileNames.Clear();
    PrTTHs.Clear();
    originalsNotIn1251_.Clear();
    PrTTHIndex.Clear();
}

}  // namespace vorlat
