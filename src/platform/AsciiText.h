#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// ASCII letter case, hex digits and the last part of a path, for the names and words of file
// formats (SQL words, table and column names, file extensions, hashes, option names). Other
// bytes stay as they are, and nothing depends on the C locale.
namespace vorlat::ascii {

// The value of a hex digit, or -1 for any other byte.
constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline void AppendLower(std::string& out, std::string_view text) {
    for (char c : text) out += Lower(c);
}
inline std::string ToLower(std::string_view text) {
    std::string lower;
    AppendLower(lower, text);
    return lower;
}
inline std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = Upper(c);
    return upper;
}
inline bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}
// The last part of a path: after its last "/" or "\\".
inline std::string_view LastPathPart(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

inline bool EndsWithLetters(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           SameLetters(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace vorlat::ascii
