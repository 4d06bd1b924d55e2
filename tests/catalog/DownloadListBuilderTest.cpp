#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DownloadListFixture.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

const std::string kNotUtf8 = Utf8ToCp1251("Файл не в кодировке UTF-8, пропущен: ");
const std::string kStopped = Utf8ToCp1251("Остановлено: файл списка не изменён");
const std::string kNoFields = Utf8ToCp1251("Нет нужных полей в файле *.csv! ");

}  // namespace

TEST_F(DownloadListTest, ExtensionAndFilenameFilters) {
    WriteCsv("index.csv", Csv({{.md5 = "M1", .extension = "PDF"},
                               {.md5 = "M2", .extension = "djvu"},
                               {.md5 = "M3", .extension = "chm"},
                               {.md5 = "M4", .extension = "vu"},
                               {.md5 = "M5", .extension = ""},
                               {.md5 = "M6", .extension = " pdf "},
                               {.md5 = "M7", .filename = ""},
                               {.md5 = "M8", .filename = "  "}}));
    struct Case {
        std::string extensions;
        bool requireFilename;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"pdf;djvu;", true, {"M1", "M2", "M6"}},
        {"pdf;djvu", true, {"M1", "M6"}},
        {"djvu;", true, {"M2"}},
        {"  ", true, {"M1", "M2", "M3", "M4", "M5", "M6"}},
        {"pdf;;djvu;", true, {"M1", "M2", "M5", "M6"}},
        {"pdf; djvu;", true, {"M1", "M6"}},
        {"pdf;djvu;", false, {"M1", "M2", "M6", "M7", "M8"}},
    };
    for (const Case& c : cases) {
        options.extensions = c.extensions;
        options.requireFilename = c.requireFilename;
        Run();
        EXPECT_EQ(Output(), Addresses(c.written)) << c.extensions << " " << c.requireFilename;
        EXPECT_EQ(log.lines.size(), c.written.size() + 1) << c.extensions;
    }
}

// For aria2 each address carries its file's place in the library and its MD5 in lower case;
// the log, the total and the filters stay as they are.
TEST_F(DownloadListTest, Aria2OptionsFollowEachAddress) {
    WriteCsv("index.csv", Csv({{.md5 = "7B2A4D53FDE834E801C26A2BAB7E0240",
                                .filename = "0/7b2a4d53fde834e801c26a2bab7e0240"},
                               {.md5 = "HELD", .tth = "TTHHELD"},
                               {.md5 = "AbC1", .filename = "", .size = "5"},
                               {.md5 = "D2", .extension = "chm", .filename = "1/Книга d2"},
                               {.md5 = "E3", .filename = "  2/e3 "}}));
    WriteHash("held.xml", HashXml({"TTHHELD"}));
    options.aria2Options = true;
    options.requireFilename = false;
    options.extensions = "pdf;";
    Run();
    EXPECT_EQ(Output(), kUrl +
                            "7B2A4D53FDE834E801C26A2BAB7E0240\r\n"
                            "  out=0/7b2a4d53fde834e801c26a2bab7e0240\r\n"
                            "  checksum=md5=7b2a4d53fde834e801c26a2bab7e0240\r\n" +
                            kUrl + "AbC1\r\n  checksum=md5=abc1\r\n" + kUrl +
                            "E3\r\n  out=2/e3\r\n  checksum=md5=e3\r\n");
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines.back(), TotalLine("205"));

    // A Filename beyond ASCII is written in 1251 like the rest of the list.
    options.extensions = "chm;";
    Run();
    EXPECT_EQ(Output(),
              kUrl + "D2\r\n  out=" + Utf8ToCp1251("1/Книга d2") + "\r\n  checksum=md5=d2\r\n");
}

