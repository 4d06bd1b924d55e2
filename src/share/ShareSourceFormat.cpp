/*
 * Tells how share data is stored so that the right reader can be opened. DetectShareSourceFormat
 * checks in a fixed order: a folder or a file named CURRENT first, then the signature in the first
 * bytes, then the name's ending, which can only reject, and last a search for the file list
 * element.
 */
#include "share/ShareSourceFormat.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/PlatformError.h"

namespace vorlat {
namespace {

// The length is given because the signature's 16th byte is a zero, at which a view made from the
// plain literal would end.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::string_view kBzip2Magic = "BZh";
constexpr std::string_view kFileListElement = "<FileListing";
// A file list names its root element within its first lines.
constexpr std::size_t kSniffBytes = 4096;

std::string FirstBytes(const FilePath& path, std::size_t count) {
    const FileHandle file = OpenFileForReading(path);
    std::string bytes(count, '\0');
    // A file shorter than count is cut to what was read, so no padding zeros are left.
    bytes.resize(std::fread(bytes.data(), 1, count, file.get()));
    return bytes;
}

// Lower case in ASCII is enough for the names compared here.
std::string LowerFileName(const FilePath& path) {
    const std::string& text = path.Text();
    std::string name = text.substr(text.find_last_of("\\/") + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The size test comes first: without it the subtraction would wrap for a short text.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

[[noreturn]] void ThrowNotA(const FilePath& path, std::string_view what) {
    throw PlatformError("The file \"" + path.Text() + "\" is not " + std::string(what) +
                        ": no share data of a DC client can be read from it.");
}

}  // namespace

ShareSourceChoice DetectShareSourceFormat(const FilePath& path) {
    if (DirectoryExists(path)) return {ShareSourceFormat::LevelDbFolder, path};
    const std::string name = LowerFileName(path);
    if (name == "current") {
        return {ShareSourceFormat::LevelDbFolder,
                FilePath::FromNative(path.Native().parent_path())};
    }
    const std::string head = FirstBytes(path, kSniffBytes);
    if (head.starts_with(kSqliteMagic)) return {ShareSourceFormat::SqliteDatabase, path};
    if (head.starts_with(kBzip2Magic)) return {ShareSourceFormat::FileList, path};
    // A file with the SQLite signature has returned above, so here the ending belies the content.
    if (EndsWith(name, ".sqlite") || EndsWith(name, ".sqlite3") || EndsWith(name, ".db")) {
        ThrowNotA(path, "an SQLite database");
    }
    if (EndsWith(name, ".bz2") || EndsWith(name, ".bz2.bak")) ThrowNotA(path, "a bzip2 file");
    if (head.find(kFileListElement) != std::string::npos)
        return {ShareSourceFormat::FileList, path};
    // Whatever showed no other sign ends here, an empty file included, so the hash index reader
    // must cope with content that is not XML.
    return {ShareSourceFormat::HashIndex, path};
}

}  // namespace vorlat
