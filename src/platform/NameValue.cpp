/*
 * Finds a key's value by scanning "key=value" lines in order; a key with an empty value looks like
 * a missing one.
 */
#include "platform/NameValue.h"

#include "platform/Cp1251.h"

namespace vorlat {

std::string ValueOf(const std::vector<std::string>& lines, std::string_view key) {
    for (const auto& line : lines) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (SameText(std::string_view(line).substr(0, eq), key)) return line.substr(eq + 1);
    }
    return {};
}

}  // namespace vorlat
