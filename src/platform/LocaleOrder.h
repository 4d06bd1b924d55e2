#pragma once

#include <string_view>

// The order in which lists the user reads are sorted: the user's locale, letter case ignored.
namespace vorlat {

// Windows' Russian order of 1251 text with letter case ignored, from a table, on every system:
// <0, 0, >0. Texts first differ by their letters, digits and punctuation, which all have a
// place; hyphens, apostrophes, dashes and control characters are passed over there and only
// break ties, as do accents (Ё after Е, Ї after І). Texts that differ only in letter case or
// in soft hyphens are equal.
int CompareRussianOrder(std::string_view a, std::string_view b);

// The system's own comparison in the user's locale where it has one (Windows), otherwise
// CompareRussianOrder. Texts are 1251.
int CompareUserLocale(std::string_view a, std::string_view b);

}  // namespace vorlat
