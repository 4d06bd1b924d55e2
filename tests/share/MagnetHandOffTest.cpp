/*
 * Follows a result row from its texts to a DC client: the name is converted and escaped as the
 * chosen option asks, put into a magnet link with the TTH and size, and passed to the client as a
 * program argument. The link tests call MagnetLink directly; the client tests run DownloadFromDc
 * against an empty client file in a temporary folder and compare the recorded starts and memo
 * lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingShell.h"
#include "RecordingSinks.h"
#include "RowSupport.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "share/MagnetHandOff.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

const NoCatalogue kNone;
const std::string kSep(1, kPathSeparator);

}  // namespace

TEST(MagnetHandOff, MagnetEncodingDigitGroupsAndNameOptions) {
    EXPECT_EQ(MagnetEncode("a b.c"), "a+b%2Ec");
    EXPECT_EQ(MagnetEncode("Мир 1.pdf"), "%D0%9C%D0%B8%D1%80+1%2Epdf");
    // Punctuation is escaped, both slashes and the hyphen too; of these characters the underscore
    // alone passes.
    EXPECT_EQ(MagnetEncode("-:\\/_"), "%2D%3A%5C%2F_");
    const std::pair<const char*, const char*> groups[] = {
        {"1234", "1 234"}, {"5562906", "5 562 906"}, {"123", " 123"}, {"12", "12"}, {"", ""}};
    // A group of exactly three digits still gets its space in front: "123" becomes " 123", just as
    // "5562906" becomes "5 562 906".
    for (const auto& [text, grouped] : groups) EXPECT_EQ(GroupDigits(text), grouped) << text;

    ResultRows rows(kNone);
    const std::string path = kSep + "Books" + kSep + Utf8ToCp1251("Мир 1.pdf");
    rows.AddTexts({"t", path, "M", "TTH", "5562906"});
    rows.AddTexts({"t", kSep + "s" + kSep + "G?del.pdf", "", "T2", "7"}, kSep + "s" + kSep +
                                                                             "G\xC3\xB6"
                                                                             "del.pdf");
    // The row holds its name in 1251, while the expected escapes are UTF-8 bytes, so conversion
    // has to come before escaping.
    EXPECT_EQ(MagnetLink(rows, 0, MagnetName::FileOnly),
              "magnet:?xt=urn:tree:tiger:TTH&xl=5562906&dn=%D0%9C%D0%B8%D1%80+1%2Epdf");
    EXPECT_EQ(MagnetLink(rows, 0, MagnetName::WithPath),
              "magnet:?xt=urn:tree:tiger:TTH&xl=5562906&dn=" + MagnetEncode(Cp1251ToUtf8(path)));
    EXPECT_EQ(MagnetLink(rows, 0, MagnetName::AsIs),
              "magnet:?xt=urn:tree:tiger:TTH&xl=5562906&dn=" + path);
    // A shared name keeps what 1251 lacks.
    EXPECT_EQ(MagnetLink(rows, 1, MagnetName::FileOnly),
              "magnet:?xt=urn:tree:tiger:T2&xl=7&dn=G%C3%B6del%2Epdf");
}

TEST(MagnetHandOff,
     OnlyTheFileNameCutsAFullPathAtItsSeparatorsAndACatalogueNameAtBackslashOrColon) {
    // A catalogue name is never a full path: its "/" parts stay in the name.
    const std::pair<std::string, const char*> names[] = {
        {"2/b.pdf", "2%2Fb%2Epdf"},
        {"2\\b.pdf", "b%2Epdf"},
        {"c:b.pdf", "b%2Epdf"},
        {"b.pdf", "b%2Epdf"},
        {kSep + "Books" + kSep + "a.pdf", "a%2Epdf"},
    };
    for (const auto& [name, encoded] : names) {
        ResultRows rows(kNone);
        rows.AddTexts({"t", name, "M", "T", "1"});
        // "c:b.pdf" is cut at the colon to b.pdf, whereas "2/b.pdf" keeps its folder part and
        // comes out as 2%2Fb%2Epdf.
        EXPECT_EQ(MagnetLink(rows, 0, MagnetName::FileOnly),
                  std::string("magnet:?xt=urn:tree:tiger:T&xl=1&dn=") + encoded)
            << name;
    }
}

TEST(MagnetHandOff, TheDcClientGetsTheLinkAsItsOneArgument) {
    TempFolder folder;
    const std::string client = folder.Write("dc client", "");
    ResultRows rows(kNone);
    rows.AddTexts({"t", "1/a b.pdf", "M", "TTHA", "1234"});
    rows.AddTexts({"share", "/s/x.pdf", "", "TTHB", ""});
    RecordingShell shell;
    RecordingLog memo;
    DownloadFromDc(rows, 0, MagnetName::WithPath, "  " + client + " ", shell, memo);
    const std::string link = "magnet:?xt=urn:tree:tiger:TTHA&xl=1234&dn=1%2Fa+b%2Epdf";
    // The memo groups the size as "1 234" for reading, whereas xl in the link keeps the plain
    // digits 1234.
    EXPECT_EQ(memo.Utf8Lines(), (Lines{"1/a b.pdf", "Размер файла (Байт) 1 234", "Хэш TTHA",
                                       "magnet ссылка  " + link}));
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].program, NativePath(client));
    EXPECT_EQ(shell.started[0].arguments, std::vector<std::string>{link});

    DownloadFromDc(rows, 0, MagnetName::WithPath, folder.File("missing"), shell, memo);
    EXPECT_EQ(memo.lines.size(), 4u);
    EXPECT_EQ(shell.started.size(), 1u);
    // Row 1, with no MD5 and no size, clears the four lines left by the call before and starts
    // nothing, although the client file is there.
    DownloadFromDc(rows, 1, MagnetName::FileOnly, client, shell, memo);
    EXPECT_TRUE(memo.lines.empty());
    EXPECT_EQ(shell.started.size(), 1u);

    // A file that "+" pointed at a shared copy is named as the share index writes it.
    rows.SetFileName(0, "/s/G?del.pdf",
                     "/s/G\xC3\xB6"
                     "del.pdf");
    // The rename does not stop the command for row 0: the memo gets its four lines again, the
    // first with the original name instead of the "?" form.
    DownloadFromDc(rows, 0, MagnetName::FileOnly, client, shell, memo);
    ASSERT_EQ(memo.lines.size(), 4u);
    EXPECT_EQ(memo.Utf8Lines()[0],
              "/s/G\xC3\xB6"
              "del.pdf");
}

TEST(MagnetHandOff, FlylinkDcGetsTheLinkAfterMagnetSwitch) {
    const std::string link = "magnet:?xt=urn:tree:tiger:T&xl=1&dn=a";
    const std::vector<std::string> switched{"/magnet", link};
    const std::vector<std::string> alone{link};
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
    // The file name alone is matched, without regard to letter case. "FLYLINKDC-r600.exe" passes
    // because text may stand between the flylinkdc start and the .exe end; eiskaltdcpp-qt fails
    // though its folder is called FlylinkDC.exe.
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
    // The row's TTH "T", size "1" and name "a" yield exactly the link built at the top of the
    // test.
    DownloadFromDc(rows, 0, MagnetName::AsIs, client, shell, memo);
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].arguments, switched);
}
