#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "catalog/CsvFieldSplitter.h"
#include "catalog/CsvIndex.h"
#include "platform/PlatformError.h"

using namespace vorlat;
using Fields = std::vector<std::string>;

namespace {

Fields Split(std::string_view line) {
    CsvFieldSplitter splitter;
    splitter.Split(line);
    Fields fields;
    for (std::size_t i = 0; i < splitter.Count(); ++i) fields.emplace_back(splitter[i]);
    return fields;
}

// The same, a field at a time, as a header of very many fields is read.
Fields SplitOneAtATime(std::string_view line) {
    CsvFieldSplitter splitter;
    splitter.Start(line);
    Fields fields;
    for (std::string_view field; splitter.Next(field);) fields.emplace_back(field);
    return fields;
}

const std::string kStandardHeader =
    "Title,Author,Year,Identifier,Pages,Filesize,CRC32,MD5,eDonkey,TTH,Extension,Filename";

}  // namespace

TEST(CsvFieldSplitter, SplitsByTheIndexRules) {
    struct Case {
        std::string line;
        Fields fields;
    };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {" \t a,b", {"a", "b"}},
        {"\"x, y  z\",b", {"x, y  z", "b"}},
        {"\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}},
        {"\"\"\"\",x", {"\"", "x"}},
        {"\"\",x", {"", "x"}},
        {"two words,b", {"two", "words", "b"}},
        {"a\tb", {"a", "b"}},
        {"\"a\" ,  \"b\"", {"a", "b"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"a\"b,c", {"a\"b", "c"}},
        // Empty fields: between commas, at the start, and after a comma that ends the line.
        {"a,,b", {"a", "", "b"}},
        {"a, ,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"a ,", {"a", ""}},
        {"\"a\",", {"a", ""}},
        {"a,  ", {"a"}},
        {"", {}},
        {" \t ", {}},
        // An unclosed quote runs to the end of the line.
        {"\"open, to the end", {"open, to the end"}},
        {"a,\"ab\"\"", {"a", "ab\""}},
        // Longer than a machine word, so the word-at-a-time scans are crossed.
        {"\"0123456789abcdef\"\"quoted\"\"0123456789\",unquoted_0123456789abcdef,z",
         {"0123456789abcdef\"quoted\"0123456789", "unquoted_0123456789abcdef", "z"}},
        {"12345678,1234567 x,\x01\x02\x03"
         "abcdefgh",
         {"12345678", "1234567", "x", "abcdefgh"}},
        {"\xc0\xc1\xc2\xc3\xc4\xc5\xc6\xc7\xc8\xc9,\"\xe0\xe1 \xe2\"",
         {"\xc0\xc1\xc2\xc3\xc4\xc5\xc6\xc7\xc8\xc9", "\xe0\xe1 \xe2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.line), c.fields) << testing::PrintToString(c.line);
        EXPECT_EQ(SplitOneAtATime(c.line), c.fields) << testing::PrintToString(c.line);
    }
}

TEST(CsvFieldSplitter, StopsAtTheFieldsAskedForAndCanBeReused) {
    CsvFieldSplitter splitter;
    EXPECT_EQ(splitter.Split("\"a\"\"1\",b,c,d", 2), 2u);
    EXPECT_EQ(splitter[0], "a\"1");
    EXPECT_EQ(splitter[1], "b");
    // A longer line after a short one: earlier views must not be needed, later ones valid.
    const std::string longer = "\"" + std::string(100, 'q') + "\"\"\"," + "\"w\"\"\"";
    EXPECT_EQ(splitter.Split(longer), 2u);
    EXPECT_EQ(splitter[0], std::string(100, 'q') + "\"");
    EXPECT_EQ(splitter[1], "w\"");
}

TEST(CsvHeader, MapsTheTwelveColumnsByName) {
    struct Case {
        std::string header;
        bool all;
        std::array<int, 12> slots;  // slot order: ... Identifier, Filesize, Pages ...
    };
    const Case cases[] = {
        {kStandardHeader, true, {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11}},
        {"MD5,TTH,Title,Author,Year,Identifier,Pages,Filesize,CRC32,eDonkey,Extension,Filename",
         true,
         {2, 3, 4, 5, 7, 6, 8, 0, 9, 1, 10, 11}},
        {"title,author,year,identifier,pages,filesize,crc32,md5,edonkey,tth,extension,filename",
         true,
         {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11}},
        {"\"ID\",\"Title\",\"Language\",\"Author\",Year,Identifier,Pages,Filesize,CRC32,MD5,"
         "eDonkey,TTH,Extension,Filename",
         true,
         {1, 3, 4, 5, 7, 6, 8, 9, 10, 11, 12, 13}},
        // A byte-order mark before the first name is not part of it.
        {"\xEF\xBB\xBF" + kStandardHeader, true, {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11}},
        // A name given twice: its first position wins.
        {kStandardHeader + ",Title,md5", true, {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11}},
        // A missing name fails, and its slot keeps what it held (here 99).
        {"Title,Author,Year,Identifier,Pages,Filesize,CRC32,MD5,eDonkey,Extension,Filename",
         false,
         {0, 1, 2, 3, 5, 4, 6, 7, 8, 99, 9, 10}},
        {"", false, {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}},
        // An unquoted name with a blank is two fields, and moves every later column.
        {"Book Title,Author,Year,Identifier,Pages,Filesize,CRC32,MD5,eDonkey,TTH,Extension,"
         "Filename",
         true,
         {1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        CsvColumnMap map;
        map.slots.fill(99);
        EXPECT_EQ(MapCsvHeader(c.header, map), c.all) << c.header;
        EXPECT_EQ(map.slots, c.slots) << c.header;
    }
}

// The header is the bytes up to the first LF: a lone CR inside it only separates fields.
TEST(CsvHeader, ReadsTheFileUpToTheFirstLineFeedAndFailsOnAMissingFile) {
    const std::string firstHalf = "Title,Author,Year,Identifier,Pages,Filesize";
    const std::string secondHalf = "CRC32,MD5,eDonkey,TTH,Extension,Filename";
    std::string padding;  // more than one block of the reader
    for (int i = 0; i < 150000; ++i) padding += "x\r";
    struct Case {
        const char* name;
        std::string text;
        bool all;
        int filename;  // position of Filename, -1 when not found
    };
    const Case cases[] = {
        {"CR LF", kStandardHeader + "\r\nnot,a,header\r\n", true, 11},
        {"lone CR inside", firstHalf + "\r" + secondHalf + "\r\n1,2\r\n", true, 11},
        {"LF inside", firstHalf + "\n" + secondHalf + "\n", false, -1},
        {"CR only", kStandardHeader + "\r1,2\r3,4\r", true, 11},
        {"CR only, long", kStandardHeader + "\r" + padding, true, 11},
        {"header longer than a block", firstHalf + "\r" + padding + secondHalf + "\n", true,
         150011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        CsvColumnMap map;
        EXPECT_EQ(ReadCsvHeader(FilePath(folder.Write("a.csv", c.text)), map), c.all);
        EXPECT_EQ(map.PositionOf(CatalogColumn::Filename), c.filename);
    }
    test::TempFolder folder;
    CsvColumnMap map;
    EXPECT_THROW(ReadCsvHeader(FilePath(folder.File("missing.csv")), map), PlatformError);
}

TEST(CsvRecord, TakesFieldsByTheMapAndEmptiesYearAndPagesOfZero) {
    CsvColumnMap map;
    ASSERT_TRUE(MapCsvHeader("ID," + kStandardHeader, map));
    const CatalogRecord record =
        SplitCsvRecord("7,\"A \"\"B\"\", c\",Author,0,isbn,0,0,crc,MD5X,ed2k,TTHX,pdf,0/md5x", map);
    const CatalogRecord expected{"A \"B\", c", "Author", "",     "isbn", "",    "0",
                                 "crc",        "MD5X",   "ed2k", "TTHX", "pdf", "0/md5x"};
    EXPECT_EQ(record, expected);
    EXPECT_EQ(SplitCsvRecord("1,t,a,1999,i,20,5,c,m,e,t,p,f", map).Year, "1999");
}

TEST(CsvRecord, TooFewFieldsThrowNamingThePosition) {
    CsvColumnMap map;
    ASSERT_TRUE(MapCsvHeader("ID," + kStandardHeader, map));
    try {
        SplitCsvRecord("1,t,a,1999,i,20,5,c,m,e,t,p", map);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find("(12)"), std::string::npos) << e.what();
    }
    EXPECT_THROW(SplitCsvRecord("", map), PlatformError);
}

TEST(IsAllDigits, DigitsOnlyAndNotEmpty) {
    struct Case {
        const char* text;
        bool digits;
    };
    const Case cases[] = {{"0", true},    {"1234567890", true}, {"", false},
                          {" 12", false}, {"12 ", false},       {"12a", false},
                          {"-5", false},  {"1,000", false},     {"+5", false}};
    for (const Case& c : cases) EXPECT_EQ(IsAllDigits(c.text), c.digits) << c.text;
}
