#pragma once

#include <string>
#include <string_view>

namespace vorlat {

// The extension filter of the catalogue commands: a record passes when ";" + its extension +
// ";" occurs in ";" + the typed list, letter case ignored. Only whole entries match, and the
// typed text is taken as it is, blanks and all; a blank list lets everything pass.
class ExtensionFilter {
public:
    explicit ExtensionFilter(std::string_view typed);

    // The extension is 1251 text, or valid UTF-8 with fromUtf8.
    bool Passes(std::string_view extension, bool fromUtf8 = false);

private:
    bool active_;
    std::string list_;
    std::string key_;
    std::string converted_;
};

}  // namespace vorlat
