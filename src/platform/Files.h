#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePath.h"

// File access. Failures throw PlatformError with the message the user sees, which names the
// file by its 1251 text.
namespace vorlat {

bool FileExists(const FilePath& path);
bool DirectoryExists(const FilePath& path);

std::string ReadFileBytes(const FilePath& path);
std::vector<std::string> ReadLines(const FilePath& path);

// Replaces the file as a whole: the bytes go to a temporary file in the same folder, which is
// then renamed over the target, so a failed write never leaves a half-written file behind. A
// link is written through, an existing file keeps its permissions, and a file the user may not
// write is refused.
void WriteFileBytes(const FilePath& path, std::string_view bytes);
void WriteLines(const FilePath& path, const std::vector<std::string>& lines);
// Moves a finished file over target in one step (a file written beside it with OutputFile);
// on failure the temporary file is removed, target stays as it was, and PlatformError names
// target.
void MoveFileOver(const FilePath& finished, const FilePath& target);

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The one place where a file is opened for reading: a folder, a missing file or one that may
// not be read throws PlatformError "Cannot open file ...".
FileHandle OpenFileForReading(const FilePath& path);
// Reads from file until buffer is full past filled or the file ends (atEnd set); a failed read
// throws as ThrowReadError.
void FillFromFile(std::FILE* file, const FilePath& path, std::vector<char>& buffer,
                  std::size_t& filled, bool& atEnd);
// Throws PlatformError "Read error in file ..." for the error code of a failed read.
[[noreturn]] void ThrowReadError(const FilePath& path, int error);
// The system's text for an error code, in 1251.
std::string SystemErrorText(int error);

}  // namespace vorlat
