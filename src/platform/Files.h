#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// File access for 1251 path texts. Paths are converted to the file system's encoding when a file
// is opened, tested or listed. Failures throw PlatformError with the message the user sees.
namespace vorlat {

std::filesystem::path NativePath(std::string_view path);
// A path from a name already in UTF-8 (as the share index writes it).
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string FromNativePath(const std::filesystem::path& path);

bool FileExists(std::string_view path);
// Whether a relative name (a catalogue Filename, "/" between its parts) names a file under one
// of the root folders, tried in order. A name that would lead out of its root folder is not
// looked for.
bool ExistsUnderRootFolder(std::string_view name, const std::vector<std::string>& rootFolders);
bool DirectoryExists(std::string_view path);

std::string ReadFileBytes(std::string_view path);
std::vector<std::string> ReadLines(std::string_view path);

// Replaces the file as a whole: the bytes go to a temporary file in the same folder, which is
// then renamed over the target, so a failed write never leaves a half-written file behind. A
// link is written through, an existing file keeps its permissions, and a file the user may not
// write is refused.
void WriteFileBytes(std::string_view path, std::string_view bytes);
void WriteLines(std::string_view path, const std::vector<std::string>& lines);

// The same for a path in the file system's own form, for folders whose names 1251 cannot hold
// (the program's own folder may lie anywhere). Named apart: a string converts to both kinds.
bool FileExistsAt(const std::filesystem::path& path);
std::string ReadFileBytesAt(const std::filesystem::path& path);
std::vector<std::string> ReadLinesAt(const std::filesystem::path& path);
void WriteFileBytesAt(const std::filesystem::path& path, std::string_view bytes);
void WriteLinesAt(const std::filesystem::path& path, const std::vector<std::string>& lines);

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The one place where a file is opened for reading: a folder, a missing file or one that may
// not be read throws PlatformError "Cannot open file ...".
FileHandle OpenFileForReading(const std::filesystem::path& path);
// Throws PlatformError "Read error in file ..." for the error code of a failed read.
[[noreturn]] void ThrowReadError(const std::filesystem::path& path, int error);
// The system's text for an error code, in 1251.
std::string SystemErrorText(int error);

}  // namespace vorlat