TEST_F(DownloadListTest, HeldFilesEmptyFieldsDuplicatesAndTheTotal) {
    const Row rows[] = {
        {.md5 = "HELD", .tth = "TTHHELD", .size = "1000"},
        {.md5 = "LOWER", .tth = "TTHLOWER", .size = "1000", .title = "Два слова, \"кавычки\""},
        {.md5 = "NOTTH", .tth = "", .size = "2500", .year = "0", .pages = "0"},
        {.md5 = "", .tth = "TTHNOMD5", .size = "700"},
        {.md5 = "SAME", .tth = "TTHNA", .size = "n/a"},
        {.md5 = "SAME", .tth = "TTHBIG", .size = " 3000000000 "},
        {.md5 = "CYR", .tth = "ТТХ", .size = "5"},
        {.md5 = "INBAD", .tth = "TTHINBAD", .size = "1"},
    };
    WriteCsv("index.csv", Csv({std::begin(rows), std::end(rows)}));
    WriteHash("a.xml", HashXml({"OTHER", "ТТХ"}));
    WriteHash("b.xml", HashXml({"xxTTHHELDxx", "tthlower"}));
    const std::string bad = WriteHash("c.xml", HashXml({"TTHINBAD"}) + "\xff");
    WriteHash("d.txt", HashXml({"TTHNOMD5", "TTHNA"}));
    Run();

    EXPECT_EQ(Output(), Addresses({"LOWER", "NOTTH", "SAME", "SAME", "INBAD"}));
    const Lines expected = {kNotUtf8 + bad,         LogLineOf(rows[1]), LogLineOf(rows[2]),
                            LogLineOf(rows[4]),     LogLineOf(rows[5]), LogLineOf(rows[7]),
                            TotalLine("3000003501")};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(log.lines[2], "Title Author  ");
    EXPECT_FALSE(stop);
}

TEST_F(DownloadListTest, ProgressTextsOfBothPhases) {
    WriteCsv("a.csv", Csv({{.md5 = "1"}, {.md5 = "2"}}));
    WriteCsv("b.csv", Csv({{.md5 = "3"}}));
    WriteHash("h.xml", HashXml({}));
    Run();
    const std::string csv = options.csvFolder + kPathSeparator;
    const Lines expected = {"Scan =1  " + csv + "a.csv",
                            "Scan =2  " + csv + "b.csv",
                            "0 2 Load... " + csv + "a.csv",
                            "1 2 Load... " + csv + "b.csv",
                            "Scan =1  " + options.tthFolder + kPathSeparator + "h.xml",
                            "0 1 Load... " + options.tthFolder + kPathSeparator + "h.xml",
                            "3 3 in... " + options.tthFolder + kPathSeparator + "h.xml"};
    EXPECT_EQ(progress.shown, expected);
}

TEST_F(DownloadListTest, FileWithoutTheColumnsEndsReadingWithBeeps) {
    WriteCsv("a.csv", Csv({{.md5 = "A1"}, {.md5 = "A2"}}));
    const std::string noTth = WriteCsv("b.csv",
                                       "Title,Author,Year,Identifier,Pages,Filesize,CRC32,"
                                       "MD5,eDonkey,Extension,Filename\r\n");
    WriteCsv("c.csv", Csv({{.md5 = "C1"}}));
    Run();
    EXPECT_EQ(Output(), Addresses({"A1", "A2"}));
    EXPECT_EQ(log.lines,
              (Lines{kNoFields + noTth, LogLineOf({}), LogLineOf({}), TotalLine("200")}));
    EXPECT_EQ(progress.events, (Lines{"beep", "pause 2000", "beep"}));
}

TEST_F(DownloadListTest, BlankLinesAreSkippedAndAShortLineFailsNamingFileAndLine) {
    WriteCsv("a.csv", Csv({{.md5 = "A1"}}) + "\r\n  \t\r\n" + CsvLine({.md5 = "A2"}) + "\r\n\r\n");
    Run();
    EXPECT_EQ(Output(), Addresses({"A1", "A2"}));

    const std::string shortFile =
        WriteCsv("b.csv", Csv({{.md5 = "B1"}}) + "\"1\",\"cut\",\"short\"\r\n" + CsvLine({}));
    try {
        Run();
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()),
                  Utf8ToCp1251("Не хватает полей в строке 3 файла ") + shortFile);
    }
    // The run ended there: no total, and the earlier list is kept.
    EXPECT_EQ(log.lines.size(), 0u);
    EXPECT_EQ(Output(), Addresses({"A1", "A2"}));
}

