/*
 * Builds download addresses by putting the mirror prefix directly before a row's MD5, and joins
 * them for the clipboard.
 */
#include "share/DownloadAddresses.h"

#include "platform/TextLines.h"

namespace vorlat {

std::vector<std::string> AddressLines(const ResultRows& rows, std::optional<std::size_t> selected,
                                      std::string_view mirror, bool allRows) {
    std::vector<std::string> lines;
    if (selected)
        lines.push_back(std::string(mirror) + std::string(rows.Text(*selected, kColumnMD5)));
    // The selected row's address, if asked for, stays first and appears again at its own place
    // here.
    if (allRows)
        for (std::size_t i = 0; i < rows.Size(); ++i)
            lines.push_back(std::string(mirror) + std::string(rows.Text(i, kColumnMD5)));
    return lines;
}

std::string ClipboardText(const std::vector<std::string>& lines) {
    return JoinLinesCrLf(lines);
}

}  // namespace vorlat
