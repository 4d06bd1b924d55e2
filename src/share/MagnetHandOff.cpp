/*
 * Builds a magnet link from a result row and passes it to a DC client. DownloadFromDc writes the
 * row's details and the link to the memo, then starts the client; MagnetLink assembles the link,
 * with MagnetEncode making the name fit for a URL. Names are handled as UTF-8 until they are
 * encoded, except under MagnetName::AsIs.
 */
#include "share/MagnetHandOff.h"

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ScanFolder.h"
#include "platform/TextLines.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kFileSize{"Размер файла (Байт) "};
constexpr Cp1251Literal kHash{"Хэш "};
constexpr Cp1251Literal kMagnet{"magnet ссылка  "};

// The file's own name for a magnet link. A full path (a shared file) is cut at the platform's
// separators; a catalogue name keeps its "/" parts and is cut only at a backslash or a colon.
std::string_view OwnFileName(std::string_view name) {
    // In "Books/A\b.txt" the backslash is at 7, so the cut is 8 and "b.txt" is left. Without a
    // match npos + 1 wraps to 0 and the whole name is kept.
    const std::size_t cut =
        IsAbsolutePath(name) ? FolderOf(name).size() : name.find_last_of("\\:") + 1;
    return name.substr(cut);
}

}  // namespace

std::vector<std::string> DcClientArguments(const FilePath& client, const std::string& link) {
    // FlylinkDC++ takes a link from outside only after "/magnet"; without it a running copy
    // asks whether to start a second one.
    const std::string& path = client.Text();
    // Only the file part is matched, so a folder named like the client changes nothing.
    if (MatchesMask(std::string_view(path).substr(FolderOf(path).size()), "FlylinkDC*.exe"))
        return {"/magnet", link};
    return {link};
}

std::string MagnetEncode(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : utf8) {
        // Through unsigned char a byte above 0x7F stays positive, so b >> 4 is a valid index into
        // kHex: 0xC3 gives "%C3".
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_')
            out += c;
        else if (b == ' ')
            out += '+';
        else
            out += {'%', kHex[b >> 4], kHex[b & 15]};
    }
    return out;
}

std::string GroupDigits(std::string_view text) {
    std::string out;
    // "1234567" has a head of 1 and becomes "1 234 567"; "123456" has a head of 0 and becomes "
    // 123 456", with a leading blank.
    const std::size_t head = text.size() % 3;
    out.append(text.substr(0, head));
    for (std::size_t i = head; i < text.size(); i += 3) {
        out += ' ';
        out.append(text.substr(i, 3));
    }
    return out;
}

std::string MagnetLink(const ResultRows& rows, std::size_t row, MagnetName option) {
    const std::string_view name = rows.Text(row, kColumnNameFiles);
    const std::string_view original = rows.OriginalName(row);
    const std::string utf8 = original.empty() ? Cp1251ToUtf8(name) : std::string(original);
    std::string encoded;
    switch (option) {
        case MagnetName::FileOnly:
            encoded = MagnetEncode(OwnFileName(utf8));
            break;
        case MagnetName::WithPath:
            encoded = MagnetEncode(utf8);
            break;
        case MagnetName::AsIs:
            // These are the row's 1251 bytes, neither converted to UTF-8 nor percent-encoded.
            encoded = std::string(name);
            break;
    }
    return "magnet:?xt=urn:tree:tiger:" + std::string(rows.Text(row, kColumnTTH)) +
           "&xl=" + std::string(rows.Text(row, kColumnSize)) + "&dn=" + encoded;
}

void DownloadFromDc(const ResultRows& rows, std::size_t row, MagnetName option,
                    std::string_view clientPath, Shell& shell, LogSink& memo) {
    memo.Clear();
    const std::string_view name = rows.Text(row, kColumnNameFiles);
    const std::string_view size = rows.Text(row, kColumnSize);
    const std::string_view tth = rows.Text(row, kColumnTTH);
    if (name.empty() || size.empty() || tth.empty()) return;
    if (const std::string_view original = rows.OriginalName(row); !original.empty())
        memo.AddUtf8(original);
    else
        memo.Add(name);
    // Grouping is for the memo alone: the link takes the size column's text as it is.
    memo.Add(kFileSize + GroupDigits(size));
    memo.Add(kHash + std::string(tth));
    const std::string link = MagnetLink(rows, row, option);
    memo.Add(kMagnet + link);
    const FilePath client(Trim(clientPath));
    // Without a client the memo still holds the finished link.
    if (FileExists(client)) shell.StartProgram(client, DcClientArguments(client, link));
}

}  // namespace vorlat
