/*
 * Converts paths between 1251 text and the file system's native form, going through UTF-8 both
 * ways.
 */
#include "platform/FilePath.h"

#include <utility>

#include "platform/Cp1251.h"

namespace vorlat {

FilePath::FilePath(std::string_view text) : native_(NativePath(text)), text_(text) {}

FilePath::FilePath(std::filesystem::path native, std::string text)
    : native_(std::move(native)), text_(std::move(text)) {}

FilePath FilePath::FromNative(std::filesystem::path native) {
    // The text must be made before native is moved from.
    std::string text = FromNativePath(native);
    return FilePath(std::move(native), std::move(text));
}

FilePath FilePath::FromUtf8(std::string_view utf8) {
    return FromNative(PathFromUtf8(utf8));
}

FilePath FilePath::operator/(std::string_view name) const {
    // Native forms are joined because text_ may hold "?" where the folder's real name has another
    // character; an absolute name replaces the folder.
    return FromNative(native_ / NativePath(name));
}

std::filesystem::path NativePath(std::string_view path) {
    return PathFromUtf8(Cp1251ToUtf8(path));
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string FromNativePath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    // The strict conversion would return an empty text for one malformed byte, which a Linux file
    // name may hold.
    return Utf8ToCp1251Lossy(
        std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(reinterpret_cast<const char*>(utf8.data()), utf8.size());
}

}  // namespace vorlat
