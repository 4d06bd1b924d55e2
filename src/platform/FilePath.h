#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlat {

// A path to a file or folder, made once at the edge: from 1251 text (typed by the user, read
// from a settings file), or from a path the file system gave (a folder scan, the work folder),
// whose name 1251 may not hold. The file functions open it by its native form and name it in
// their messages by its text.
class FilePath {
public:
    FilePath() = default;
    // From 1251 text; made explicitly, so that a text becomes a path only where it is meant.
    explicit FilePath(std::string_view text);
    explicit FilePath(const std::string& text) : FilePath(std::string_view(text)) {}
    explicit FilePath(const char* text) : FilePath(std::string_view(text)) {}

    // From the file system's own form; the text holds "?" for characters 1251 lacks.
    static FilePath FromNative(std::filesystem::path native);
    // From a name in UTF-8 (as the share index writes it).
    static FilePath FromUtf8(std::string_view utf8);
    // Both forms known already (a folder scan joins the text it was given to the name it found).
    FilePath(std::filesystem::path native, std::string text);

    const std::filesystem::path& Native() const { return native_; }
    // 1251, for messages and for the lists the user sees.
    const std::string& Text() const { return text_; }
    bool Empty() const { return native_.empty(); }

    // The path of name (1251) inside this folder.
    FilePath operator/(std::string_view name) const;

private:
    std::filesystem::path native_;
    std::string text_;
};

// Paths are built from UTF-8 and read back as UTF-8 explicitly: a path made from a plain string
// takes the bytes in the system's narrow encoding, which on Windows is not UTF-8.
std::filesystem::path NativePath(std::string_view path);
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string FromNativePath(const std::filesystem::path& path);
// The path in UTF-8 (on Linux its bytes as they are, which need not be UTF-8).
std::string Utf8Path(const std::filesystem::path& path);

}  // namespace vorlat
