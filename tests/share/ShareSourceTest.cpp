// What every share source has in common: telling the format, the TTH text, and the one load loop
// that turns a source's entries into share rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "RecordingSinks.h"
#include "ShareSupport.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "share/ShareDataLocations.h"
#include "share/ShareLists.h"
#include "share/ShareSourceLoad.h"
#include "share/sources/ShareSourceFormat.h"
#include "share/sources/TthBase32.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

// Entries given by the test; throws after `failAfter` of them when set.
class ListedSource final : public ShareSource {
public:
    explicit ListedSource(std::vector<std::pair<std::string, std::string>> entries)
        : entries_(std::move(entries)) {}
    std::uint64_t CountSteps() override { return entries_.size(); }
    void ForEachEntry(const EntryVisitor& visit, const StepVisitor&) override {
        std::size_t visited = 0;
        for (const auto& [path, tth] : entries_) {
            if (visited++ == failAfter) throw PlatformError("broken");
            visit(path, tth);
        }
    }
    std::size_t failAfter = static_cast<std::size_t>(-1);

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

std::string Base32(std::string_view raw) {
    std::string text;
    TthBase32(raw, text);
    return text;
}

}  // namespace

TEST(TthBase32, EncodesAsDcClientsWriteIt) {
    // The Tiger tree root of an empty file, as every DC client shows it.
    const std::string emptyFileRoot =
        "\x5D\x9E\xD0\x0A\x03\x0E\x63\x8B\xDB\x75\x3A\x6A\x24\xFB\x90\x0E"
        "\x5A\x63\xB8\xE7\x3E\x6C\x25\xB6";
    EXPECT_EQ(Base32(emptyFileRoot), "LWPNACQDBZRYXW3VHJVCJ64QBZNGHOHHHZWCLNQ");
    // RFC 4648's vectors, without their padding.
    EXPECT_EQ(Base32("f"), "MY");
    EXPECT_EQ(Base32("foobar"), "MZXW6YTBOI");
    EXPECT_EQ(Base32(""), "");
}

TEST(ShareSourceFormat, ToldByWhatTheNamePointsAtAndTheFirstBytes) {
    TempFolder folder;
    const std::string sqlite = std::string("SQLite format 3\0", 16) + "rest";
    const struct {
        const char* name;
        std::string bytes;
        ShareSourceFormat format;
    } cases[] = {
        {"HashIndex.xml", "<?xml version=\"1.0\"?>\n<HashStore>\n", ShareSourceFormat::HashIndex},
        {"any.txt", "no markup at all", ShareSourceFormat::HashIndex},
        {"FlylinkDC.sqlite", sqlite, ShareSourceFormat::SqliteDatabase},
        {"db.sqlite3", sqlite, ShareSourceFormat::SqliteDatabase},
        {"files.xml.bz2", "BZh91AY&SY", ShareSourceFormat::FileList},
        {"files.xml.bz2.bak", "BZh91AY&SY", ShareSourceFormat::FileList},
        {"files.xml", "<?xml version=\"1.0\"?>\r\n<FileListing Version=\"1\">",
         ShareSourceFormat::FileList},
        {"renamed.xml", "<?xml version=\"1.0\"?>\n<FileListing>", ShareSourceFormat::FileList},
        // The root element tells, however far down it starts.
        {"files.xml",
         "<?xml version=\"1.0\"?>\n<!-- " + std::string(5000, 'c') +
             " -->\n<FileListing Version=\"1\">",
         ShareSourceFormat::FileList},
        {"HashIndex.xml", "<HashStore><!-- <FileListing> --></HashStore>",
         ShareSourceFormat::HashIndex},
        {"files.xml", Utf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?><FileListing/>"),
         ShareSourceFormat::FileList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(c.name, c.bytes);
        const ShareSourceChoice choice = DetectShareSourceFormat(FilePath(path));
        EXPECT_EQ(choice.format, c.format);
        EXPECT_EQ(choice.path.Text(), path);
    }

    // AirDC++'s store is a folder, named itself or by its CURRENT file.
    folder.Write("FileIndex/CURRENT", "MANIFEST-000002\n");
    const ShareSourceChoice byFolder = DetectShareSourceFormat(FilePath(folder.File("FileIndex")));
    EXPECT_EQ(byFolder.format, ShareSourceFormat::LevelDbFolder);
    const ShareSourceChoice byCurrent =
        DetectShareSourceFormat(FilePath(folder.File("FileIndex/CURRENT")));
    EXPECT_EQ(byCurrent.format, ShareSourceFormat::LevelDbFolder);
    EXPECT_EQ(byCurrent.path.Native(), byFolder.path.Native());

    // A name that promises what the content is not says so, rather than reading it as the
    // content's format; so does a hash index the line reader could not read.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } refused[] = {
        {"FlylinkDC.sqlite", "<File Name=\"x\"/>", "is not an SQLite database"},
        {"db.sqlite3", "BZh91AY&SY", "is not an SQLite database"},
        {"share.db", "<FileListing/>", "is not an SQLite database"},
        {"files.xml.bz2", "<File Name=\"x\"/>", "is not a bzip2 file"},
        {"files.xml.bz2", sqlite, "is not a bzip2 file"},
        {"files.xml.bz2.bak", sqlite, "is not a bzip2 file"},
        {"HashIndex.xml", Utf16Le("<HashStore/>"), "is UTF-16 text but no DC file list"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(std::string("wrong/") + c.name, c.bytes);
        try {
            DetectShareSourceFormat(FilePath(path));
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.what(), "The file \"" + path + "\" " + c.why +
                                        ": no share data of a DC client can be read from it.");
        }
    }
}

