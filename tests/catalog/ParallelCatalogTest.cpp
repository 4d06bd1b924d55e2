#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DownloadListFixture.h"
#include "catalog/CatalogCommands.h"
#include "catalog/CatalogLists.h"
#include "catalog/DownloadCandidates.h"
#include "catalog/DownloadListBuilder.h"
#include "platform/PlatformError.h"
#include "platform/ScanFolder.h"
#include "platform/TextRangeReader.h"

using namespace vorlat;
using namespace vorlat::test;
using Lines = std::vector<std::string>;

namespace {

// Everything a run leaves that anyone can see.
struct Outcome {
    std::vector<Lines> lists;
    Lines log;
    Lines shown;
    Lines events;
    std::string error;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "lists:";
    for (const Lines& list : o.lists) *out << " " << list.size();
    *out << " log " << o.log.size() << " shown " << o.shown.size();
    for (const std::string& text : o.shown) *out << " | " << text;
    *out << " error \"" << o.error << "\"";
}

// The texts as far as they do not hang on the speed of the reading: while a file is read for
// longer than a paint interval, steps of its lines read so far are shown, with an estimated line
// count, before the steps of the whole file follow. So of a file's steps only the last one
// counts, without its line count.
Lines Steady(const Lines& shown) {
    const std::string step = " Load... ";
    Lines steady;
    for (const std::string& text : shown) {
        if (!text.starts_with(step)) {
            steady.push_back(text);
            continue;
        }
        if (!steady.empty() && steady.back().starts_with(step)) steady.pop_back();
        steady.push_back(text.substr(0, text.find('/')));
    }
    return steady;
}

Lines Texts(const TextColumn& column) {
    Lines texts;
    for (std::size_t i = 0; i < column.Size(); ++i) texts.emplace_back(column[i]);
    return texts;
}

// How a run is read: the threads, the size of the pieces, and when Stop is pressed (on the
// first pump after a text that stopAfter accepts).
struct Reading {
    std::size_t threads;
    std::uint64_t pieceBytes;
};

class ParallelCatalogTest : public ::testing::Test {
protected:
    ParallelCatalogTest() { options.csvFolder = folder.File("csv"); }

    void WriteCsv(const std::string& name, const std::string& text) {
        folder.Write("csv/" + name, text);
    }

    template <class Run>
    Outcome Record(const Reading& reading, const std::function<bool(const std::string&)>& stopAfter,
                   Run run) {
        RecordingProgress progress;
        RecordingLog log;
        bool stop = false;
        progress.onPump = [&] {
            if (stopAfter && !progress.shown.empty() && stopAfter(progress.shown.back()))
                stop = true;
        };
        CatalogFileOptions read = options;
        read.threads = reading.threads;
        read.pieceBytes = reading.pieceBytes;
        Outcome outcome;
        try {
            outcome.lists = run(read, log, stop);
        } catch (const PlatformError& e) {
            outcome.error = e.what();
        }
        outcome.log = log.lines;
        outcome.shown = Steady(progress.shown);
        outcome.events = progress.events;
        return outcome;
    }

    Outcome Load(const Reading& reading,
                 const std::function<bool(const std::string&)>& stopAfter = {}) {
        return Record(
            reading, stopAfter, [](const CatalogFileOptions& read, LogSink& log, bool& stop) {
                CatalogLists catalog;
                LoadCatalog(read, catalog, {log, stop});
                std::vector<Lines> lists = {Texts(catalog.LgTitles),     Texts(catalog.LgFileNames),
                                            Texts(catalog.LgMD5s),       Texts(catalog.LgTTHs),
                                            Texts(catalog.LgSizes),      Texts(catalog.LgExts),
                                            Texts(catalog.LgSearchTexts)};
                Lines index;
                for (std::size_t i = 0; i < catalog.LgTTHIndex.Size(); ++i)
                    index.push_back(std::to_string(catalog.LgTTHIndex[i]));
                lists.push_back(index);
                return lists;
            });
    }

