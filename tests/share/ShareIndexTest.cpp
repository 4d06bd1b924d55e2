/*
 * Covers the way of a hash index into memory and out again: a line is split into name and TTH,
 * references in the name are decoded, the extension filter picks entries, and ShareLists keeps
 * each under a row number with a 1251 name, a TTH and a recoverable original name. SearchShare
 * then turns hits into result rows. RecordingProgress is not passed to the loader or the search,
 * yet it receives their reports, so it has to exist before they run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "RecordingSinks.h"
#include "ShareSupport.h"
#include "TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "share/ShareIndex.h"
#include "share/ShareLists.h"
#include "share/ShareSearch.h"
#include "share/sources/HashIndexLine.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

std::string Entry(const std::string& name, const std::string& tth) {
    return "\t<File Name=\"" + name + "\" TimeStamp=\"1\" Root=\"" + tth + "\"/>\r\n";
}

std::string Decoded(std::string_view text) {
    std::string out;
    DecodeXmlReferences(text, out);
    return out;
}

}  // namespace

TEST(ShareIndex, EntryLinesValuesAndExtensions) {
    std::string_view name, tth;
    EXPECT_TRUE(ParseShareEntryLine("<File Name=\"/a b.pdf\" Root=\"T1\"/>", name, tth));
    EXPECT_EQ(name, "/a b.pdf");
    EXPECT_EQ(tth, "T1");
    // With the quote after /open absent, the name runs to the next quote, the one that opens the
    // Root value. Root is still found on its own, but its value is not closed, so the TTH comes
    // out empty.
    EXPECT_TRUE(ParseShareEntryLine("<File Name=\"/open Root=\"T2", name, tth));
    EXPECT_EQ(name, "/open Root=");
    EXPECT_EQ(tth, "");  // no closing quote
    EXPECT_FALSE(ParseShareEntryLine("<Hash Type=\"TTH\" Root=\"T3\"/>", name, tth));
    EXPECT_FALSE(ParseShareEntryLine("<File Name=\"/x.pdf\"/>", name, tth));

    // Five named references and the numeric ones are decoded, &#x4B8; into the two UTF-8 bytes D2
    // B8. An unknown name, code zero and a lone "&" stay as they stand.
    EXPECT_EQ(Decoded("A &amp; B &lt;&gt;&quot;&apos; &#39;&#x27;&#x4B8; &bogus; &#0; &"),
              "A & B <>\"' ''\xD2\xB8 &bogus; &#0; &");

    // A reference runs at most ten characters to its ";".
    EXPECT_EQ(Decoded("&#00000039;&#000000039;"), "'&#000000039;");

    EXPECT_EQ(ShareFileExtension("/books/a.PDF"), "PDF");
    EXPECT_EQ(ShareFileExtension("/books/a."), ".");
    EXPECT_EQ(ShareFileExtension("/books.d/readme"), "");
    EXPECT_EQ(ShareFileExtension("noext"), "");
}

// A hostile name of many "&" and no ";" must not hold the window: each "&" is looked at once.
TEST(ShareIndex, DecodingANameOfManyAmpersandsTakesLinearTime) {
    const std::string name(1'000'000, '&');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Decoded(name), name);
    // A scan to the end from each "&" would take some 500 billion looks at a character, far beyond
    // this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(ShareIndex, LoadKeepsEntriesThatPassTheFilterWithOriginalNames) {
    TempFolder folder;
    const std::string index = folder.Write(
        "HashIndex.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<HashStore>\r\n<Files>\r\n" +
            Entry("/share/Tom &amp; Jerry.pdf", "TTHB") + Entry("/share/Gödel.DJVU", "TTHA") +
            Entry("/share/notes.txt", "TTHC") + Entry("/share/Copy.pdf", "TTHB") +
            "\t<Hash Type=\"TTH\" Root=\"TTHD\"/>\r\n</Files>\r\n</HashStore>\r\n");
    RecordingProgress progress;
    ShareLists share;
    // Blanks and the closing semicolon of the filter are ignored, and letter case too, so "djvu"
    // lets Gödel.DJVU in.
    LoadShareIndex({index, "  pdf;djvu;  "}, share);

    EXPECT_EQ(Column(share.PrFileNames),
              (Lines{"/share/Tom & Jerry.pdf", "/share/G?del.DJVU", "/share/Copy.pdf"}));
    Lines originals;
    for (std::size_t i = 0; i < share.Count(); ++i) originals.push_back(share.OriginalName(i));
    EXPECT_EQ(originals, (Lines{"/share/Tom & Jerry.pdf", "/share/Gödel.DJVU", "/share/Copy.pdf"}));
    EXPECT_EQ(Column(share.PrTTHs), (Lines{"TTHB", "TTHA", "TTHB"}));
    const auto found = share.PrTTHIndex.Find(share.PrTTHs, "tthb");
    EXPECT_EQ(std::vector<std::uint32_t>(found.begin(), found.end()),
              (std::vector<std::uint32_t>{0, 2}));
    // The total of ten counts the lines of the file, tags included, not the four entries.
    EXPECT_EQ(progress.shown,
              (Lines{Utf8ToCp1251(" Загрузка в память данных ..."), " Load... 1/10"}));
}

namespace {

// The same file, as the DC client rewrites it while it is being read.
void RewriteInPlace(const std::string& path, const std::string& bytes) {
    // Opening with trunc keeps the same file and replaces its content, so a reader that already
    // has it open meets the new bytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// An error after the first entries were kept leaves no share behind, whatever its cause.
TEST(ShareIndex, LoadThatFailsHalfWayLeavesTheShareEmpty) {
    TempFolder folder;
    std::string entries;
    for (int i = 0; i < 10000; ++i) entries += Entry("/s/" + std::to_string(i) + ".pdf", "T");
    const std::pair<const char*, std::function<void(const std::string&)>> failures[] = {
        {"an error", [](const std::string&) { throw PlatformError("Out of memory"); }},
        {"the file cut short", [](const std::string& index) { RewriteInPlace(index, "<"); }},
        {"the file no longer UTF-8",
         [&entries](const std::string& index) {
             // The byte FF cannot occur in UTF-8. It takes the place of the one-byte "x" in the
             // last entry, so the file keeps its length and only the content gives the change
             // away.
             RewriteInPlace(index, entries + Entry("/s/\xFF.pdf", "T"));
         }},
    };
    for (const auto& [what, fail] : failures) {
        SCOPED_TRACE(what);
        const std::string index = folder.Write("HashIndex.xml", entries + Entry("/s/x.pdf", "T"));
        RecordingProgress progress;
        progress.onPump = [&, fail = fail] {
            if (!progress.shown.empty() && progress.shown.back().starts_with(" Load... 1001/"))
                fail(index);
        };
        ShareLists share;
        EXPECT_THROW(LoadShareIndex({index, ""}, share), PlatformError);
        EXPECT_TRUE(share.Empty());
        EXPECT_EQ(share.PrTTHs.Size(), 0u);
    }
}

// Names that 1251 holds keep no second copy: their original is made back from the 1251 name,
// and must come out byte for byte, "?" in names included.
TEST(ShareLists, OriginalNamesComeBackWhetherOrNot1251HoldsThem) {
    // A "?" in the 1251 name alone does not tell whether a letter was lost: 日本 turns into question
    // marks, while those in the last name are real.
    const std::string originals[] = {
        "/s/What?.pdf", "/s/Основы «теории» № 2 – €.pdf", "/s/Gödel?.pdf", "/s/日本.djvu", "",
        "/s/??.pdf"};
    ShareLists share;
    for (const std::string& original : originals)
        share.Add(Utf8ToCp1251Lossy(original), "TTH", original);
    for (std::size_t i = 0; i < std::size(originals); ++i)
        EXPECT_EQ(share.OriginalName(i), originals[i]) << i;
}

TEST(ShareIndex, ProgressEveryThousandLinesAndAMissingOrForeignFile) {
    TempFolder folder;
    std::string text;
    for (int i = 0; i < 2500; ++i) text += Entry("/s/" + std::to_string(i) + ".pdf", "T");
    RecordingProgress progress;
    ShareLists share;
    LoadShareIndex({folder.Write("big.xml", text), ""}, share);
    EXPECT_EQ(share.Count(), 2500u);
    EXPECT_EQ(Lines(progress.shown.begin() + 1, progress.shown.end()),
              (Lines{" Load... 1/2500", " Load... 1001/2500", " Load... 2001/2500"}));

    ShareLists none;
    progress.shown.clear();
    LoadShareIndex({folder.File("missing.xml"), ""}, none);
    EXPECT_EQ(progress.shown, Lines{Utf8ToCp1251(" файл не найден ") + folder.File("missing.xml")});
    EXPECT_EQ(progress.events, Lines{"beep"});
    // Neither a missing file nor one that is not UTF-8 from the start throws here; the lists just
    // stay empty, unlike a failure half way through a load.
    LoadShareIndex({folder.Write("ansi.xml", Entry("/s/\xC0.pdf", "T")), ""}, none);
    EXPECT_TRUE(none.Empty());
}

TEST(ShareSearch, RowsOfHitsWithoutDriveEmptyMd5AndSizeAndTheOriginalName) {
    EXPECT_EQ(WithoutDrive("C:\\Books\\a.pdf"), "\\Books\\a.pdf");
    EXPECT_EQ(WithoutDrive("/home/u/a.pdf"), "/home/u/a.pdf");
    EXPECT_EQ(WithoutDrive("ab"), "ab");

    ShareLists share;
    share.Add("C:\\Books\\G?del.pdf", "TTHA",
              "C:\\Books\\G\xC3\xB6"
              "del.pdf");
    share.Add("/home/u/Topology.djvu", "tthb", "/home/u/Topology.djvu");
    RecordingProgress progress;
    struct Never final : RecordTexts {
        std::string_view RecordText(std::uint32_t, ResultColumn) const override { return {}; }
    } noCatalogue;
    ResultRows rows(noCatalogue);
    // The search text is compared with the TTH as well as the name, so "tthb" finds the second
    // entry though its path does not contain it.
    SearchShare(share, "tthb", rows);
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(rows.Text(0, kColumnFind), "/home/u/Topology.djvu");
    EXPECT_EQ(rows.Text(0, kColumnMD5), "");
    EXPECT_EQ(rows.Text(0, kColumnSize), "");
    EXPECT_EQ(progress.shown.back(), Utf8ToCp1251("2 из 2 найдено 1"));
    // The rows of the first search are replaced, not added to. "books" matches "Books" in the
    // path; kColumnFind then loses the drive while kColumnNameFiles keeps it.
    SearchShare(share, "books", rows);
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(rows.Text(0, kColumnFind), "\\Books\\G?del.pdf");
    EXPECT_EQ(rows.Text(0, kColumnNameFiles), "C:\\Books\\G?del.pdf");
    EXPECT_EQ(rows.Text(0, kColumnTTH), "TTHA");
    EXPECT_EQ(rows.OriginalName(0),
              "C:\\Books\\G\xC3\xB6"
              "del.pdf");
}