TEST(ShareSourceLoad, RowsProgressAndTheExtensionFilter) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 1500; ++i) entries.push_back({"/s/" + std::to_string(i) + ".pdf", "T"});
    entries.push_back({" /s/Книга.DJVU \t", " TTHB "});
    entries.push_back({"/s/skip.txt", "TTHC"});
    entries.push_back({"/s/\xC0\xE9.pdf", "TTHD"});  // not UTF-8: a client stored another code
    ListedSource source(std::move(entries));
    RecordingProgress progress;
    ShareLists share;

    LoadShareSource(source, " pdf;djvu; ", share);

    ASSERT_EQ(share.Count(), 1502u);
    EXPECT_EQ(share.PrFileNames[1500], Utf8ToCp1251("/s/Книга.DJVU"));
    EXPECT_EQ(share.OriginalName(1500), "/s/Книга.DJVU");
    EXPECT_EQ(share.PrTTHs[1500], "TTHB");
    EXPECT_EQ(share.PrFileNames[1501], "/s/??.pdf");
    EXPECT_EQ(share.OriginalName(1501), "/s/??.pdf");
    EXPECT_EQ(progress.shown, (std::vector<std::string>{" Load... 1/1503", " Load... 1001/1503"}));
    // The TTH index is sorted once the load ends: a look-up finds the row.
    const auto found = share.PrTTHIndex.Find(share.PrTTHs, "tthb");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], 1500u);
}

TEST(ShareSourceLoad, ASourceThatFailsPartWayLeavesTheShareEmpty) {
    ListedSource source({{"/a.pdf", "T1"}, {"/b.pdf", "T2"}, {"/c.pdf", "T3"}});
    source.failAfter = 2;
    ShareLists share;
    EXPECT_THROW(LoadShareSource(source, "", share), PlatformError);
    EXPECT_TRUE(share.Empty());
    EXPECT_EQ(share.PrTTHIndex.Size(), 0u);

    source.failAfter = static_cast<std::size_t>(-1);
    LoadShareSource(source, "", share);
    EXPECT_EQ(share.Count(), 3u);
}

TEST(ShareDataLocations, ThePickerStartsAtTheFirstInstalledClientsData) {
    TempFolder folder;
    const std::filesystem::path root = std::filesystem::path(folder.Path());
    const UserFolders user{FilePath::FromNative(root / "home"),
                           FilePath::FromNative(root / "appdata"),
                           FilePath::FromNative(root / "documents")};
    EXPECT_EQ(FindInstalledShareData(user).Native(), std::filesystem::path());

    // A client's folder without its data yet: the folder.
    folder.Write("home/.ncdc/ncdc.log", "");
    EXPECT_EQ(FindInstalledShareData(user).Native(), root / "home" / ".ncdc");
    folder.Write("home/.ncdc/db.sqlite3", "");
    EXPECT_EQ(FindInstalledShareData(user).Native(), root / "home" / ".ncdc" / "db.sqlite3");

    // AirDC++ is looked for before ncdc, and its data is the CURRENT file of its store.
    folder.Write("documents/AirDC++/FileIndex/CURRENT", "");
    EXPECT_EQ(FindInstalledShareData(user).Native(),
              (root / "documents" / "AirDC++" / "FileIndex" / "CURRENT").make_preferred());
    folder.Write("appdata/FlylinkDC++/FlylinkDC.sqlite", "");
    EXPECT_EQ(FindInstalledShareData(user).Native(),
              root / "appdata" / "FlylinkDC++" / "FlylinkDC.sqlite");
}
