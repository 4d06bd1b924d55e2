/*
 * Lists a folder's plain files that match a mask, in a repeatable order. ScanFolder first gathers
 * the matches under both their 1251 and native names, then sorts them, and only then appends to
 * the caller's list and shows progress. The 1251 name serves for matching and display, the native
 * one for reaching the file.
 */
#include "platform/ScanFolder.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Progress.h"

namespace vorlat {
namespace {

// Windows marks hidden and system files by attribute; elsewhere a leading dot hides a file.
bool IsHidden(const std::filesystem::directory_entry& entry, std::string_view name) {
#ifdef _WIN32
    (void)name;
    const DWORD attributes = GetFileAttributesW(entry.path().c_str());
    // The failure value has all its bits set, so without this test a file whose query failed would
    // pass for hidden.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
#else
    (void)entry;
    // Needs a non-empty name; ScanFolder checks that before calling.
    return name.front() == '.';
#endif
}

}  // namespace

// The mask must cover the whole name, and "*.*" needs a real dot, so it does not match "README".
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
            // Lets the last "*" take one more character and retries after it. With "*ab" and
            // "aab", the "b" fails on the second "a", the star takes the first "a", and "ab" then
            // matches.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

void ScanFolder(std::string_view folder, std::string_view mask, std::vector<FilePath>& files) {
    struct Found {
        std::string name;  // 1251, for matching, sorting and showing
        std::filesystem::path native;
    };
    std::vector<Found> found;
    const std::filesystem::path nativeFolder = NativePath(folder);
    std::error_code ec;
    std::filesystem::directory_iterator it(nativeFolder, ec);
    // An error while stepping ends the listing, but the files found so far are kept.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // Separate from ec, so that one entry whose type cannot be read is skipped without ending
        // the loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::filesystem::path native = it->path().filename();
        std::string name = FromNativePath(native);
        if (name.empty() || IsHidden(*it, name) || !MatchesMask(name, mask)) continue;
        found.push_back({std::move(name), std::move(native)});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const int order = CompareText(a.name, b.name);
        // Names that differ natively may look the same in 1251, so the native name settles their
        // order.
        return order != 0 ? order < 0 : a.native < b.native;
    });
    for (Found& f : found) {
        files.emplace_back(nativeFolder / f.native, std::string(folder) + f.name);
        // The count includes entries that were in files before this call.
        ShowProgress("Scan =" + std::to_string(files.size()) + "  " + files.back().Text());
    }
}

}  // namespace vorlat
