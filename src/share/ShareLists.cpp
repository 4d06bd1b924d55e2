#include "share/ShareLists.h"

#include <cstdint>

namespace vorlat {

void ShareLists::Add(std::string_view fileName, std::string_view tth,
                     std::string_view originalName) {
    PrTTHIndex.Add(static_cast<std::uint32_t>(Count()));
    PrFileNames.Add(fileName);
    PrTTHs.Add(tth);
    PrOriginalNames.Add(originalName);
}

void ShareLists::Clear() {
    PrFileNames.Clear();
    PrTTHs.Clear();
    PrOriginalNames.Clear();
    PrTTHIndex.Clear();
}

}  // namespace vorlat
