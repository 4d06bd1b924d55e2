#include "share/ShareIndex.h"

#include <charconv>
#include <cstdint>

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/ExtensionFilter.h"
#include "platform/FastUtf8.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/TextBlockReader.h"
#include "platform/TextLines.h"
#include "results/SearchTexts.h"
#include "share/ShareLists.h"

namespace vorlat {
namespace {

constexpr std::string_view kNameMarker = "<File Name=\"";
constexpr std::string_view kTthMarker = " Root=\"";
constexpr Cp1251Literal kNotFound{" файл не найден "};
constexpr std::size_t kProgressEvery = 1000;

std::string_view ValueAfter(std::string_view line, std::size_t marker, std::size_t length) {
    const std::string_view rest = line.substr(marker + length);
    return rest.substr(0, rest.find('"'));
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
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
    const std::size_t tthAt = line.find(kTthMarker);
    if (nameAt == std::string_view::npos || tthAt == std::string_view::npos) return false;
    name = ValueAfter(line, nameAt, kNameMarker.size());
    tth = ValueAfter(line, tthAt, kTthMarker.size());
    return true;
}

std::string DecodeXmlReferences(std::string_view text) {
    if (text.find('&') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            const std::size_t semicolon = text.find(';', i + 1);
            if (semicolon != std::string_view::npos && semicolon - i <= 10) {
                const char32_t cp = ReferencedCharacter(text.substr(i + 1, semicolon - i - 1));
                if (cp != 0) {
                    AppendUtf8(cp, out);
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

std::string ShareFileExtension(std::string_view name) {
    const std::string_view file = name.substr(FolderOf(name).size());
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return {};
    return dot + 1 == file.size() ? std::string(".") : std::string(file.substr(dot + 1));
}

void LoadShareIndex(const LoadShareOptions& options, ShareLists& share) {
    if (!FileExists(options.hashIndexPath)) {
        SystemBeep();
        ShowProgress(kNotFound + options.hashIndexPath);
        return;
    }
    ShowProgress(search_texts::kLoading);
    ExtensionFilter extensions(Trim(options.extensions));
    const std::filesystem::path path = NativePath(options.hashIndexPath);
    // First the line count for the progress texts, and whether the file is UTF-8 throughout
    // (one that is not anywhere decodes to nothing); then the entries. Both read in blocks.
    std::size_t lineCount = 0;
    {
        TextBlockReader reader(path);
        for (std::string_view block; reader.Next(block);) {
            if (!IsValidUtf8Fast(block)) {
                share.SortTthIndex();
                return;
            }
            std::string_view line;
            for (LineCursor lines(block); lines.Next(line);) ++lineCount;
        }
    }
    const std::string total = std::to_string(lineCount).insert(0, 1, '/');
    std::string text;
    std::size_t j = 0;
    TextBlockReader reader(path);
    for (std::string_view block; reader.Next(block);) {
        std::string_view line;
        for (LineCursor lines(block); lines.Next(line); ++j) {
            std::string_view name, tth;
            if (ParseShareEntryLine(line, name, tth)) {
                const std::string original(Trim(DecodeXmlReferences(name)));
                text.resize(original.size());
                text.resize(ConvertValidUtf8ToCp1251(original, text.data()));
                if (extensions.Passes(ShareFileExtension(text))) {
                    const std::string tthText = Utf8ToCp1251(tth);
                    share.Add(text, Trim(tthText), original);
                }
            }
            if (j % kProgressEvery == 0) ShowProgress(" Load... " + std::to_string(j + 1) + total);
        }
    }
    share.SortTthIndex();
}

}  // namespace vorlat
