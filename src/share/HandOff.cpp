/*
 * Passes a result row on to other programs: as a magnet link to a DC client, as a local file to
 * the program that opens it, or as download addresses for the clipboard. MagnetLink builds the
 * link that DownloadFromDc logs and sends with the arguments from DcClientArguments. OpenLocalCopy
 * tries the row's own file and then the root folders, using FindProgramForExtension to choose the
 * program. The name column is CP1251 while original names are UTF-8, so the two take different
 * paths into the memo and the link.
 */
#include "share/HandOff.h"

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ScanFolder.h"
#include "platform/TextLines.h"

namespace vorlat {
namespace {

// Values are appended directly to these captions, so the spaces at their ends are part of the
// memo's layout.
constexpr Cp1251Literal kFileSize{"Размер файла (Байт) "};
constexpr Cp1251Literal kHash{"Хэш "};
constexpr Cp1251Literal kMagnet{"magnet ссылка  "};
constexpr Cp1251Literal kOpening{"Открываю файл: "};
constexpr Cp1251Literal kNotFoundFile{"Файл не найден: "};
constexpr Cp1251Literal kOpeningWith{"Открываю файл командой: "};
constexpr Cp1251Literal kExtension{"Расширение файла: "};
constexpr Cp1251Literal kNotFound{"не найден: "};

// The file's own name for a magnet link. A full path (a shared file) is cut at the platform's
// separators; a catalogue name keeps its "/" parts and is cut only at a backslash or a colon.
std::string_view OwnFileName(std::string_view name) {
    // Without a backslash or colon, find_last_of gives npos, and npos + 1 wraps to 0, which keeps
    // the whole name: "a/b.pdf" stays whole, while "a\b.pdf" becomes "b.pdf".
    const std::size_t cut =
        IsAbsolutePath(name) ? FolderOf(name).size() : name.find_last_of("\\:") + 1;
    return name.substr(cut);
}

}  // namespace

std::vector<std::string> DcClientArguments(const FilePath& client, const std::string& link) {
    // FlylinkDC++ takes a link from outside only after "/magnet"; without it a running copy
    // asks whether to start a second one.
    const std::string& path = client.Text();
    // The mask is tried on the file name alone, so a folder called FlylinkDC does not make another
    // client match.
    if (MatchesMask(std::string_view(path).substr(FolderOf(path).size()), "FlylinkDC*.exe"))
        return {"/magnet", link};
    return {link};
}

// Works byte by byte: ASCII letters, digits and "_" stay, a space becomes "+", and the rest
// becomes %XX. "a b.pdf" gives "a+b%2Epdf", and a two-byte Cyrillic letter gives two escapes.
std::string MagnetEncode(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : utf8) {
        // char may be signed; without the cast, a byte above 127 could give a negative index into
        // kHex.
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
    // The first group takes the digits left over from groups of three: "1234567" has 7 % 3 = 1,
    // giving "1 234 567". When the length divides by three this group is empty and the result
    // starts with a space.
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
    // The original name is preferred when the row has one; otherwise the CP1251 column is
    // converted, so both encoding options start from UTF-8.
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
            // Takes the column's own bytes, neither converted to UTF-8 nor escaped.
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
    // The link needs all three values. A row lacking one leaves the memo cleared and starts
    // nothing.
    if (name.empty() || size.empty() || tth.empty()) return;
    if (const std::string_view original = rows.OriginalName(row); !original.empty())
        memo.AddUtf8(original);
    else
        memo.Add(name);
    memo.Add(kFileSize + GroupDigits(size));
    memo.Add(kHash + std::string(tth));
    const std::string link = MagnetLink(rows, row, option);
    memo.Add(kMagnet + link);
    const FilePath client(Trim(clientPath));
    // The link is already in the memo by now, so without a client at this path the user still gets
    // it there.
    if (FileExists(client)) shell.StartProgram(client.Native(), DcClientArguments(client, link));
}

std::filesystem::path FindProgramForExtension(const FilePath& folder, std::string_view extension,
                                              Shell& shell) {
    // The extension comes from the catalogue: no separator may lead the file elsewhere.
    std::string plain;
    for (char c : extension)
        if (!IsPathSeparator(c) && c != ':') plain += c;
    const FilePath document = folder / ("temp_ext." + plain);
    // Written before the question, so that the shell is asked about a file that exists. It is not
    // removed afterwards.
    WriteFileBytes(document, " \r\n");
    return shell.FindAssociatedProgram(document.Native());
}

// Works in two stages, and finding the row's own file does not end the search: the root folders
// are still tried, in their given order, until one yields a file to start.
void OpenLocalCopy(
    const ResultRows& rows, std::size_t row, const std::vector<std::string>& rootFolders,
    const std::function<std::optional<std::string>(std::string_view)>& extensionOfTth,
    const FilePath& workFolder, Shell& shell, LogSink& memo) {
    const std::string name(rows.Text(row, kColumnNameFiles));
    if (const FilePath file = LocalFileOf(rows, row); FileExists(file)) {
        memo.Add(kOpening + name);
        shell.OpenDocument(file.Native());
    } else if (IsAbsolutePath(name)) {
        memo.Add(kNotFoundFile + name);
    }
    const std::string relative = ToNativeSeparators(name);
    if (relative.empty()) return;
    for (const std::string& root : rootFolders) {
        const std::string path = root + kPathSeparator + relative;
        // A name that would lead out of its root folder is not there.
        if (StaysInsideFolder(relative) && FileExists(path)) {
            // A hit needs an extension for the TTH as well as the file; lacking either, the loop
            // logs the path and goes on to the next root.
            if (const auto extension = extensionOfTth(rows.Text(row, kColumnTTH))) {
                const std::filesystem::path program =
                    FindProgramForExtension(workFolder, *extension, shell);
                memo.Add(kOpeningWith + FromNativePath(program) + " \"" + path + "\"");
                memo.Add(kExtension + *extension);
                // The path travels as one separate argument; the quotes are only in the memo's
                // text.
                shell.StartProgram(program, {path});
                return;
            }
        }
        memo.Add(kNotFound + path);
    }
}

// Nothing is inserted between mirror and MD5, so the prefix must run right up to the hash, as
// kLibraryDownloadAddress does with its final "md5=". With no selection and allRows false, the
// list is empty.
std::vector<std::string> AddressLines(const ResultRows& rows, std::optional<std::size_t> selected,
                                      std::string_view mirror, bool allRows) {
    std::vector<std::string> lines;
    if (selected)
        lines.push_back(std::string(mirror) + std::string(rows.Text(*selected, kColumnMD5)));
    if (allRows)
        for (std::size_t i = 0; i < rows.Size(); ++i)
            lines.push_back(std::string(mirror) + std::string(rows.Text(i, kColumnMD5)));
    return lines;
}

// Takes the list from AddressLines as it is, keeping its order.
std::string ClipboardText(const std::vector<std::string>& lines) {
    return JoinLinesCrLf(lines);
}

}  // namespace vorlat