    Outcome Gather(const Reading& reading,
                   const std::function<bool(const std::string&)>& stopAfter = {}) {
        return Record(reading, stopAfter,
                      [](const CatalogFileOptions& read, LogSink& log, bool& stop) {
                          DownloadListOptions list;
                          static_cast<CatalogFileOptions&>(list) = read;
                          list.aria2Options = true;
                          std::vector<FilePath> files;
                          ScanFolder(read.csvFolder + kPathSeparator, "*.csv", files);
                          DownloadCandidates candidates;
                          GatherCandidates(files, list, log, stop, candidates);
                          std::vector<Lines> rows(5);
                          for (std::size_t i = 0; i < candidates.Count(); ++i) {
                              rows[0].emplace_back(candidates.Md5(i));
                              rows[1].emplace_back(candidates.Tth(i));
                              rows[2].emplace_back(candidates.LogLine(i));
                              rows[3].emplace_back(candidates.Size(i));
                              rows[4].emplace_back(candidates.Filename(i));
                          }
                          return rows;
                      });
    }

    // The one-thread reading, file by file, against several threads over pieces of many sizes,
    // so that the pieces' edges fall on every kind of place in the lines.
    void ExpectSameEverywhere(const std::function<bool(const std::string&)>& stopAfter = {}) {
        const Outcome load = Load({1, 0}, stopAfter);
        const Outcome gather = Gather({1, 0}, stopAfter);
        for (const Reading reading :
             {Reading{1, 9973}, Reading{3, 0}, Reading{3, 2111}, Reading{2, 4099}}) {
            SCOPED_TRACE(std::to_string(reading.threads) + " threads, pieces of " +
                         std::to_string(reading.pieceBytes));
            EXPECT_EQ(Load(reading, stopAfter), load);
            EXPECT_EQ(Gather(reading, stopAfter), gather);
        }
    }

    TempFolder folder;
    CatalogFileOptions options;
};

// Records of all kinds: Cyrillic (two-byte) and CJK (three-byte) texts, quoted commas and
// doubled quotes, Year and Pages of "0", filtered extensions and blank Filenames.
std::vector<Row> Rows(int count, int seed) {
    const char* titles[] = {"Алгебра", "a, \"b\" c", "数学", "Ёж и ёлка", "x"};
    const char* extensions[] = {"pdf", "djvu", "chm", " PDF "};
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        const int n = i + seed;
        rows.push_back({.md5 = "M" + std::to_string(n),
                        .tth = n % 7 == 0 ? "" : "T" + std::to_string(n * 37 % 101),
                        .extension = extensions[n % 4],
                        .filename = n % 11 == 0 ? " " : std::to_string(n) + "/f",
                        .size = std::to_string(n * 1000),
                        .title = titles[n % 5],
                        .author = n % 3 == 0 ? "Пушкин" : "Author",
                        .year = n % 10 == 0 ? "0" : "1999",
                        .pages = n % 10 == 0 ? "0" : "12"});
    }
    return rows;
}

// The lines joined with line ends that change from line to line: CR LF, LF and CR alone, and
// now and then a blank line.
std::string MixedLines(const std::vector<Row>& rows) {
    const char* ends[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
    std::string text = kHeader + "\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) text += CsvLine(rows[i]) + ends[i % 4];
    return text;
}

}  // namespace

TEST_F(ParallelCatalogTest, ManySmallFilesAndOneLargeOneReadAsOneThreadReadsThem) {
    for (int f = 0; f < 9; ++f) WriteCsv("small" + std::to_string(f) + ".csv", Csv(Rows(f * 3, f)));
    WriteCsv("large.csv", MixedLines(Rows(1200, 100)));  // without a break after the last line
    options.extensions = "pdf;djvu;";
    ExpectSameEverywhere();
    options.extensions = "";
    options.requireFilename = false;
    ExpectSameEverywhere();
    options.utf8ToAnsi = false;
    ExpectSameEverywhere();
}

