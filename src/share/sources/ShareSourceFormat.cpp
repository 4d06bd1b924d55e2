#include "share/sources/ShareSourceFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsciiText.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "share/sources/ExpatParser.h"
#include "share/sources/FileListBytes.h"

namespace vorlat {
namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::string_view kFileListElement = "FileListing";
constexpr std::size_t kBlockBytes = 1 << 16;

std::string FirstBytes(const FilePath& path, std::size_t count) {
    const FileHandle file = OpenFileForReading(path);
    std::string bytes(count, '\0');
    bytes.resize(std::fread(bytes.data(), 1, count, file.get()));
    return bytes;
}

// Lower case in ASCII is enough for the names compared here.
std::string LowerFileName(const FilePath& path) {
    return ascii::ToLower(ascii::LastPathPart(path.Text()));
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// UTF-16 told as XML tells it: by its byte order mark, or by a "<" of two bytes.
bool LooksUtf16(std::string_view head) {
    return head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF") ||
           head.starts_with(std::string_view("<\0", 2)) ||
           head.starts_with(std::string_view("\0<", 2));
}

[[noreturn]] void ThrowNoShareData(const FilePath& path, std::string_view why) {
    throw PlatformError("The file \"" + path.Text() + "\" " + std::string(why) +
                        ": no share data of a DC client can be read from it.");
}

void XMLCALL KeepRootName(void* data, const XML_Char* name, const XML_Char**) {
    auto& root = *static_cast<std::pair<XML_Parser, std::string>*>(data);
    root.second = name;
    XML_StopParser(root.first, XML_FALSE);
}

// The name of the root element, wherever it starts after the declaration, comments and the
// document type; empty when the file is not XML that gets that far.
std::string RootElementName(const FilePath& path) {
    const ExpatParser parser = NewExpatParser();
    std::pair<XML_Parser, std::string> root{parser.get(), {}};
    XML_SetUserData(parser.get(), &root);
    XML_SetStartElementHandler(parser.get(), KeepRootName);
    const FileHandle file = OpenFileForReading(path);
    std::vector<char> block(kBlockBytes);
    std::uint64_t fed = 0;
    for (;;) {
        const std::size_t read = std::fread(block.data(), 1, block.size(), file.get());
        fed += read;
        const bool last = read < block.size();
        if (XML_Parse(parser.get(), block.data(), static_cast<int>(read), last) != XML_STATUS_OK ||
            last || UnfinishedPartBytes(parser.get(), fed) > kMaxXmlPartBytes) {
            return root.second;
        }
    }
}

}  // namespace

ShareSourceChoice DetectShareSourceFormat(const FilePath& path) {
    if (DirectoryExists(path)) return {ShareSourceFormat::LevelDbFolder, path};
    const std::string name = LowerFileName(path);
    if (name == "current") {
        return {ShareSourceFormat::LevelDbFolder,
                FilePath::FromNative(path.Native().parent_path())};
    }
    const std::string head = FirstBytes(path, kSqliteMagic.size());
    const bool sqlite = head.starts_with(kSqliteMagic);
    const bool bzip2 = head.starts_with(kBzip2Magic);
    // A name that promises a format is read as that format or not at all.
    if (EndsWith(name, ".sqlite") || EndsWith(name, ".sqlite3") || EndsWith(name, ".db")) {
        if (!sqlite) ThrowNoShareData(path, "is not an SQLite database");
        return {ShareSourceFormat::SqliteDatabase, path};
    }
    if (EndsWith(name, ".bz2") || EndsWith(name, ".bz2.bak")) {
        if (!bzip2) ThrowNoShareData(path, "is not a bzip2 file");
        return {ShareSourceFormat::FileList, path};
    }
    if (sqlite) return {ShareSourceFormat::SqliteDatabase, path};
    if (bzip2) return {ShareSourceFormat::FileList, path};
    if (RootElementName(path) == kFileListElement) return {ShareSourceFormat::FileList, path};
    // The hash index is read line by line as UTF-8: in UTF-16 it would give nothing.
    if (LooksUtf16(head)) ThrowNoShareData(path, "is UTF-16 text but no DC file list");
    return {ShareSourceFormat::HashIndex, path};
}

}  // namespace vorlat
