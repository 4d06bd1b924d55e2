#pragma once

#include <string>
#include <string_view>

namespace vorlat {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The native separator, and on Windows "/" as well.
bool IsPathSeparator(char c);

// folder + separator + name; the separator is not doubled when the folder already ends in one.
std::string JoinPath(std::string_view folder, std::string_view name);

// The folder part of a file name up to and including the last separator; empty for a bare name.
std::string FolderOf(std::string_view path);

// The catalogue's "/" separators in the native form.
std::string ToNativeSeparators(std::string_view path);

bool IsAbsolutePath(std::string_view path);

// Whether a relative name, joined to a folder, stays inside that folder: not absolute (nor
// starting at a drive or a separator) and without ".." among its parts. Names from outside
// (the catalogue) go through this before they are joined.
bool StaysInsideFolder(std::string_view relative);

}  // namespace vorlat
