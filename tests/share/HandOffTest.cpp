/*
 * Exercises the ways a result row leaves the program: as a magnet link handed to a DC client, as a
 * local copy opened from disk, and as address lines for the clipboard. A test fills ResultRows
 * with texts, runs a command on a row number and compares what the recording shell and the
 * recording memo took in. Temporary folders supply the client files and root folders, because the
 * outcome depends on which files exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RecordingShell.h"
#include "common/RecordingSinks.h"
#include "common/TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "share/HandOff.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

// Building ResultRows takes a catalogue, but the rows here get their texts from AddTexts, so an
// empty answer is enough.
struct NoCatalogue final : RecordTexts {
    std::string_view RecordText(std::uint32_t, ResultColumn) const override { return {}; }
} kNone;

const std::string kSep(1, kPathSeparator);

}  // namespace

TEST(HandOff, MagnetEncodingDigitGroupsAndNameOptions) {
    EXPECT_EQ(MagnetEncode("a b.c"), "a+b%2Ec");
    // Escapes are made per UTF-8 byte, so one Cyrillic letter takes two: "М" gives %D0%9C.
    EXPECT_EQ(MagnetEncode("Мир 1.pdf"), "%D0%9C%D0%B8%D1%80+1%2Epdf");
    EXPECT_EQ(MagnetEncode("-:\\/_"), "%2D%3A%5C%2F_");
    // A space goes before a full group of three counted from the right, even at the start: "123"
    // gets a leading space, while "12" and the empty text stay unchanged.
    const std::pair<const char*, const char*> groups[] = {
        {"1234", "1 234"}, {"5562906", "5 562 906"}, {"123", " 123"}, {"12", "12"}, {"", ""}};
    for (const auto& [text, grouped] : groups) EXPECT_EQ(GroupDigits(text), grouped) << text;

    ResultRows rows(kNone);
    const std::string path = kSep + "Books" + kSep + Utf8ToCp1251("Мир 1.pdf");
    rows.AddTexts({"t", path, "M", "TTH", "5562906"});
    // The second argument is the original UTF-8 name; the row text has "?" where 1251 lacks the
    // letter.
    rows.AddTexts({"t", kSep + "s" + kSep + "G?del.pdf", "", "T2", "7"}, kSep + "s" + kSep +
                                                                             "G\xC3\xB6"
                                                                             "del.pdf");
    EXPECT_EQ(MagnetLink(rows, 0, MagnetName::FileOnly),
              "magnet:?xt=urn:tree:tiger:TTH&xl=5562906&dn=%D0%9C%D0%B8%D1%80+1%2Epdf");
    EXPECT_EQ(MagnetLink(rows, 0, MagnetName::WithPath),
              "magnet:?xt=urn:tree:tiger:TTH&xl=5562906&dn=" + MagnetEncode(Cp1251ToUtf8(path)));
    // AsIs adds the stored 1251 bytes unconverted and unescaped, separators and space included.
    EXPECT_EQ(MagnetLink(rows, 0, MagnetName::AsIs),
              "magnet:?xt=urn:tree:tiger:TTH&xl=5562906&dn=" + path);
    // A shared name keeps what 1251 lacks.
    EXPECT_EQ(MagnetLink(rows, 1, MagnetName::FileOnly),
              "magnet:?xt=urn:tree:tiger:T2&xl=7&dn=G%C3%B6del%2Epdf");
}

TEST(HandOff, OnlyTheFileNameCutsAFullPathAtItsSeparatorsAndACatalogueNameAtBackslashOrColon) {
    // A catalogue name is never a full path: its "/" parts stay in the name.
    const std::pair<std::string, const char*> names[] = {
        {"2/b.pdf", "2%2Fb%2Epdf"},
        {"2\\b.pdf", "b%2Epdf"},
        {"c:b.pdf", "b%2Epdf"},
        {"b.pdf", "b%2Epdf"},
        {kSep + "Books" + kSep + "a.pdf", "a%2Epdf"},
    };
    // "2/b.pdf" has no leading separator, so it counts as a catalogue name and its slash becomes
    // %2F; the last name starts with a separator and is cut to a.pdf.
    for (const auto& [name, encoded] : names) {
        ResultRows rows(kNone);
        rows.AddTexts({"t", name, "M", "T", "1"});
        EXPECT_EQ(MagnetLink(rows, 0, MagnetName::FileOnly),
                  std::string("magnet:?xt=urn:tree:tiger:T&xl=1&dn=") + encoded)
            << name;
    }
}

TEST(HandOff, TheDcClientGetsTheLinkAsItsOneArgument) {
    TempFolder folder;
    const std::string client = folder.Write("dc client", "");
    ResultRows rows(kNone);
    rows.AddTexts({"t", "1/a b.pdf", "M", "TTHA", "1234"});
    rows.AddTexts({"share", "/s/x.pdf", "", "TTHB", ""});
    RecordingShell shell;
    RecordingLog memo;
    // The spaces round the client path are trimmed, yet the one inside "dc client" has to survive
    // for the file to be found.
    DownloadFromDc(rows, 0, MagnetName::WithPath, "  " + client + " ", shell, memo);
    const std::string link = "magnet:?xt=urn:tree:tiger:TTHA&xl=1234&dn=1%2Fa+b%2Epdf";
    EXPECT_EQ(memo.Utf8Lines(), (Lines{"1/a b.pdf", "Размер файла (Байт) 1 234", "Хэш TTHA",
                                       "magnet ссылка  " + link}));
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].program, NativePath(client));
    EXPECT_EQ(shell.started[0].arguments, std::vector<std::string>{link});

    // A client path that is not on disk starts nothing. The memo holds four lines, not eight, so
    // this call does not add to those of the one before.
    DownloadFromDc(rows, 0, MagnetName::WithPath, folder.File("missing"), shell, memo);
    EXPECT_EQ(memo.lines.size(), 4u);
    EXPECT_EQ(shell.started.size(), 1u);
    // Row 1 has neither MD5 nor size: the memo is emptied and nothing starts, even though the
    // client exists.
    DownloadFromDc(rows, 1, MagnetName::FileOnly, client, shell, memo);
    EXPECT_TRUE(memo.lines.empty());
    EXPECT_EQ(shell.started.size(), 1u);

    // A file that "+" pointed at a shared copy is named as the share index writes it.
    rows.SetFileName(0, "/s/G?del.pdf",
                     "/s/G\xC3\xB6"
                     "del.pdf");
    DownloadFromDc(rows, 0, MagnetName::FileOnly, client, shell, memo);
    ASSERT_EQ(memo.lines.size(), 4u);
    EXPECT_EQ(memo.Utf8Lines()[0],
              "/s/G\xC3\xB6"
              "del.pdf");
}

TEST(HandOff, FlylinkDcGetsTheLinkAfterMagnetSwitch) {
    const std::string link = "magnet:?xt=urn:tree:tiger:T&xl=1&dn=a";
    const std::vector<std::string> switched{"/magnet", link};
    const std::vector<std::string> alone{link};
    // Only the last part of the path decides, in either letter case: these names get the switch
    // when they begin with flylinkdc and end in .exe. A .bak ending or a folder called
    // FlylinkDC.exe leaves the link alone.
    const struct {
        std::string client;
        std::vector<std::string> arguments;
    } cases[] = {
        {"FlylinkDC.exe", switched},
        {"flylinkdc_x64.EXE", switched},
        {std::string("Flylink") + kSep + "FLYLINKDC-r600.exe", switched},
        {"FlylinkDC.exe.bak", alone},
        {std::string("FlylinkDC.exe") + kSep + "eiskaltdcpp-qt", alone},
        {"DCPlusPlus.exe", alone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DcClientArguments(FilePath(c.client), link), c.arguments) << c.client;
    }

    // Through the command: the stand-in client receives the two arguments.
    TempFolder folder;
    const std::string client = folder.Write("FlylinkDC.exe", "");
    ResultRows rows(kNone);
    rows.AddTexts({"t", "a", "M", "T", "1"});
    RecordingShell shell;
    RecordingLog memo;
    DownloadFromDc(rows, 0, MagnetName::AsIs, client, shell, memo);
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].arguments, switched);
}

TEST(HandOff, OpeningAFullPathOrAFileUnderTheSecondRootFolder) {
    TempFolder folder;
    const std::string full = folder.Write("share/own.pdf", "x");
    folder.Write("root2/12/abc", "x");
    const std::vector<std::string> roots = {folder.File("root1"), folder.File("root2")};
    ResultRows rows(kNone);
    rows.AddTexts({"t", full, "", "TTHA", ""});
    rows.AddTexts({"t", "12/abc", "M", "TTHB", "1"});
    RecordingShell shell;
    shell.associations[".djvu"] = "/usr/bin/djview";
    RecordingLog memo;
    const auto extension = [](std::string_view tth) -> std::optional<std::string> {
        if (tth == "TTHB") return std::string("djvu");
        return std::nullopt;
    };

    // The full path is opened first and the roots are tried all the same: each gets the whole name
    // appended, which gives the two misses in the memo.
    OpenLocalCopy(rows, 0, roots, extension, folder.File("exe"), shell, memo);
    EXPECT_EQ(memo.Utf8Lines(),
              (Lines{"Открываю файл: " + full, "не найден: " + roots[0] + kSep + full,
                     "не найден: " + roots[1] + kSep + full}));
    EXPECT_EQ(shell.opened, std::vector<std::filesystem::path>{NativePath(full)});

    memo.Clear();
    // The look-up for row 1 leaves temp_ext.djvu in this folder, so the folder is made before the
    // call.
    std::filesystem::create_directories(NativePath(folder.File("exe")));
    // The slash of "12/abc" becomes the platform's separator, root1 misses and root2 has the file.
    // The name has no extension, so djvu comes from the TTH, and the program associated with .djvu
    // is started with the path.
    OpenLocalCopy(rows, 1, roots, extension, folder.File("exe"), shell, memo);
    const std::string path = roots[1] + kSep + "12" + kSep + "abc";
    EXPECT_EQ(memo.Utf8Lines(), (Lines{"не найден: " + roots[0] + kSep + "12" + kSep + "abc",
                                       "Открываю файл командой: /usr/bin/djview \"" + path + "\"",
                                       "Расширение файла: djvu"}));
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].arguments, std::vector<std::string>{path});
    EXPECT_EQ(folder.Read("exe/temp_ext.djvu"), " \r\n");
}

TEST(HandOff, ExtensionLookUpFileStaysInTheFolderAndAddressLines) {
    TempFolder folder;
    RecordingShell shell;
    FindProgramForExtension(folder.Path(), "../../evil", shell);
    // Slashes are dropped from the extension and its dots stay: the four dots of "../../evil"
    // follow the one after temp_ext, so the file lands inside the folder.
    EXPECT_TRUE(FileExists(folder.File("temp_ext.....evil")));

    ResultRows rows(kNone);
    for (const char* md5 : {"A1", "B2", "C3"}) rows.AddTexts({"t", "f", md5, "T", "1"});
    EXPECT_EQ(AddressLines(rows, 1, "http://m/get?md5=", true),
              (Lines{"http://m/get?md5=B2", "http://m/get?md5=A1", "http://m/get?md5=B2",
                     "http://m/get?md5=C3"}));
    EXPECT_EQ(AddressLines(rows, std::nullopt, "", true), (Lines{"A1", "B2", "C3"}));
    EXPECT_EQ(ClipboardText(AddressLines(rows, 2, "u=", false)), "u=C3\r\n");
}