TEST_F(DownloadListTest, FileThatIsNotUtf8IsLoggedAndGivesNothingOnlyWhenConverting) {
    // 1251 bytes of "Книга" in a title come after megabytes of good lines, so records already
    // taken from the file have to be given back.
    // The short line in between is no error either: a file that is not UTF-8 has no lines.
    std::vector<Row> many(30000, Row{.md5 = "MANY"});
    const std::string ansi =
        WriteCsv("b.csv", Csv(many) + "\"1\",\"short\"\r\n" + Csv(many).substr(kHeader.size() + 2) +
                              CsvLine({.md5 = "ANSI", .title = "\xca\xed\xe8\xe3\xe0"}) + "\r\n");
    WriteCsv("a.csv", Csv({{.md5 = "A"}}));
    WriteCsv("c.csv", Csv({{.md5 = "C"}}));
    Run();
    EXPECT_EQ(Output(), Addresses({"A", "C"}));
    EXPECT_EQ(log.lines, (Lines{kNotUtf8 + ansi, LogLineOf({}), LogLineOf({}), TotalLine("200")}));

    // Without conversion the bytes are taken as they are, and the short line is an error.
    options.utf8ToAnsi = false;
    EXPECT_THROW(Run(), PlatformError);
    WriteCsv("b.csv", Csv({{.md5 = "ANSI", .title = "\xca\xed\xe8\xe3\xe0"}}));
    Run();
    EXPECT_EQ(Output(), Addresses({"A", "ANSI", "C"}));
    EXPECT_EQ(log.lines[1], "\xca\xed\xe8\xe3\xe0 Author 2001 10");
}

TEST_F(DownloadListTest, StopInEitherPhaseKeepsTheOldListAndLogsTotalAndStop) {
    WriteCsv("a.csv", Csv({{.md5 = "1", .tth = "T1"}, {.md5 = "2", .tth = "T2"}, {.md5 = "3"}}));
    WriteCsv("b.csv", Csv({{.md5 = "4", .tth = "T4"}}));
    WriteHash("h.xml", HashXml({"T4"}));
    WriteHash("i.xml", HashXml({}));
    const std::string first = options.tthFolder + kPathSeparator + "h.xml";
    // Pumps of a whole run: 1-2 csv scan, 3 first file shown, 4-6 its lines, 7 second file,
    // 8 its line, 9-10 hash scan, 11 first hash file shown, 12 its text read, 13.. candidates.
    // Read on one thread: waiting for a worker would pump as well, after a paint interval.
    options.threads = 1;
    struct Case {
        long stopAtPump;
        std::string lastShown;
    };
    const Case cases[] = {
        {1, "1 1 in... " + first},   // during the scan: seen after the first line
        {4, "1 2 in... " + first},   // after the first line: the second is still taken
        {12, "1 4 in... " + first},  // while the first hash file is read
        {13, "2 4 in... " + first},  // after the first candidate
    };
    for (const Case& c : cases) {
        folder.Write("list.txt", "old list\r\n");
        progress.pumps = 0;
        progress.shown.clear();
        progress.onPump = [&] {
            if (progress.pumps == c.stopAtPump) stop = true;
        };
        Run();
        EXPECT_TRUE(stop);
        EXPECT_EQ(Output(), "old list\r\n") << c.stopAtPump;
        EXPECT_EQ(log.lines, (Lines{TotalLine("0"), kStopped})) << c.stopAtPump;
        EXPECT_EQ(progress.shown.back(), c.lastShown) << c.stopAtPump;
    }
}