TEST_F(ParallelCatalogTest, BarRisesThroughTheBytesOfAllFilesHoweverTheyAreRead) {
    for (int f = 0; f < 4; ++f) WriteCsv("small" + std::to_string(f) + ".csv", Csv(Rows(30, f)));
    WriteCsv("large.csv", MixedLines(Rows(3000, 100)));
    std::uint64_t bytes = 0;
    for (const char* name : {"small0", "small1", "small2", "small3", "large"})
        bytes += folder.Read(std::string("csv/") + name + ".csv").size();
    for (const Reading reading : {Reading{1, 0}, Reading{1, 9973}, Reading{3, 2111}}) {
        SCOPED_TRACE(std::to_string(reading.threads) + " threads, pieces of " +
                     std::to_string(reading.pieceBytes));
        RecordingProgress progress;
        // Pumps slower than a paint interval: the bytes read so far are shown while a file is
        // read, pieces not yet begun among them.
        progress.onPump = [] { std::this_thread::sleep_for(std::chrono::milliseconds(16)); };
        RecordingLog log;
        bool stop = false;
        CatalogFileOptions read = options;
        read.threads = reading.threads;
        read.pieceBytes = reading.pieceBytes;
        CatalogLists catalog;
        LoadCatalog(read, catalog, {log, stop});

        ASSERT_FALSE(progress.fractions.empty());
        std::uint64_t last = 0;
        for (const auto& [done, total] : progress.fractions) {
            EXPECT_EQ(total, bytes);
            EXPECT_GE(done, last);
            last = done;
        }
        EXPECT_EQ(last, bytes);
        EXPECT_EQ(progress.fractionEnds, 1);
    }
}

TEST_F(ParallelCatalogTest, FailuresEndTheReadingAsOneThreadEndsIt) {
    WriteCsv("a.csv", MixedLines(Rows(40, 0)));
    WriteCsv("c.csv", MixedLines(Rows(40, 50)));
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string good = MixedLines(Rows(60, 200));
    const Case cases[] = {
        // 1251 bytes halfway: the file gives nothing, the others are read.
        {"not UTF-8",
         good + CsvLine({.title = "\xC0\xE1\xE2"}) + "\r\n" + good.substr(kHeader.size())},
        // A line end inside quotes ends the line there: a line of too few fields.
        {"line end in quotes", good + CsvLine({.title = "two\r\nlines"}) + "\r\n"},
        // The header lacks a column: the reading ends before b.csv, so c.csv adds nothing.
        {"bad header", "\"Title\",\"MD5\"\r\n" + good.substr(kHeader.size())},
        // A short line in a file that turns out not to be UTF-8 further on: no error.
        {"short line, then not UTF-8",
         good + "\"x\"\r\n" + good.substr(kHeader.size()) + "\xFF\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCsv("b.csv", c.text);
        ExpectSameEverywhere();
    }
    // What the one-thread reading gives in these cases is the catalogue commands' own behaviour.
    WriteCsv("b.csv", cases[2].text);
    const Outcome badHeader = Gather({3, 2111});
    EXPECT_EQ(badHeader.lists[0].size(), 36u);  // a.csv's records that pass
    EXPECT_EQ(badHeader.log.size(), 1u);
    WriteCsv("b.csv", cases[1].text);
    EXPECT_EQ(Load({3, 2111}).error,
              Utf8ToCp1251("Не хватает полей в строке 77 файла ") + folder.File("csv/b.csv"));
}

TEST_F(ParallelCatalogTest, StopAtAnyMomentKeepsWhatOneThreadKeeps) {
    WriteCsv("a.csv", MixedLines(Rows(2500, 0)));
    WriteCsv("b.csv", Csv(Rows(1200, 3000)));
    WriteCsv("c.csv", Csv(Rows(10, 5000)));
    const std::string a = folder.File("csv/a.csv");
    const std::string b = folder.File("csv/b.csv");
    const std::vector<std::function<bool(const std::string&)>> moments = {
        [](const std::string& shown) { return shown.find("Scan") != std::string::npos; },
        [&](const std::string& shown) { return shown.ends_with(a); },
        [](const std::string& shown) { return shown.starts_with(" Load... 1001/"); },
        [](const std::string& shown) { return shown.starts_with(" Load... 2001/"); },
        [&](const std::string& shown) { return shown.ends_with(b); },
    };
    for (std::size_t m = 0; m < moments.size(); ++m) {
        SCOPED_TRACE("moment " + std::to_string(m));
        ExpectSameEverywhere(moments[m]);
    }
    // Stopped at its second step, the load keeps the records of a.csv's lines up to it.
    const Lines all = Load({3, 4096}).lists[2];
    const Lines kept = Load({3, 4096}, moments[3]).lists[2];
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), all.size());
    EXPECT_EQ(Lines(all.begin(), all.begin() + static_cast<long>(kept.size())), kept);
    EXPECT_EQ(kept.back(), "M1599");  // four records take five lines
}

