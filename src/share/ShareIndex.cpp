#include "share/ShareIndex.h"

#include <charconv>
#include <cstdint>
#include <memory>

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/ExtensionFilter.h"
#include "platform/FastUtf8.h"
#include "platform/Files.h"
#include "platform/FindBytes.h"
#include "platform/LineCount.h"
#include "platform/Paths.h"
#include "platform/PlatformError.h"
#include "platform/Progress.h"
#include "platform/TextBlockReader.h"
#include "platform/TextLines.h"
#include "platform/Utf8Decoding.h"
#include "search/SearchTexts.h"
#include "share/ShareLists.h"
#include "share/ShareSourceFormat.h"
#include "share/ShareSourceLoad.h"
#include "share/ShareSourceReaders.h"

namespace vorlat {
namespace {

constexpr std::string_view kNameMarker = "<File Name=\"";
constexpr std::string_view kTthMarker = " Root=\"";
constexpr Cp1251Literal kNotFound{" файл не найден "};
// The characters from a reference's "&" up to its ";" at most ("#x10FFFF" and a few more).
constexpr std::size_t kLongestReference = 10;

std::string_view ValueAfter(std::string_view line, std::size_t marker, std::size_t length) {
    const std::string_view rest = line.substr(marker + length);
    const std::size_t quote = rest.find('"');
    return quote == std::string_view::npos ? std::string_view() : rest.substr(0, quote);
}

// The character of a reference's body ("amp", "#39", "#x27"), or 0 when it names none.
char32_t ReferencedCharacter(std::string_view body) {
    if (body == "amp") return '&';
    if (body == "lt") return '<';
    if (body == "gt") return '>';
    if (body == "quot") return '"';
    if (body == "apos") return '\'';
    if (body.size() < 2 || body[0] != '#') return 0;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return value;
}

}  // namespace

bool ParseShareEntryLine(std::string_view line, std::string_view& name, std::string_view& tth) {
    const std::size_t nameAt = line.find(kNameMarker);
    if (nameAt == std::string_view::npos) return false;
    // Blanks are frequent: a search by the marker's first byte would stop at each of them.
    const std::size_t tthAt = FindText(line, kTthMarker);
    if (tthAt == std::string_view::npos) return false;
    name = ValueAfter(line, nameAt, kNameMarker.size());
    tth = ValueAfter(line, tthAt, kTthMarker.size());
    return true;
}

void DecodeXmlReferencesInto(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        i = amp;
        // A reference is short: its ";" is looked for only that far, so a name of many "&"
        // without one costs a few bytes per "&", not the rest of the name.
        const std::string_view candidate = text.substr(i + 1, kLongestReference);
        const std::size_t semicolon = candidate.find(';');
        if (semicolon != std::string_view::npos) {
            const char32_t cp = ReferencedCharacter(candidate.substr(0, semicolon));
            if (cp != 0) {
                utf8::Append(cp, out);
                i += semicolon + 2;
                continue;
            }
        }
        out += text[i++];
    }
}

std::string DecodeXmlReferences(std::string_view text) {
    std::string out;
    DecodeXmlReferencesInto(text, out);
    return out;
}

std::string_view ShareFileExtensionOf(std::string_view name) {
    // The file part: after the last separator (and on Windows after a drive's colon).
#ifdef _WIN32
    const std::size_t cut = name.find_last_of("\\/:");
#else
    const std::size_t cut = name.rfind(kPathSeparator);
#endif
    const std::string_view file = cut == std::string_view::npos ? name : name.substr(cut + 1);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return {};
    return dot + 1 == file.size() ? std::string_view(".") : file.substr(dot + 1);
}

std::string ShareFileExtension(std::string_view name) {
    return std::string(ShareFileExtensionOf(name));
}

namespace {

std::unique_ptr<ShareSource> OpenShareSource(const ShareSourceChoice& choice) {
    switch (choice.format) {
        case ShareSourceFormat::SqliteDatabase:
            return OpenSqliteShareSource(choice.path);
        case ShareSourceFormat::LevelDbFolder:
            return OpenAirDcFileIndex(choice.path);
        case ShareSourceFormat::FileList:
            return OpenFileList(choice.path);
        case ShareSourceFormat::HashIndex:
            break;
    }
    return nullptr;
}

[[noreturn]] void ThrowChanged(std::string_view path1251) {
    throw PlatformError("Read error in file \"" + std::string(path1251) +
                        "\". The file changed while it was read.");
}

// The text of a value in 1251 (into out); a value that is no longer UTF-8 means the file was
// replaced after it was checked.
void ValueIn1251(std::string_view utf8, std::string& out, std::string_view path1251) {
    out.resize(utf8.size());
    const std::size_t length = ConvertUtf8ToCp1251(utf8, out.data());
    if (length == kNotUtf8) ThrowChanged(path1251);
    out.resize(length);
}

// The second pass: the entries of a file checked to be UTF-8 and of the given size.
void ReadEntries(const FilePath& path, ExtensionFilter& extensions, std::uint64_t bytes,
                 std::size_t lineCount, ShareLists& share) {
    const std::string total = std::to_string(lineCount);
    // Buffers kept across the lines: a million entries need no allocation each.
    std::string decoded, name1251, tth1251;
    std::size_t j = 0;
    std::uint64_t read = 0;
    TextBlockReader reader(path);
    for (std::string_view block; reader.Next(block);) {
        read += block.size();
        std::string_view line;
        for (LineCursor cursor(block); cursor.Next(line); ++j) {
            std::string_view name, tth;
            if (ParseShareEntryLine(line, name, tth)) {
                DecodeXmlReferencesInto(name, decoded);
                const std::string_view original = Trim(decoded);
                ValueIn1251(original, name1251, path.Text());
                if (extensions.Passes(ShareFileExtensionOf(name1251))) {
                    ValueIn1251(tth, tth1251, path.Text());
                    share.Add(name1251, Trim(tth1251), original);
                }
            }
            ShowLoadStep(j, total);
        }
    }
    if (read != bytes) ThrowChanged(path.Text());
}

}  // namespace

void LoadShareIndex(const LoadShareOptions& options, ShareLists& share) {
    const FilePath path(options.hashIndexPath);
    if (!FileExists(path) && !DirectoryExists(path)) {
        SystemBeep();
        ShowProgress(kNotFound + options.hashIndexPath);
        return;
    }
    ShowProgress(search_texts::kLoading);
    const ShareSourceChoice choice = DetectShareSourceFormat(path);
    if (choice.format != ShareSourceFormat::HashIndex) {
        const std::unique_ptr<ShareSource> source = OpenShareSource(choice);
        source->WatchStop(options.stopRequested);
        LoadShareSource(*source, options.extensions, share, options.hashIndexPath, options.log);
        return;
    }
    ExtensionFilter extensions(Trim(options.extensions));
    // First the line count for the progress texts, and whether the file is UTF-8 throughout
    // (one that is not anywhere decodes to nothing); then the entries. Both read in blocks.
    LineCounter lines;
    std::uint64_t bytes = 0;
    {
        TextBlockReader reader(path, TextBlockReader::Cut::AtCharacter);
        for (std::string_view block; reader.Next(block);) {
            if (!IsValidUtf8Fast(block)) {
                share.SortTthIndex();
                return;
            }
            lines.Feed(block);
            bytes += block.size();
        }
    }
    try {
        ReadEntries(path, extensions, bytes, lines.Lines(), share);
    } catch (...) {
        // A share kept in part would never be loaded again: the next command loads afresh.
        share.Clear();
        throw;
    }
    share.SortTthIndex();
}

}  // namespace vorlat
