#pragma once

#include <string>
#include <string_view>

namespace vorlat::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder as a 1251 path text, without a trailing separator.
    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const;
    // Writes bytes to name inside the folder (creating subfolders) and returns the full path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    std::string Read(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace vorlat::test
