#pragma once

#include <string>
#include <string_view>

// Text inside the program is single-byte code page 1251. These convert it at the edges
// (files in UTF-8, the GUI, file names) and give the locale's case rules and sort order.
namespace vorlat {

// Strict: any malformed UTF-8 sequence anywhere makes the whole result empty.
// Characters that 1251 lacks become "?".
std::string Utf8ToCp1251(std::string_view utf8);

// Lenient form for file names from the file system: malformed bytes become "?".
std::string Utf8ToCp1251Lossy(std::string_view utf8);

std::string Cp1251ToUtf8(std::string_view text);

char UpperChar(char c);
std::string UpperCase(std::string_view text);
void UpperCaseInPlace(std::string& text);
// Writes the upper-cased text to out (text.size() bytes); out may be text.data().
void UpperCaseCopy(std::string_view text, char* out);

// Case-insensitive order of sorted lists: <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
// A byte's place in that order, from 1: CompareText compares texts by these, byte by byte, a
// shorter text first when it is the start of the longer.
unsigned char SortRank(char c);
inline bool SameText(std::string_view a, std::string_view b) {
    return CompareText(a, b) == 0;
}

// Removes every character with a code from 0 to 32 from both ends.
std::string_view Trim(std::string_view text);

}  // namespace vorlat
