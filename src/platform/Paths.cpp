/*
 * Joins, splits and checks file names purely as text, without asking the file system. The
 * separator rules differ by system: Windows takes both slashes and knows drive colons, while
 * elsewhere a backslash is an ordinary character.
 */
#include "platform/Paths.h"

#include <algorithm>

namespace vorlat {

bool IsPathSeparator(char c) {
#ifdef _WIN32
    // Qt hands out paths with "/" on Windows too.
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder gets no separator, or the bare name would turn into a path from the root.
    if (!path.empty() && !IsPathSeparator(path.back())) path += kPathSeparator;
    path += name;
    return path;
}

std::string FolderOf(std::string_view path) {
#ifdef _WIN32
    std::size_t cut = path.find_last_of("\\/");
#else
    std::size_t cut = path.rfind(kPathSeparator);
#endif
#ifdef _WIN32
    const std::size_t colon = path.rfind(':');
    // A drive without a separator counts as the folder: "C:name" gives "C:".
    if (colon != std::string_view::npos && (cut == std::string_view::npos || colon > cut))
        cut = colon;
#endif
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string ToNativeSeparators(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '/', kPathSeparator);
    return out;
}

bool IsAbsolutePath(std::string_view path) {
#ifdef _WIN32
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
#else
    return !path.empty() && path.front() == '/';
#endif
}

bool StaysInsideFolder(std::string_view relative) {
    if (relative.empty() || IsPathSeparator(relative.front()) || IsAbsolutePath(relative))
        return false;
#ifdef _WIN32
    if (relative.find(':') != std::string_view::npos) return false;  // "C:name", streams
#endif
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < relative.size() && !IsPathSeparator(relative[end])) ++end;
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes. Any ".." is
        // refused, even one that would not climb above the folder.
        if (relative.substr(start, end - start) == "..") return false;
        if (end == relative.size()) return true;
        start = end + 1;
    }
}

}  // namespace vorlat
