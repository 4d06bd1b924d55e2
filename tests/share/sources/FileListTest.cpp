/*
 * Loads DC client file lists through LoadShareIndex and checks the paths, TTHs, progress texts,
 * log lines and error messages that come out. The tests build the XML in memory, pack it with
 * Bzip2 or leave it plain, and write it to a temporary folder under the name a client would use.
 * Where a DCPlusPlus.xml is written too, it has to lie beside the list before the load, because it
 * decides whether results carry real or virtual paths. RecordingProgress is not handed to
 * LoadShareIndex yet collects what the load shows, so it must be constructed before the call.
 */
#include <bzlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "RecordingSinks.h"
#include "ShareSupport.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/PlatformError.h"
#include "share/ShareIndex.h"
#include "share/ShareLists.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

// Packs text as one complete bzip2 stream, so that results can be joined end to end to form a file
// of several streams.
std::string Bzip2(const std::string& text) {
    // One percent plus 600 bytes over the input is the room bzip2 asks for to be sure its output
    // fits, even for text that does not shrink.
    std::string packed(text.size() + text.size() / 100 + 600, '\0');
    // The length goes in as the buffer's capacity and comes back as the packed size.
    auto length = static_cast<unsigned>(packed.size());
    // The C interface takes a non-const source although it only reads it, hence the cast.
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(packed.data(), &length, const_cast<char*>(text.data()),
                                       static_cast<unsigned>(text.size()), 9, 0, 0),
              BZ_OK);
    // Without this the unused zero bytes would stay behind the stream, and in the two-stream list
    // they would lie between the streams.
    packed.resize(length);
    return packed;
}

// Folders, a reference, Cyrillic names, attributes and an element the reader has no use for.
const std::string kList =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
    "<FileListing Version=\"1\" CID=\"ABC\" Base=\"/\" Generator=\"DC++ 0.868\">\r\n"
    "<Directory Name=\"Books\">\r\n"
    "\t<File Name=\"Tom &amp; Jerry.pdf\" Size=\"10\" TTH=\"TTHA\" TS=\"1600000000\"/>\r\n"
    "\t<Directory Name=\"Книги\" Date=\"1\">\r\n"
    "\t\t<File Name=\"Гёдель.DJVU\" Size=\"20\" TTH=\"TTHB\"/>\r\n"
    "\t\t<File Name=\"notes.txt\" Size=\"3\" TTH=\"TTHC\"/>\r\n"
    "\t</Directory>\r\n"
    "</Directory>\r\n"
    "<Directory Name=\"Music\"><File Name=\"a.pdf\" Size=\"1\" TTH=\"TTHD\"/></Directory>\r\n"
    "<Comment><File Name=\"ghost.pdf\" Size=\"1\" TTH=\"TTHE\"/></Comment>\r\n"
    "</FileListing>\r\n";

// Lets expected paths be written with "/" and still match on a platform with another separator.
std::string Native(std::string path) {
    return ToNativeSeparators(path);
}

}  // namespace

TEST(FileList, PackedPlainAndMultiStreamListsGiveTheirVirtualPaths) {
    // The split falls between two top-level folders, so neither half is well-formed XML by itself:
    // the list parses only if the text of both streams is fed to one parser.
    const std::size_t half = kList.find("<Directory Name=\"Music\">");
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
    } lists[] = {
        {"bzip2", "files.xml.bz2", Bzip2(kList)},
        {"plain", "files.xml", kList},
        {"two bzip2 streams", "files.xml.bz2",
         Bzip2(kList.substr(0, half)) + Bzip2(kList.substr(half))},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.what);
        // A new folder for each list keeps a settings file from lying beside it, so the paths stay
        // virtual.
        TempFolder folder;
        const std::string path = folder.Write(list.name, list.bytes);
        RecordingProgress progress;
        ShareLists share;
        LoadShareIndex({path, "pdf;djvu;"}, share);
        // The filter drops notes.txt but keeps "Гёдель.DJVU", so extensions match whatever their
        // case. ghost.pdf is missing because its <File> lies in a <Comment>, not in a folder of
        // the list.
        EXPECT_EQ(Originals(share),
                  (Lines{Native("Books/Tom & Jerry.pdf"), Native("Books/Книги/Гёдель.DJVU"),
                         Native("Music/a.pdf")}));
        // PrFileNames holds names in Windows-1251, while Originals gives them in UTF-8.
        EXPECT_EQ(Column(share.PrFileNames)[1], Utf8ToCp1251(Native("Books/Книги/Гёдель.DJVU")));
        EXPECT_EQ(Column(share.PrTTHs), (Lines{"TTHA", "TTHB", "TTHD"}));
        // The total is 4 although three entries are loaded: it counts notes.txt, which the filter
        // then drops, but not the ghost in the comment.
        EXPECT_EQ(progress.shown, (Lines{Loading(), " Load... 1/4"}));
    }
}