TEST_F(DownloadListTest, UnwritableListFailsAfterLoggingLinesAndTotal) {
    WriteCsv("a.csv", Csv({{.md5 = "1", .size = "2147483648"}}));
    options.outputPath = folder.File("missing/list.txt");
    EXPECT_THROW(Run(), PlatformError);
    EXPECT_EQ(log.lines, (Lines{LogLineOf({}), TotalLine("2147483648")}));
    options.outputPath = "";
    EXPECT_THROW(Run(), PlatformError);
}

TEST_F(DownloadListTest, NoCatalogueFileEndsQuietlyAndNoCandidateWritesAnEmptyList) {
    log.lines = {"earlier"};
    Run();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(progress.shown.empty());
    EXPECT_FALSE(FileExists(FilePath(options.outputPath)));

    WriteCsv("a.csv", Csv({{.md5 = "1", .extension = "chm"}}));
    folder.Write("list.txt", "old list\r\n");
    options.extensions = "pdf;";
    Run();
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(log.lines, (Lines{TotalLine("0")}));
}

// Hash files are read in blocks of bounded size, whatever their lines: a TTH cut by a block's
// end is still found, and a file with one huge line of TTH letters needs no more memory.
TEST_F(DownloadListTest, TthsAcrossBlockEndsOfOneLongLineAreFound) {
    const std::string tth(39, 'Q');
    const std::string other(39, 'R');
    WriteCsv("index.csv", Csv({{.md5 = "CUT", .tth = tth},
                               {.md5 = "FAR", .tth = other},
                               {.md5 = "WANTED", .tth = "NOWHERE"}}));
    constexpr std::size_t kBlock = 1 << 18;
    for (std::size_t offset : {kBlock - 39, kBlock - 20, kBlock - 1, kBlock}) {
        // One line: letters that hold no TTH of the catalogue, the TTH cut at the block's end,
        // and a second TTH far behind.
        std::string line(offset, 'A');
        line += tth;
        line += std::string(3 * kBlock, 'B') + other;
        WriteHash("h.xml", line);
        Run();
        EXPECT_EQ(Output(), Addresses({"WANTED"})) << offset;
    }
}

// However short or long a TTH, a hash file that holds it marks it held: one byte long (no seam
// between blocks), and longer than two blocks (its start blocks back from any seam).
TEST_F(DownloadListTest, TthsOfOneByteAndOfMoreThanTwoBlocksAreFound) {
    constexpr std::size_t kBlock = 1 << 18;
    const std::string huge(2 * kBlock + 100, 'Q');
    const std::pair<std::string, std::string> cases[] = {
        {"Q", "xxQxx"},
        {huge, "AAAAAAAAAA" + huge + "AAAAAAAAAA"},
    };
    for (const auto& [tth, hashFile] : cases) {
        WriteCsv("index.csv", Csv({{.md5 = "HELD", .tth = tth}, {.md5 = "WANTED", .tth = "Z"}}));
        WriteHash("h.xml", hashFile);
        Run();
        EXPECT_EQ(Output(), Addresses({"WANTED"})) << tth.size();
    }
}

// A catalogue whose lines end in CR alone: its header is the first line, not the whole file.
TEST_F(DownloadListTest, HeaderOfACrOnlyCatalogueIsItsFirstLine) {
    std::string text = Csv({{.md5 = "M1"}, {.md5 = "M2"}});
    std::erase(text, '\n');
    WriteCsv("index.csv", text);
    Run();
    EXPECT_EQ(Output(), Addresses({"M1", "M2"}));
}

// A file whose name 1251 cannot hold is still read under its own name.
TEST_F(DownloadListTest, CatalogueFileNamedBeyondCp1251IsRead) {
    folder.Write("csv/placeholder.txt", "");
    WriteFileBytes(FilePath::FromNative(NativePath(folder.File("csv")) /
                                        std::filesystem::path(u8"b_中文.csv")),
                   Csv({{.md5 = "M1"}}));
    Run();
    EXPECT_EQ(Output(), Addresses({"M1"}));
}
