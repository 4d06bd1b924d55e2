/*
 * Covers the way of a catalogue from CSV files to what the user sees. LoadCatalog reads a folder
 * of CSV files into the lists, a search fills result rows from those lists, further searches and
 * the local file filter narrow the rows, and detail lines describe one of them. The fixture
 * supplies the folder, the log, the stop flag and a recorder for progress texts, and the tests
 * check both the data and these side effects. The last tests check the line counter on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "DownloadListFixture.h"
#include "catalog/CatalogCommands.h"
#include "catalog/CatalogLists.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/LineCount.h"
#include "platform/Paths.h"
#include "platform/PlatformError.h"
#include "platform/TextLines.h"
#include "search/ResultRows.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

class CatalogTest : public ::testing::Test {
protected:
    CatalogTest() { options.csvFolder = folder.File("csv"); }

    void WriteCsv(const std::string& name, const std::string& text) {
        folder.Write("csv/" + name, text);
    }
    // Progress is not passed along, yet its texts arrive in the progress member, so that recorder
    // must exist before the load starts. The load works on the fixture's own stop flag and not on
    // a copy: it clears it, and a test may set it again midway.
    void Load() { LoadCatalog(options, catalog, {log, stop}); }
    Lines Column(const TextColumn& column) const {
        Lines texts;
        for (std::size_t i = 0; i < column.Size(); ++i) texts.emplace_back(column[i]);
        return texts;
    }
    // Names rows by their MD5 in their current order, so one comparison checks both which rows are
    // left and how they are ordered.
    Lines Md5sOf(const ResultRows& rows) const {
        Lines md5s;
        for (std::size_t i = 0; i < rows.Size(); ++i) md5s.emplace_back(rows.Text(i, kColumnMD5));
        return md5s;
    }

    TempFolder folder;
    RecordingProgress progress;
    RecordingLog log;
    bool stop = true;  // left set by an earlier Stop: a load starts by clearing it
    CatalogFileOptions options;
    CatalogLists catalog;
};

}  // namespace

TEST_F(CatalogTest, LoadKeepsTheSevenListsAndSortsTheTthIndex) {
    // The padded fields show that values are trimmed. The third record has a file name that is
    // blank once trimmed and is not kept, so two records remain.
    WriteCsv("a.csv", Csv({{.md5 = "M1",
                            .tth = "TTHB",
                            .extension = " pdf ",
                            .filename = " 1/a ",
                            .size = " 10 ",
                            .title = "Алгебра",
                            .author = "Иванов"},
                           {.md5 = "M2", .tth = "tthA", .year = "0", .pages = "0"},
                           {.md5 = "M3", .tth = "TTHB", .filename = " "}}));
    Load();
    EXPECT_FALSE(stop);
    ASSERT_EQ(catalog.Count(), 2u);
    // A year or page count of "0" is left out, but its separating space stays, hence the two
    // spaces at the end of the second title.
    EXPECT_EQ(Column(catalog.LgTitles),
              (Lines{Utf8ToCp1251("Алгебра Иванов 2001 10"), "Title Author  "}));
    EXPECT_EQ(Column(catalog.LgFileNames), (Lines{"1/a", "1000/file"}));
    EXPECT_EQ(Column(catalog.LgMD5s), (Lines{"M1", "M2"}));
    EXPECT_EQ(Column(catalog.LgSizes), (Lines{"10", "100"}));
    EXPECT_EQ(Column(catalog.LgExts), (Lines{"pdf", "pdf"}));
    // The search text is the title line followed by MD5 and TTH, all in upper case including
    // Cyrillic. This is what lets a search ignore letter case and find a record by its hash.
    EXPECT_EQ(Column(catalog.LgSearchTexts),
              (Lines{Utf8ToCp1251("АЛГЕБРА ИВАНОВ 2001 10 M1 TTHB"), "TITLE AUTHOR   M2 TTHA"}));
    ASSERT_EQ(catalog.LgTTHIndex.Size(), 2u);
    EXPECT_EQ(catalog.LgTTHIndex[0], 1u);  // tthA before TTHB, letter case ignored
    EXPECT_EQ(progress.shown.front(), Utf8ToCp1251(" Загрузка в память данных ..."));
    EXPECT_EQ(progress.shown.back(), "1 1 Load... " + folder.File("csv/a.csv"));
}

TEST_F(CatalogTest, ProgressEveryThousandLinesCountsTheFileLines) {
    // All the rows share one MD5 and all are kept: the load does not remove duplicates.
    std::vector<Row> rows(1500, Row{.md5 = "M"});
    WriteCsv("a.csv", Csv(rows) + "\r\n");  // a blank line at the end is a line too
    options.extensions = "pdf;";
    Load();
    EXPECT_EQ(catalog.Count(), 1500u);
    EXPECT_EQ(progress.shown.back(), " Load... 1001/1502");
}

TEST_F(CatalogTest, HeaderFailureEndsTheLoadAndANonUtf8FileGivesNothing) {
    WriteCsv("a.csv", Csv({{.md5 = "A"}}));
    WriteCsv("b.csv", "\xC0\xC1" + Csv({{.md5 = "B"}}));  // not UTF-8: the header is fine
    WriteCsv("c.csv", "\"Title\",\"MD5\"\r\n\"x\",\"C\"\r\n");
    WriteCsv("d.csv", Csv({{.md5 = "D"}}));
    // The two faults have different results. The file that is not UTF-8 is logged and skipped, and
    // the load goes on to c.csv. There the needed columns are missing, which ends the load, so
    // d.csv is never read although it is sound. Only A is left.
    Load();
    EXPECT_EQ(Column(catalog.LgMD5s), Lines{"A"});
    EXPECT_EQ(
        log.lines,
        (Lines{Utf8ToCp1251("Файл не в кодировке UTF-8, пропущен: ") + folder.File("csv/b.csv"),
               Utf8ToCp1251("Нет нужных полей в файле *.csv! ") + folder.File("csv/c.csv")}));
    EXPECT_EQ(progress.events, (Lines{"beep", "pause 2000", "beep"}));
}

TEST_F(CatalogTest, StopKeepsTheRecordsReadSoFarWithTheIndexSorted) {
    WriteCsv("a.csv",
             Csv({{.md5 = "A", .tth = "Z"}, {.md5 = "B", .tth = "Y"}, {.md5 = "C", .tth = "X"}}));
    WriteCsv("b.csv", Csv({{.md5 = "D"}}));
    // Texts with "Scan" belong to the step that looks through the folder, and stopping there would
    // leave no records at all. The first other text sets the flag, and the load notices it after
    // one record.
    progress.onPump = [this] {
        if (progress.shown.back().find("Scan") == std::string::npos) stop = true;
    };
    // The first pump after the scan is the first file's progress text: stop after a line.
    Load();
    EXPECT_EQ(Column(catalog.LgMD5s), Lines{"A"});
    // The index is built for a stopped load too, with one entry for the one record kept.
    EXPECT_EQ(catalog.LgTTHIndex.Size(), 1u);
}

TEST_F(CatalogTest, AShortLineClearsTheCatalogAndFails) {
    WriteCsv("a.csv", Csv({{.md5 = "A"}}));
    // The last line has fewer fields than the header. Unlike a bad header or encoding, this
    // throws, and the records already taken from a.csv go as well, so no half-loaded catalogue
    // remains.
    WriteCsv("b.csv", Csv({{.md5 = "B"}}) + "\"only\",\"two\"\r\n");
    EXPECT_THROW(Load(), PlatformError);
    EXPECT_TRUE(catalog.Empty());
    EXPECT_EQ(catalog.LgTTHIndex.Size(), 0u);
}

TEST_F(CatalogTest, SearchInFoundLooksAtTitlesOnlyAndTheFilterAtRootFolders) {
    WriteCsv("a.csv", Csv({{.md5 = "AAA", .filename = "1/a.pdf", .title = "Linear Algebra"},
                           {.md5 = "BBB", .filename = "2/b.pdf", .title = "Algebra II"},
                           {.md5 = "CCC", .filename = "3/c.pdf", .title = "Topology"},
                           {.md5 = "DDD", .filename = "../outside.pdf", .title = "Algebra"}}));
    Load();
    ResultRows rows(catalog);
    // SearchCatalog starts again from the whole catalogue and replaces the rows, as the next
    // search for "bbb" shows. SearchInFound only narrows the rows that are already there.
    SearchCatalog(catalog, "algebra", rows);
    EXPECT_EQ(Md5sOf(rows), (Lines{"AAA", "BBB", "DDD"}));
    EXPECT_EQ(progress.shown.back(), Utf8ToCp1251("4 из 4 найдено 3"));
    SearchCatalog(catalog, "bbb", rows);
    EXPECT_EQ(Md5sOf(rows), Lines{"BBB"});
    SearchInFound("bbb", rows);  // the MD5 is not part of the title line
    EXPECT_TRUE(rows.Empty());
    EXPECT_EQ(progress.shown.back(), "1/1");

    // Two roots: 1/a.pdf in both, 2/b.pdf in the second only, 3/c.pdf nowhere; "../outside.pdf"
    // exists beside the first root but is never looked for outside it.
    folder.Write("root1/1/a.pdf", "x");
    folder.Write("root2/1/a.pdf", "x");
    folder.Write("root2/2/b.pdf", "x");
    folder.Write("outside.pdf", "x");
    const std::vector<std::string> roots = {folder.File("root1"), folder.File("root2")};
    // An empty search text matches every record, which puts all four rows back before filtering.
    SearchCatalog(catalog, "", rows);
    // With true, a row stays if its file is under at least one root. With false, it stays if it is
    // under none.
    FilterByLocalFiles(true, roots, rows);
    EXPECT_EQ(Md5sOf(rows), (Lines{"AAA", "BBB"}));
    EXPECT_EQ(progress.shown.back(), "4/4");
    // The filter works on the rows left by the previous one. Both of those have files, so asking
    // for rows without files leaves nothing, and a new search is needed before the next check.
    FilterByLocalFiles(false, roots, rows);
    EXPECT_TRUE(rows.Empty());
    SearchCatalog(catalog, "", rows);
    FilterByLocalFiles(false, roots, rows);
    // DDD counts as having no local file, because a name that leads out of the root is not
    // followed.
    EXPECT_EQ(Md5sOf(rows), (Lines{"CCC", "DDD"}));
    RecordingLog memo;
    AddDetailLines(rows, 0, memo);
    EXPECT_EQ(memo.Utf8Lines(),
              (Lines{"Topology Author 2001 10", "3/c.pdf", "MD5:CCC", "TTH:", "Size:100"}));
}

// A shared file whose name 1251 cannot hold has its file, and shows its own name in the
// details.
TEST_F(CatalogTest, SharedRowsAreTestedAndShownByTheirOriginalNames) {
    // The literal is split after \xB6 because a hex escape takes in every hex digit that follows:
    // the "d" and "e" of "del" would become part of the number.
    const std::string godel = Cp1251ToUtf8(folder.File("share")) + kPathSeparator +
                              "G\xC3\xB6"
                              "del.pdf";
    std::filesystem::create_directories(PathFromUtf8(godel).parent_path());
    WriteFileBytes(FilePath::FromUtf8(godel), "x");
    // The 1251 text has lost the "ö" and no longer names the file on disk. The row therefore
    // carries the original UTF-8 name beside its column texts.
    const std::string lost = Utf8ToCp1251Lossy(godel);
    ResultRows rows(catalog);
    rows.AddTexts({lost, lost, "", "TTHG", ""}, godel);
    rows.AddTexts({"/gone.pdf", "/gone.pdf", "", "TTHX", ""}, "/gone.pdf");
    // No roots are given: shared rows hold a full path and are tested by that alone. The second
    // row's file does not exist, so it is removed.
    FilterByLocalFiles(true, {}, rows);
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(rows.Text(0, kColumnTTH), "TTHG");

    RecordingLog memo;
    AddDetailLines(rows, 0, memo);
    EXPECT_EQ(memo.Utf8Lines(),
              (Lines{std::string(WithoutDrive(godel)), godel, "MD5:", "TTH:TTHG", "Size:"}));
}

TEST(LineCount, LinesEndAtCrLfOrCrLfAndAFinalBreakAddsNone) {
    struct Case {
        std::string text;
        std::size_t lines;
    };
    // CR LF counts as one break, and a lone CR or LF as one each, so "a\rb\nc" has 3 lines and
    // "\r\r" has 2. Text after the last break is a line of its own, while a break at the very end
    // adds none. The long entries check files of several hundred thousand bytes.
    const Case cases[] = {
        {"", 0},
        {"a", 1},
        {"a\r\n", 1},
        {"a\r\nb", 2},
        {"a\rb\nc", 3},
        {"\r\r", 2},
        {"\n\n\n", 3},
        {"a\r\n\r\n", 2},
        {std::string(300000, 'x') + "\r\n" + std::string(262143, 'y') + "\r\nz", 3},
        {std::string(100000, '\n'), 100000}};
    for (const Case& c : cases) {
        TempFolder folder;
        EXPECT_EQ(CountLinesInFile(FilePath(folder.Write("t.csv", c.text))), c.lines)
            << c.text.substr(0, 10);
    }
    // A CR LF cut by a block's end counts once.
    TempFolder folder;
    // The 262143 letters put the CR in the last byte of a block of 262144 bytes and the LF in the
    // first byte of the next. Counting both would give 3 lines instead of 2.
    const std::string text = std::string((1 << 18) - 1, 'x') + "\r\n" + "y";
    EXPECT_EQ(CountLinesInFile(FilePath(folder.Write("t.csv", text))), 2u);
}

// The counter takes sixteen bytes a step: random texts of breaks fed in random pieces count
// as many lines as the line cursor walks.
TEST(LineCount, CounterAgreesWithTheLineCursorOnRandomBreaksAndPieces) {
    // A fixed seed makes each run use the same texts, so the round number in a failure is enough
    // to repeat it.
    std::mt19937 random(3);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 120, 'a');
        // Picks CR, LF or "a" with equal chance, so pairs, lone breaks and runs of breaks all turn
        // up at many positions.
        for (char& c : text) c = "\r\na"[random() % 3];
        std::size_t expected = 0;
        std::string_view line;
        for (LineCursor cursor(text); cursor.Next(line);) ++expected;
        LineCounter counter;
        for (std::size_t at = 0; at < text.size();) {
            // Pieces are 1 to 40 bytes long, cut short at the end of the text. They can split a CR
            // LF, so the counter has to remember a CR from one Feed to the next.
            const std::size_t piece = std::min<std::size_t>(1 + random() % 40, text.size() - at);
            counter.Feed(std::string_view(text).substr(at, piece));
            at += piece;
        }
        ASSERT_EQ(counter.Lines(), expected) << round;
    }
}
