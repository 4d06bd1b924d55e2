/*
 * Lists the plain files of one folder whose names fit a mask. ScanFolder collects and sorts the
 * bare names before it appends any path, so entries already in paths keep their places and count
 * towards the number shown.
 */
#include "catalog/ScanFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Progress.h"

namespace vorlat {

bool MatchesMask(std::string_view name, std::string_view mask) {
    // Greedy matching with one step back to the last "*": linear enough for file names.
    std::size_t n = 0, m = 0;
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || UpperChar(mask[m]) == UpperChar(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            // The last star takes one more character and matching resumes after it: "aab" against
            // "*ab" fails at n = 1, m = 2 and resumes at n = 1, m = 1.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

void ScanFolder(std::string_view folder, std::string_view mask, std::vector<std::string>& paths) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(NativePath(folder), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so a failed type query skips one entry instead of ending the loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = FromNativePath(it->path().filename());
        if (name.empty() || name.front() == '.' || !MatchesMask(name, mask)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names that compare equal fall back to byte order, so directory order does not show.
        const int order = CompareText(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    for (const std::string& name : names) {
        paths.push_back(std::string(folder) + name);
        ShowProgress("Scan =" + std::to_string(paths.size()) + "  " + paths.back());
    }
}

}  // namespace vorlat
