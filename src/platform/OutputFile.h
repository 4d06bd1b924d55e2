#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/FilePath.h"
#include "platform/Files.h"

namespace vorlat {

// A file written from start to end in large pieces (a new file, or one replaced as a whole).
// A failed write, a full disk included, throws PlatformError naming the file; Close reports what
// the last pieces met, so call it before taking the file as written.
class OutputFile {
public:
    explicit OutputFile(const FilePath& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    void Close();
    const FilePath& Path() const { return path_; }

private:
    void Flush();

    FilePath path_;
    FileHandle file_;
    std::string pending_;
};

}  // namespace vorlat