// The client's settings name the real folders: a folder of two real ones takes the one that
// holds the file, else the first; a trailing separator, or a disk's root, is not doubled.
TEST(FileList, ClientSettingsBesideTheListGiveRealFolders) {
    TempFolder folder;
    const std::string first = Cp1251ToUtf8(folder.File("disk1/books"));
    const std::string second = Cp1251ToUtf8(folder.File("disk2/books"));
    const std::string root(1, kPathSeparator);
    // The two files on disk decide the outcome: "Tom & Jerry.pdf" exists only under disk2, and the
    // Cyrillic file exists in neither folder.
    folder.Write("disk1/books/other.pdf", "x");
    folder.Write("disk2/books/Tom & Jerry.pdf", "x");
    // Books is given twice, first with a trailing separator and then without, and Music is mapped
    // to the root. Both forms must join to a file name with exactly one separator.
    folder.Write("DCPlusPlus.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
                 "<DCPlusPlus>\r\n<Settings><Nick>me</Nick></Settings>\r\n<Share>\r\n"
                 "\t<Directory Virtual=\"Books\">" +
                     first + kPathSeparator +
                     "</Directory>\r\n"
                     "\t<Directory Virtual=\"Books\">" +
                     second +
                     "</Directory>\r\n"
                     "\t<Directory Virtual=\"Music\" Incoming=\"0\">" +
                     root +
                     "</Directory>\r\n"
                     "</Share>\r\n<ShareExcluded><Directory>/tmp</Directory></ShareExcluded>\r\n"
                     "</DCPlusPlus>\r\n");
    const std::string list = folder.Write("files.xml.bz2", Bzip2(kList));
    RecordingProgress progress;
    ShareLists share;
    LoadShareIndex({list, "pdf;djvu;"}, share);
    // Tom & Jerry is found in the second folder and takes it; the Cyrillic file is found nowhere
    // and falls back to the first. The root plus "a.pdf" gives "/a.pdf", not "//a.pdf".
    EXPECT_EQ(Originals(share), (Lines{second + Native("/Tom & Jerry.pdf"),
                                       first + Native("/Книги/Гёдель.DJVU"), Native("/a.pdf")}));
    EXPECT_EQ(Column(share.PrTTHs), (Lines{"TTHA", "TTHB", "TTHD"}));
}

// Whatever goes wrong, nothing is loaded, the message names the file, and the next load works.
TEST(FileList, BrokenListsLoadNothingAndTheNextLoadWorks) {
    // The list is long so that reading it pumps messages more than once, which the last case
    // relies on.
    std::string many = "<FileListing><Directory Name=\"d\">";
    for (int i = 0; i < 10000; ++i) {
        many += "<File Name=\"" + std::to_string(i) + ".pdf\" Size=\"1\" TTH=\"T\"/>";
    }
    const std::string packed = Bzip2(many + "</Directory></FileListing>");
    std::string damaged = Bzip2(kList);
    // Flipping bits of one byte in the middle keeps the length and the stream's header, so this is
    // reported as damage and not as a file cut short or of another kind.
    damaged[damaged.size() / 2] ^= 0x55;
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
        std::string message;  // what follows the file's name
        // Defaults to false so that the other rows can leave it out.
        bool failOnPump = false;
    } cases[] = {
        {"bzip2 cut short", "files.xml.bz2", packed.substr(0, packed.size() / 2),
         "\": the bzip2 data ends too early: the file is cut short."},
        {"bzip2 damaged", "files.xml.bz2", damaged, "\": the bzip2 data is damaged."},
        {"XML not well-formed", "files.xml",
         "<FileListing><Directory Name=\"d\"><File Name=\"x.pdf\" TTH=\"T\"/></FileListing>",
         "\": the XML is damaged (mismatched tag at line 1)."},
        {"XML cut short", "files.xml", "<FileListing><Directory Name=\"d\">",
         "\": the XML is damaged (no element found at line 1)."},
        {"another XML file", "files.xml.bz2", Bzip2("<HashStore><Files/></HashStore>"),
         "\": it is not a DC file list (no <FileListing>)."},
        {"an error while the window is kept alive", "files.xml.bz2", packed, "\": busy", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.Write(c.name, c.bytes);
        RecordingProgress progress;
        if (c.failOnPump) {
            progress.onPump = [&] {
                // The first pump passes and a later one throws, so the error arises while the load
                // is under way.
                if (progress.pumps > 1) throw PlatformError("\"" + path + "\": busy");
            };
        }
        ShareLists share;
        try {
            LoadShareIndex({path, ""}, share);
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& error) {
            // An error thrown from the pump reaches the caller with its own text, without the
            // prefix that the reader's own errors get.
            const std::string expected =
                (c.failOnPump ? "\"" : "Cannot read the share data in \"") + path + c.message;
            EXPECT_EQ(error.what(), expected);
        }
        EXPECT_TRUE(share.Empty());
        // No " Load..." text follows the first one: each of these loads fails before entries are
        // counted off.
        EXPECT_EQ(progress.shown, (Lines{Loading()}));

        // The pump count is already past 1, so a callback left in place would throw again during
        // the second load.
        progress.onPump = nullptr;
        // The good list replaces the broken one at the same path, packed or plain to suit the
        // name. The name is compared as a std::string because comparing two char pointers would
        // compare addresses.
        folder.Write(c.name, c.name == std::string("files.xml") ? kList : Bzip2(kList));
        LoadShareIndex({path, "pdf;"}, share);
        // With "pdf;" alone the DJVU file drops out too, leaving "Tom & Jerry.pdf" and "a.pdf".
        EXPECT_EQ(share.Count(), 2u);
    }
}

