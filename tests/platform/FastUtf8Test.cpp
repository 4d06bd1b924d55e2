/*
 * Compares the fast UTF-8 check and the fast conversions to 1251 with IsValidUtf8 and Utf8ToCp1251
 * on the same text. The tests only build texts; ExpectSameAsPlatform does the comparing, first the
 * validity, then the conversion that checks its input, and last, for valid text, the one that
 * takes validity for granted. One test walks through byte combinations at chosen offsets, the
 * other strings random pieces together.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Utf8Oracle.h"
#include "platform/Cp1251.h"
#include "platform/FastUtf8.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

// The fast forms must give the platform's answers, wherever a sequence falls in the sixteen
// and thirty-two byte steps.
void ExpectSameAsPlatform(const std::string& text) {
    const bool valid = IsValidUtf8(text);
    ASSERT_EQ(IsValidUtf8Fast(text), valid) << testing::PrintToString(text);
    // The length of the UTF-8 text is room enough, because a sequence of one to four bytes becomes
    // one byte: "Ж" takes two and gives one.
    std::string out(text.size(), '\0');
    const std::size_t length = ConvertUtf8ToCp1251(text, out.data());
    // For malformed text the result is the mark kNotUtf8 and no length, so the function must
    // return before the resize below.
    if (!valid) {
        ASSERT_EQ(length, kNotUtf8) << testing::PrintToString(text);
        return;
    }
    out.resize(length);
    ASSERT_EQ(out, Utf8ToCp1251(text)) << testing::PrintToString(text);
    // Zeros wipe out the first conversion, so its bytes cannot pass for those of the second.
    out.assign(text.size(), '\0');
    out.resize(ConvertValidUtf8ToCp1251(text, out.data()));
    ASSERT_EQ(out, Utf8ToCp1251(text)) << testing::PrintToString(text);
}

}  // namespace

TEST(FastUtf8, EveryTwoAndThreeByteStartAtEveryPlaceOfAStep) {
    // Every kind of byte that can follow a lead: ASCII, the edges of the continuation ranges
    // that the leads E0, ED, F0 and F4 narrow, and leads.
    const unsigned follows[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                0xBF, 0xC0, 0xC2, 0xD0, 0xDF, 0xE0, 0xF0, 0xFF};
    // The offsets sit around the step edges: at 15 the lead is the last byte of the first sixteen
    // and its continuation falls into the next step.
    for (std::size_t offset : {0, 7, 14, 15, 16, 30, 31, 32}) {
        for (unsigned first = 0x80; first < 0x100; ++first) {
            for (unsigned second : follows) {
                for (unsigned third : follows) {
                    std::string text(offset, 'a');
                    text += static_cast<char>(first);
                    text += static_cast<char>(second);
                    text += static_cast<char>(third);
                    // This is always a continuation byte, so it can complete a sequence: F0 90 80
                    // gets B0, and D0 80 D0 gets 90.
                    text += static_cast<char>(0x80 | (first & 0x3F));
                    text += std::string(20, 'b');
                    // A failed ASSERT leaves only the helper, so the loops go on to the next text.
                    ExpectSameAsPlatform(text);
                }
            }
        }
    }
}

TEST(FastUtf8, RandomMixturesOfSequences) {
    // The order matters: the loop below draws mostly from the first twelve, which are valid. After
    // them come seven malformed pieces and three letters that 1251 lacks.
    const std::vector<std::string> pieces = {"a",
                                             " ",
                                             "\"",
                                             "Ж",
                                             "ё",
                                             "Ё",
                                             "я",
                                             "—",
                                             "€",
                                             "№",
                                             "€ ",
                                             "😀",
                                             "\xD0",
                                             "\x80",
                                             "\xC1\xBF",
                                             "\xE0\x80\x80",
                                             "\xED\xA0\x80",
                                             "\xF4\x90\x80\x80",
                                             "\xFF",
                                             "é",
                                             "ÿ",
                                             "ǅ"};
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Mostly good pieces, so that long valid texts with one bad spot come up too.
            const std::size_t piece = random() % 8 == 0 ? random() % pieces.size() : random() % 12;
            // Neighbours can join up: "\xD0" followed by "\x80" is a valid letter, so the text's
            // validity is worked out afresh and not taken from the pieces.
            text += pieces[piece];
        }
        ExpectSameAsPlatform(text);
    }
}