TEST_F(ParallelCatalogTest, PieceEdgesInQuotesInCharactersAndInLineEndsChangeNothing) {
    // A small file cut at every size of piece: its edges fall inside a quoted field that holds
    // CR LF, inside two-, three- and four-byte characters and between the CR and LF of a pair.
    WriteCsv("a.csv", Csv(Rows(2, 0)));
    const std::string lines = kHeader + "\r\n" + CsvLine({.md5 = "1", .title = "Ёж 数 😀"}) +
                              "\r\n" + CsvLine({.md5 = "2", .title = "\"\"q"}) + "\r\n";
    // The line end inside the quotes ends the line: the rest is a line of too few fields.
    for (const std::string& text : {lines, lines + CsvLine({.md5 = "3", .filename = "a\r\nb"})}) {
        WriteCsv("b.csv", text);
        const Outcome load = Load({1, 0});
        const Outcome gather = Gather({1, 0});
        EXPECT_EQ(gather.error.empty(), text == lines);
        for (std::uint64_t size = 40; size < 700; size += 5) {
            SCOPED_TRACE(size);
            ASSERT_EQ(Load({2, size}), load);
            ASSERT_EQ(Gather({2, size}), gather);
        }
    }
}

TEST(TextRangeReader, PiecesCutAnywhereHoldEveryLineOnceAndWhole) {
    // Line ends of all three kinds, a CR LF pair, two-, three- and four-byte characters, a
    // quoted field with a line end inside, and no break after the last line.
    const std::string text = "h1\r\n\"a,\r\nb\",ё\n\n数\r\rx😀y\r\n\r\n\"q\"\"\",z\rlast";
    TempFolder folder;
    const std::string path = folder.Write("t.csv", text);
    const auto read = [&](std::uint64_t begin, std::uint64_t end) {
        std::string bytes;
        TextRangeReader reader(FilePath(path), begin, end, 16);
        for (std::string_view block; reader.Next(block);) bytes += block;
        return bytes;
    };
    EXPECT_EQ(read(0, TextRangeReader::kToEnd), text);
    for (std::uint64_t cut = 0; cut <= text.size() + 1; ++cut) {
        for (std::uint64_t second = cut; second <= text.size() + 1; second += 3) {
            SCOPED_TRACE(std::to_string(cut) + ", " + std::to_string(second));
            const std::string pieces =
                read(0, cut) + read(cut, second) + read(second, TextRangeReader::kToEnd);
            EXPECT_EQ(pieces, text);
            // Each piece starts where a line starts.
            const std::string middle = read(cut, second);
            if (!middle.empty() && cut > 0) {
                const std::size_t at = text.size() - read(cut, TextRangeReader::kToEnd).size();
                ASSERT_GT(at, 0u);
                EXPECT_TRUE(text[at - 1] == '\n' || (text[at - 1] == '\r' && text[at] != '\n'));
            }
        }
    }
}