// A large list keeps the window alive while it is read, before the first " Load..." text.
TEST(FileList, ReadingALargeListPumpsMessages) {
    std::string many = "<FileListing>";
    for (int i = 0; i < 20000; ++i)
        many += "<File Name=\"" + std::to_string(i) + ".pdf\" TTH=\"T\"/>";
    TempFolder folder;
    const std::string path = folder.Write("files.xml.bz2", Bzip2(many + "</FileListing>"));
    RecordingProgress progress;
    // Stays -1 if no pump ever sees the second text, and the last check then fails.
    long pumpsBeforeEntries = -1;
    progress.onPump = [&] {
        // Two shown texts mean that the first " Load..." has just appeared; the count is taken
        // once, at the first pump after that.
        if (pumpsBeforeEntries < 0 && progress.shown.size() == 2)
            pumpsBeforeEntries = progress.pumps;
    };
    ShareLists share;
    LoadShareIndex({path, "pdf;"}, share);
    EXPECT_EQ(share.Count(), 20000u);
    EXPECT_EQ(Column(share.PrFileNames)[0], "0.pdf");
    // Integer division makes 20000 / 4096 equal 4, so at least 5 pumps are expected.
    EXPECT_GE(pumpsBeforeEntries, 1 + 20000 / 4096);
}

// A damaged settings file beside the list is reported, not taken for "no real folders".
TEST(FileList, DamagedClientSettingsAreReported) {
    TempFolder folder;
    // The settings end inside <Share> while the list itself is sound, so the error can come only
    // from the settings, and the message must name that file.
    const std::string settings = folder.Write("DCPlusPlus.xml", "<DCPlusPlus><Share>");
    const std::string list = folder.Write("files.xml.bz2", Bzip2(kList));
    RecordingProgress progress;
    ShareLists share;
    try {
        LoadShareIndex({list, ""}, share);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.what(), "Cannot read the DC client's settings \"" + settings +
                                    "\": no element found at line 1.");
    }
    // The load does not fall back to virtual paths when the settings cannot be read.
    EXPECT_TRUE(share.Empty());
}

