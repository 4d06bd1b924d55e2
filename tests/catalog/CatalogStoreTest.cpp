/*
 * Checks the in-memory storage behind the catalogue from the bottom up: the text column that holds
 * the strings, the lists with their TTH index, and the result rows that refer to records by
 * number. Records are added first, then the index is sorted, and only then is it searched. The
 * index holds record numbers and no texts, so each look-up needs the TTH column as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "catalog/CatalogLists.h"
#include "platform/Cp1251.h"
#include "platform/TextColumn.h"
#include "search/ResultRows.h"

using namespace vorlat;

// Texts of every length, some larger than a chunk of the arena and some empty, read back
// exactly whichever chunk they landed in.
TEST(TextColumn, TextsReadBackAcrossChunksOfTheArena) {
    std::mt19937 random(7);
    std::vector<std::string> texts;
    for (int i = 0; i < 40000; ++i) {
        // The number appended below makes each text different, so a text read from the wrong place
        // cannot pass for the right one.
        const std::size_t length = i % 1000 == 0 ? 0 : random() % 600;
        texts.push_back(std::string(length, static_cast<char>('a' + i % 26)) + std::to_string(i));
    }
    // A text of 9 MiB goes into the middle, so that small texts are stored both before and after
    // it.
    texts.insert(texts.begin() + 20000, std::string(9 << 20, 'x'));
    texts.push_back("");
    TextColumn column;
    for (const auto& t : texts) column.Add(t);
    ASSERT_EQ(column.Size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(column[i], texts[i]) << i;
    column.Clear();
    EXPECT_TRUE(column.Empty());
}

TEST(CatalogLists, TthIndexFindsEveryRecordOfATthLetterCaseIgnored) {
    CatalogLists lists;
    const char* tths[] = {"TTHB", "", "tthA", "TTHA", "TTHC", "", "TTHA"};
    for (const char* tth : tths) lists.Add({.tth = tth});
    lists.SortTthIndex();

    ASSERT_EQ(lists.LgTTHIndex.Size(), 7u);
    const auto found = lists.LgTTHIndex.Find(lists.LgTTHs, "ttha");
    // Records of one TTH keep the order in which they were loaded.
    EXPECT_EQ(std::vector<std::uint32_t>(found.begin(), found.end()),
              (std::vector<std::uint32_t>{2, 3, 6}));
    // Records without a TTH are indexed too: numbers 1 and 5 here.
    EXPECT_EQ(lists.LgTTHIndex.Find(lists.LgTTHs, "").size(), 2u);
    EXPECT_TRUE(lists.LgTTHIndex.Find(lists.LgTTHs, "TTHD").empty());
    // The start of a TTH finds nothing, since only whole texts match.
    EXPECT_TRUE(lists.LgTTHIndex.Find(lists.LgTTHs, "TTH").empty());
    for (std::size_t i = 1; i < lists.LgTTHIndex.Size(); ++i)
        EXPECT_LE(
            CompareText(lists.LgTTHs[lists.LgTTHIndex[i - 1]], lists.LgTTHs[lists.LgTTHIndex[i]]),
            0);
}

// Large indexes are sorted bucket by bucket: their order must be the one a plain stable sort by
// the look-up's comparison gives, for texts that share starts, differ in case or are short.
TEST(CatalogLists, ALargeTthIndexIsInTheOrderOfAStableSortByTheLookUpComparison) {
    std::mt19937 random(5);
    // In code page 1251, \xC0 and \xE0 are one letter in two cases, and so are \xA8 and \xB8, so
    // case is tested beyond ASCII.
    const std::string letters = "ABab2\xC0\xE0\xA8\xB8 ";
    CatalogLists lists;
    for (int i = 0; i < 40000; ++i) {
        // Lengths of 0 to 11 from so few letters give many equal texts and shared starts. Equal
        // ones must stay in record order, which is why the reference sort is a stable one.
        std::string tth(random() % 12, 'A');
        for (char& c : tth) c = letters[random() % letters.size()];
        lists.Add({.tth = tth});
    }
    lists.SortTthIndex();
    std::vector<std::uint32_t> expected(lists.Count());
    std::iota(expected.begin(), expected.end(), 0u);
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareText(lists.LgTTHs[a], lists.LgTTHs[b]) < 0;
    });
    ASSERT_EQ(lists.LgTTHIndex.Size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(lists.LgTTHIndex[i], expected[i]) << i;
}

TEST(ResultRows, CatalogueRowsReadTheRecordAndRewrittenRowsKeepTheirOwnTexts) {
    CatalogLists lists;
    lists.Add({"Title 0", "0/a.pdf", "MD50", "TTH0", "10", "pdf"});
    lists.Add({"Title 1", "1/b.djvu", "MD51", "TTH1", "20", "djvu"});
    ResultRows rows(lists);
    rows.AddRecord(1);
    rows.AddTexts({"shared.pdf", "/share/shared.pdf", "", "TTHS", ""});
    rows.AddRecord(0);
    // Row 2 is the one for record 0. Removing row 0 afterwards moves it to row 1, and its new text
    // must move with it.
    rows.SetText(2, kColumnNameFiles, "/books/0/a.pdf");
    rows.Remove(0);

    const auto texts = [&rows](std::size_t row) {
        std::vector<std::string> all;
        for (int c = 0; c < kResultColumnCount; ++c)
            all.emplace_back(rows.Text(row, static_cast<ResultColumn>(c)));
        return all;
    };
    ASSERT_EQ(rows.Size(), 2u);
    EXPECT_EQ(texts(0),
              (std::vector<std::string>{"shared.pdf", "/share/shared.pdf", "", "TTHS", ""}));
    EXPECT_EQ(texts(1),
              (std::vector<std::string>{"Title 0", "/books/0/a.pdf", "MD50", "TTH0", "10"}));
    std::uint32_t record = 0;
    // A row made of its own texts has no record behind it, whereas a catalogue row keeps its
    // record even after one of its texts was replaced.
    EXPECT_FALSE(rows.RecordOf(0, record));
    EXPECT_TRUE(rows.RecordOf(1, record));
    EXPECT_EQ(record, 0u);
    // The new name belongs to the row alone, and the catalogue still has the old one.
    EXPECT_EQ(lists.LgFileNames[0], "0/a.pdf");
}
