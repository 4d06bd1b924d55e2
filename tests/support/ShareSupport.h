#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/TextColumn.h"
#include "share/ShareLists.h"

namespace vorlat::test {

inline std::vector<std::string> Column(const TextColumn& column) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < column.Size(); ++i) texts.emplace_back(column[i]);
    return texts;
}

// The share's names as the client wrote them (UTF-8).
inline std::vector<std::string> Originals(const ShareLists& share) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < share.Count(); ++i) names.push_back(share.OriginalName(i));
    return names;
}

// The first progress text of every share load, as the user sees it.
inline std::string Loading() {
    return Utf8ToCp1251(" Загрузка в память данных ...");
}

// ASCII text in UTF-16LE, after its byte order mark.
inline std::string Utf16Le(std::string_view text) {
    std::string out = "\xFF\xFE";
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace vorlat::test