// A list names its entries as it likes: a name that is not one part of a path leaves its entry
// out (a folder with all under it), counted in one log line, and no path leaves its real folder
// or, without one, becomes absolute.
TEST(FileList, NamesThatLeaveTheirFolderAreLeftOut) {
    TempFolder folder;
    const std::string books = Cp1251ToUtf8(folder.File("real/books"));
    folder.Write("DCPlusPlus.xml", "<DCPlusPlus><Share><Directory Virtual=\"Books\">" + books +
                                       "</Directory></Share></DCPlusPlus>");
    // Bad names stand before good ones on purpose: "sub" after the refused "sub/..", and "top.pdf"
    // at the end, show that reading goes on correctly once a refused folder closes.
    const std::string list = folder.Write(
        "files.xml",
        "<FileListing>"
        "<Directory Name=\"Books\">"
        "<File Name=\"good.pdf\" TTH=\"T1\"/>"
        "<File Name=\"..\" TTH=\"T\"/><File Name=\".\" TTH=\"T\"/><File Name=\"\" TTH=\"T\"/>"
        "<File Name=\"../../../etc/hosts\" TTH=\"T\"/><File Name=\"/etc/group\" TTH=\"T\"/>"
        "<File Name=\"..\\..\\boot.ini\" TTH=\"T\"/><File Name=\"C:\\x.pdf\" TTH=\"T\"/>"
        "<File Name=\"C:x.pdf\" TTH=\"T\"/><File Name=\"a/b.pdf\" TTH=\"T\"/>"
        "<Directory Name=\"..\"><File Name=\"passwd\" TTH=\"T\"/>"
        "<Directory Name=\"d\"><File Name=\"x.pdf\" TTH=\"T\"/></Directory></Directory>"
        "<Directory Name=\"sub/..\"><File Name=\"y.pdf\" TTH=\"T\"/></Directory>"
        "<Directory Name=\"sub\"><File Name=\"ok.pdf\" TTH=\"T2\"/></Directory>"
        "</Directory>"
        "<Directory Name=\"/\"><File Name=\"shadow\" TTH=\"T\"/></Directory>"
        "<Directory Name=\"/etc\"><File Name=\"shadow\" TTH=\"T\"/></Directory>"
        "<Directory Name=\"C:\"><File Name=\"z.pdf\" TTH=\"T\"/></Directory>"
        "<Directory Name=\"Music\"><File Name=\"m.pdf\" TTH=\"T3\"/></Directory>"
        "<File Name=\"..\" TTH=\"T\"/><File Name=\"top.pdf\" TTH=\"T4\"/>"
        "</FileListing>");
    RecordingProgress progress;
    RecordingLog log;
    ShareLists share;
    LoadShareIndex({list, "", &log}, share);
    // Books has a real folder in the settings and Music has none, so the same load gives both real
    // and virtual paths.
    EXPECT_EQ(Originals(share), (Lines{books + Native("/good.pdf"), books + Native("/sub/ok.pdf"),
                                       Native("Music/m.pdf"), "top.pdf"}));
    EXPECT_EQ(Column(share.PrTTHs), (Lines{"T1", "T2", "T3", "T4"}));
    // Refused folders count as well as files: 9 files directly in Books, 4 entries for ".."
    // (itself, passwd, d, x.pdf), 2 for "sub/..", 2 each for "/", "/etc" and "C:", and the last
    // "..", 22 in all.
    EXPECT_EQ(log.Utf8Lines(),
              (Lines{"Share data \"" + Cp1251ToUtf8(list) +
                     "\": 22 entries left out (a name that is not valid, leads outside its folder "
                     "or is too long)."}));
}

// A name longer than file systems allow leaves out its entry; a part of the XML that no list
// needs (a 8 MB attribute) ends the read at once with the reason, rather than after minutes.
TEST(FileList, OverlongNamesAndPartsAreBounded) {
    TempFolder folder;
    std::string deep = "<FileListing>";
    const std::string part(100, 'p');
    // Each folder stays open while the next one starts, so they nest 400 deep with one file at
    // every level.
    for (int i = 0; i < 400; ++i)
        deep += "<Directory Name=\"" + part + "\"><File Name=\"f.pdf\" TTH=\"T\"/>";
    for (int i = 0; i < 400; ++i) deep += "</Directory>";
    deep += "<File Name=\"" + std::string(40000, 'n') + "\" TTH=\"T\"/></FileListing>";
    const std::string list = folder.Write("files.xml.bz2", Bzip2(deep));
    RecordingLog log;
    ShareLists share;
    LoadShareIndex({list, "", &log}, share);
    // 101 bytes a folder: 324 folders fit in 32 KB with the file's name; the 76 deeper ones are
    // left out with their files, and so is the long name.
    ASSERT_EQ(share.Count(), 324u);
    // The last file kept has a path of 324 * 101 + 5 = 32729 bytes; one level deeper would make
    // 32830, over 32768.
    EXPECT_EQ(share.PrFileNames[323].size(), 324u * 101 + 5);
    EXPECT_EQ(log.lines.size(), 1u);
    // 76 folders, their 76 files and the one long name make 153, all reported in a single line.
    EXPECT_NE(log.lines[0].find("\": 153 entries left out"), std::string::npos) << log.lines[0];

    const std::string huge =
        folder.Write("huge/files.xml", "<FileListing>\n<File Name=\"" + std::string(8 << 20, 'n') +
                                           "\" TTH=\"T\"/></FileListing>");
    const auto start = std::chrono::steady_clock::now();
    try {
        LoadShareIndex({huge, ""}, share);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.what(), "Cannot read the share data in \"" + huge +
                                    "\": a part of the XML is longer than 1 MB (at line 2).");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The same lists held 324 entries from the first load, so a failed load also clears what was
    // there before.
    EXPECT_TRUE(share.Empty());
}

// A list in UTF-16 is read as the one in UTF-8.
TEST(FileList, Utf16ListIsRead) {
    TempFolder folder;
    // The bytes have to be UTF-16 as the declaration says, and the names must still come out as
    // they do from a UTF-8 list.
    const std::string list = folder.Write(
        "files.xml", Utf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<FileListing>"
                             "<Directory Name=\"Books\"><File Name=\"a.pdf\" TTH=\"TTHA\"/>"
                             "</Directory></FileListing>"));
    ShareLists share;
    LoadShareIndex({list, "pdf;"}, share);
    EXPECT_EQ(Originals(share), (Lines{Native("Books/a.pdf")}));
    EXPECT_EQ(Column(share.PrTTHs), (Lines{"TTHA"}));
}
