/*
 * Converts text between UTF-8 and the single-byte code page 1251, and checks the upper-casing,
 * ordering and trimming that work on its bytes. The first test spells the 1251 bytes out by hand;
 * later ones build their input and expected values with Utf8ToCp1251, so a fault there shows up in
 * them too. Utf8ToCp1251 refuses malformed input with empty text, while Utf8ToCp1251Lossy puts '?'
 * in its place. Two functions are held against a plainer one over the same bytes: UpperCaseCopy
 * against UpperChar, and SortRank against CompareText.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Utf8Oracle.h"
#include "platform/Cp1251.h"

using namespace vorlat;
using namespace vorlat::test;

TEST(Cp1251, ConvertsBothWaysAndReplacesMissingCharacters) {
    struct Case {
        std::string utf8;
        std::string cp1251;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"Привет, Ёж!", "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6!"},
        {"€ — № «»", "\x88 \x97 \xB9 \xAB\xBB"},
        {"Ґ ї Ў", "\xA5 \xBF \xA1"},
        {"日本", "??"},  // not in the code page
        {"😀x", "?x"},    // four-byte sequence
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
        if (c.cp1251.find('?') == std::string::npos) {
            EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
        }
    }
}

TEST(Cp1251, MalformedUtf8AnywhereGivesEmptyText) {
    const std::string cases[] = {
        "abc\xFF",           // invalid byte
        "\xD0",              // truncated sequence at the end
        "ab\xD0z",           // bad continuation byte
        "\xC0\xAF",          // overlong form
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xCF\xF0\xE8",      // text already in 1251
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1251(c), "") << testing::PrintToString(c);
        // Empty text is also the answer to empty input, so this shows that the cases really are
        // malformed.
        EXPECT_FALSE(IsValidUtf8(c));
    }
    // The literal is split because a hex escape takes in all hex digits that follow: "\xFFb" would
    // be read as one number.
    EXPECT_EQ(Utf8ToCp1251Lossy("a\xFF"
                                "b"),
              "a?b");
}

TEST(Cp1251, EveryByteRoundTrips) {
    std::string all;
    // The run takes in 0x98, which has no character in 1251, so both conversions must agree on how
    // to carry it. Zero is left out.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, UpperCaseMapsLatinAndCyrillicOnly) {
    EXPECT_EQ(UpperCase(Utf8ToCp1251("abz привет ёжик ґїєіўђ 123 µ")),
              Utf8ToCp1251("ABZ ПРИВЕТ ЁЖИК ҐЇЄІЎЂ 123 µ"));
}

// The copy works sixteen bytes at a time where it can: every byte value, in blocks that are
// all regular, all irregular or mixed, and at every length and offset, must come out as the
// byte-by-byte table says.
TEST(Cp1251, UpperCaseCopyEqualsTheTableOnAnyBytes) {
    // The seed is fixed, so the round printed on a failure can be run again with the same text.
    std::mt19937 random(7);
    const std::string regular = "azAZ09 _?\x01\x7F\xC0\xDF\xE0\xFF" + Utf8ToCp1251("приветЖ");
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 70, ' ');
        const int kind = round % 3;
        // Kind 0 draws from all byte values, kind 1 from the regular ones, and kind 2 puts a byte
        // from 0x80 to 0xBF among regular ones about once in forty, so that a block often holds a
        // single odd byte.
        for (char& c : text)
            c = kind == 0   ? static_cast<char>(random() % 256)
                : kind == 1 ? regular[random() % regular.size()]
                            : (random() % 40 == 0 ? static_cast<char>(0x80 + random() % 64)
                                                  : regular[random() % regular.size()]);
        std::string expected = text;
        for (char& c : expected) c = UpperChar(c);
        // Text and output start 0 to 3 bytes into their buffers, so the copy cannot count on an
        // aligned start.
        const std::size_t offset = random() % 4;
        std::string buffer(offset, '#');
        buffer += text;
        std::string out(buffer.size(), '\0');
        UpperCaseCopy(std::string_view(buffer).substr(offset), out.data() + offset);
        ASSERT_EQ(out.substr(offset), expected) << round;
    }
}

TEST(Cp1251, CompareIgnoresCaseAndOrdersLatinThenCyrillicWithYoAfterYe) {
    EXPECT_EQ(CompareText("Proxy", "pROXY"), 0);
    EXPECT_EQ(CompareText(Utf8ToCp1251("ёлка"), Utf8ToCp1251("ЁЛКА")), 0);
    // Plain byte order would fail here: ё is 0xB8 and е is 0xE5, so "ёж" would come before "ель".
    std::vector<std::string> words = {Utf8ToCp1251("жук"),
                                      Utf8ToCp1251("ёж"),
                                      Utf8ToCp1251("ель"),
                                      "zebra",
                                      "Apple",
                                      "10",
                                      "",
                                      Utf8ToCp1251("Яма"),
                                      "apple2"};
    std::stable_sort(words.begin(), words.end(),
                     [](const auto& a, const auto& b) { return CompareText(a, b) < 0; });
    const std::vector<std::string> expected = {"",
                                               "10",
                                               "Apple",
                                               "apple2",
                                               "zebra",
                                               Utf8ToCp1251("ель"),
                                               Utf8ToCp1251("ёж"),
                                               Utf8ToCp1251("жук"),
                                               Utf8ToCp1251("Яма")};
    EXPECT_EQ(words, expected);
}

TEST(Cp1251, TrimRemovesCodesUpTo32) {
    // Code 1 goes like the blanks around it: of the nine bytes, three are cut in front and three
    // behind.
    EXPECT_EQ(Trim(std::string("\t \x01pdf \r\n", 9)), "pdf");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("a b"), "a b");
}

// The sort ranks order every pair of bytes as CompareText does.
TEST(Cp1251, SortRanksAgreeWithCompareText) {
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const char x = static_cast<char>(a), y = static_cast<char>(b);
            // The views carry their length, so a zero byte is compared as a character and does not
            // end the text.
            const int order = CompareText(std::string_view(&x, 1), std::string_view(&y, 1));
            const int ranks = SortRank(x) < SortRank(y) ? -1 : SortRank(x) > SortRank(y) ? 1 : 0;
            ASSERT_EQ(ranks, order) << a << " " << b;
            // Rank 0 is never given out, so it stays free to stand below every byte.
            ASSERT_GE(SortRank(x), 1);
        }
}
